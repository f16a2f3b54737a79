// Lighthouse (npm `lighthouse`, mobile: its simulated slow 4G and four-times slower CPU) on the
// built site, served compressed as most servers send it, in Debian's Chromium drawing WebGL
// through SwiftShader as a GPU would (no software compositing). Five runs, each judged against
// the marks below; prints each run's scores, timings and long tasks and fails when any run falls
// under a mark.
//
//   node lighthouse.mjs [SITE] [--runs N]     (make lighthouse)
import lighthouse from "lighthouse";
import * as chromeLauncher from "chrome-launcher";
import { parseArgs } from "node:util";
import { chromiumPath, serve, siteDir, swiftShader } from "./harness.mjs";

const { values, positionals } = parseArgs({
  allowPositionals: true,
  options: { runs: { type: "string", default: "5" } },
});
const marks = { performance: 90, accessibility: 100, "best-practices": 100, seo: 100 };
const timings = {
  FCP: "first-contentful-paint", LCP: "largest-contentful-paint", TBT: "total-blocking-time",
  SI: "speed-index", CLS: "cumulative-layout-shift",
};

const server = await serve(positionals[0] ?? siteDir, { gzip: true });
const failures = [];
try {
  for (let run = 1; run <= Number(values.runs); ++run) {
    const chrome = await chromeLauncher.launch({
      chromePath: chromiumPath,
      chromeFlags: ["--headless=new", ...swiftShader,
        ...(process.getuid?.() === 0 ? ["--no-sandbox"] : [])],
    });
    try {
      const { lhr } = await lighthouse(server.url, {
        port: chrome.port, output: "json", logLevel: "error",
        onlyCategories: Object.keys(marks),
      });
      const scores = Object.fromEntries(Object.keys(marks).map((category) =>
        [category, Math.round((lhr.categories[category].score ?? 0) * 100)]));
      const measured = Object.entries(timings).map(([name, audit]) => {
        const value = lhr.audits[audit].numericValue;
        return `${name} ${name === "CLS" ? value.toFixed(3) : Math.round(value) + " ms"}`;
      });
      // The main thread's long tasks as Lighthouse counts them (on its slower CPU), longest first.
      const tasks = (lhr.audits["long-tasks"].details?.items ?? [])
        .map((task) => Math.round(task.duration)).sort((a, b) => b - a);
      console.log(`run ${run}: ${Object.entries(scores).map(([c, s]) => `${c} ${s}`).join(", ")}; ` +
        measured.join(", ") + `; long tasks ${tasks.join(", ") || "none"} ms` +
        (lhr.runWarnings.length ? `; warnings: ${lhr.runWarnings}` : ""));
      for (const [category, mark] of Object.entries(marks)) {
        if (scores[category] < mark) failures.push(`run ${run}: ${category} ${scores[category]} < ${mark}`);
      }
    } finally {
      await chrome.kill();
    }
  }
} finally {
  await server.close();
}
if (failures.length) {
  console.error("lighthouse: under the marks:\n  " + failures.join("\n  "));
  process.exit(1);
}

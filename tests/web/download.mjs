// What a first visit downloads, measured in a browser: a new player opens the page as it is
// served, plays until the service worker has kept every file for offline play, and every request
// the server answered is counted, with its bytes raw and gzipped. Run on its own
// (`node download.mjs`), it prints the table that `make web` shows.
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { launch, serve } from "./harness.mjs";

// A phone of today: 412 x 915 CSS pixels at 2.625 device pixels each, touch.
export const modernPhone = {
  viewport: { width: 412, height: 915 },
  deviceScaleFactor: 2.625,
  isMobile: true,
  hasTouch: true,
};

// Opens the page at `url` in a new context (an empty profile), waits for the game's first frames
// and for the offline copy, then for the network to fall quiet. Returns the page and its context,
// and the game's time to its first frame.
export async function openFirstVisit(browser, url, contextOptions = modernPhone) {
  const context = await browser.newContext(contextOptions);
  const page = await context.newPage();
  page.lines = [];
  page.on("console", (message) => page.lines.push(message.text()));
  page.on("pageerror", (error) => page.lines.push("page error: " + error.message));
  await page.goto(url);
  await page.waitForFunction(() => window.shardsight?.status?.().started === true, null, {
    timeout: 60000,
  });
  await page.waitForFunction(() => window.shardsight.offline?.() === "kept", null,
    { timeout: 60000 });
  await page.waitForLoadState("networkidle");
  const firstFrameMs = await page.evaluate(() => window.shardsight.status().firstFrameMs);
  return { page, context, firstFrameMs };
}

// A first visit to the site's front page served by `server` (harness.mjs), with the requests the
// server answered meanwhile, in the order served.
export async function firstVisit(browser, server, contextOptions = modernPhone) {
  const from = server.requests.length;
  const visit = await openFirstVisit(browser, server.url, contextOptions);
  return { ...visit, requests: server.requests.slice(from) };
}

// The files the service worker keeps, with their digests, as its build wrote them.
export async function keptFiles(dir) {
  const worker = await readFile(join(dir, "sw.js"), "utf8");
  return {
    cache: /const CACHE = "([^"]+)"/.exec(worker)[1],
    files: JSON.parse(/const FILES = (\{[^}]*\})/.exec(worker)[1].replace(/,\s*\}$/, "}")),
  };
}

// What the page's caches hold: each cache's files with the SHA-256 of their contents.
export function cachedDigests(page) {
  return page.evaluate(async () => {
    const hex = async (response) => [...new Uint8Array(
      await crypto.subtle.digest("SHA-256", await response.arrayBuffer()))]
      .map((byte) => byte.toString(16).padStart(2, "0")).join("");
    const result = {};
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      result[name] = {};
      for (const request of await cache.keys()) {
        const path = new URL(request.url).pathname.slice(1) || "./";
        result[name][path] = await hex(await cache.match(request));
      }
    }
    return result;
  });
}

// The requests summed by path, in the order first asked for, and the whole.
export function tally(requests) {
  const byPath = new Map();
  for (const { path, bytes, gzipped } of requests) {
    const entry = byPath.get(path) ?? { path, requests: 0, bytes: 0, gzipped: 0 };
    entry.requests += 1;
    entry.bytes += bytes;
    entry.gzipped += gzipped;
    byPath.set(path, entry);
  }
  const files = [...byPath.values()];
  const sum = (key) => files.reduce((total, file) => total + file[key], 0);
  return { files, requests: sum("requests"), bytes: sum("bytes"), gzipped: sum("gzipped") };
}

export function table({ files, requests, bytes, gzipped }) {
  const row = (name, count, raw, packed) =>
    `  ${name.padEnd(24)} ${String(count).padStart(3)} × ${String(raw).padStart(10)} bytes, ` +
    `${String(packed).padStart(10)} gzipped`;
  return [
    ...files.map((f) => row(f.path, f.requests, f.bytes, f.gzipped)),
    row("total", requests, bytes, gzipped),
    `  (${(bytes / 1e6).toFixed(2)} MB, ${(gzipped / 1e6).toFixed(2)} MB gzipped, ` +
      `in ${requests} requests)`,
  ].join("\n");
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const server = await serve(process.argv[2]);
  const browser = await launch();
  try {
    const visit = await firstVisit(browser, server);
    console.log("web build: what a first visit downloads (measured in headless Chromium, " +
      "412x915 at dpr 2.625)");
    console.log(table(tally(visit.requests)));
    console.log(`  first frame ${Math.round(visit.firstFrameMs)} ms after the page began`);
  } finally {
    await browser.close();
    await server.close();
  }
}

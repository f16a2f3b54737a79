// A first visit on today's phones: every file fetched once, the whole download within its budget,
// the offline copy complete and checked, the canvas at the screen's pixels (at most two a CSS
// pixel); a new version replaces the copy whole, and a server with
// a file of another build leaves the copy as it was.
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { cp, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { launch, phone, serve, siteDir } from "./harness.mjs";
import { cachedDigests, firstVisit, keptFiles, modernPhone, table, tally } from "./download.mjs";

const budget = 3e6;  // gzipped bytes of a first visit, every request counted
const shapes = [
  { name: "412x915 at dpr 2.625", options: modernPhone },
  { name: "360x800 at dpr 3", options: { ...phone, viewport: { width: 360, height: 800 },
    deviceScaleFactor: 3 } },
  { name: "360x640 at dpr 2", options: phone },
];

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

for (const shape of shapes) {
  test(`a first visit at ${shape.name} fetches each file once, within the budget`, async (t) => {
    const server = await serve();
    try {
      const visit = await firstVisit(browser, server, shape.options);
      const sum = tally(visit.requests);
      for (const line of table(sum).split("\n")) t.diagnostic(line);
      t.diagnostic(`first frame ${Math.round(visit.firstFrameMs)} ms after the page began`);
      for (const file of sum.files) assert.equal(file.requests, 1, `${file.path} fetched twice`);
      assert.ok(sum.gzipped <= budget, `${sum.gzipped} bytes gzipped`);

      // The offline copy is this build's, whole.
      const kept = await keptFiles(siteDir);
      assert.deepEqual(await cachedDigests(visit.page), { [kept.cache]: kept.files });

      // The canvas draws at the screen's own pixels, up to two a CSS pixel, and says its density.
      const run = await visit.page.evaluate(() => window.shardsight.status());
      const { width, height } = shape.options.viewport;
      const ratio = Math.min(shape.options.deviceScaleFactor, 2);
      assert.deepEqual([run.width, run.height], [Math.round(width * ratio), Math.round(height * ratio)]);
      assert.equal(run.dpi, 160 * ratio);

      // Nobody has touched the page: no sound yet, and nothing for the browser to refuse.
      assert.equal(await visit.page.evaluate(() => window.Module.shardsightAudio.context), null);
      assert.deepEqual(visit.page.lines.filter((line) => /AudioContext|page error/.test(line)), []);
      await visit.context.close();
    } finally {
      await server.close();
    }
  });
}

test("from a server that compresses, the game starts and its offline copy is whole", async () => {
  const server = await serve(siteDir, { gzip: true });
  try {
    const visit = await firstVisit(browser, server, phone);
    for (const file of tally(visit.requests).files) assert.equal(file.requests, 1, file.path);
    const kept = await keptFiles(siteDir);
    assert.deepEqual(await cachedDigests(visit.page), { [kept.cache]: kept.files });
    assert.deepEqual(visit.page.lines.filter((line) => /error/i.test(line)), []);
    await visit.context.close();
  } finally {
    await server.close();
  }
});

test("the WebAssembly carries no exception instructions that browsers deprecate", async () => {
  // JavaScript-based exceptions leave the module without an exception tag section (13), which
  // every module with WebAssembly exceptions has.
  const bytes = await readFile(join(siteDir, "shardsight.wasm"));
  const sections = [];
  let at = 8;
  const leb = () => {
    let value = 0, shift = 0, byte;
    do {
      byte = bytes[at++];
      value += (byte & 0x7f) * 2 ** shift;
      shift += 7;
    } while (byte & 0x80);
    return value;
  };
  while (at < bytes.length) {
    const id = bytes[at++];
    const size = leb();
    sections.push(id);
    at += size;
  }
  assert.ok(sections.includes(10), "no code section: not a module");
  assert.ok(!sections.includes(13), "the module declares exception tags");
});

// The next build's `file` (the one served, with a line added), and the worker of that build: the
// file's digest and the cache's name written into the served sw.js.
async function nextBuild(dir, file) {
  const bytes = Buffer.concat([await readFile(join(dir, file)), Buffer.from("\n// another build\n")]);
  const worker = await readFile(join(dir, "sw.js"), "utf8");
  const { cache, files } = await keptFiles(dir);
  const digest = createHash("sha256").update(bytes).digest("hex");
  await writeFile(join(dir, "sw.js"), worker.replace(files[file], digest)
    .replace(cache, cache.slice(0, -4) + digest.slice(0, 4)));
  return bytes;
}

// Asks the browser to look for a new worker; resolves with where the new one ended: "activated",
// "redundant" (it gave up), or "none" when there was none.
function update(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
    const worker = registration.installing || registration.waiting;
    if (!worker) return "none";
    return new Promise((done) => {
      const settled = () => ["activated", "redundant"].includes(worker.state) && done(worker.state);
      worker.addEventListener("statechange", settled);
      settled();
    });
  });
}

test("a new version replaces the offline copy whole, and never before all of it is there", async () => {
  const dir = await mkdtemp(join(tmpdir(), "shardsight-site-"));
  await cp(siteDir, dir, { recursive: true });
  const server = await serve(dir);
  try {
    const visit = await firstVisit(browser, server, phone);
    const first = await keptFiles(dir);
    // The same page with its frames stopped: a page drawing as fast as it can holds up the
    // browser's own work (an update took a minute instead of seconds).
    await visit.page.goto(server.url + "?step=manual");

    // Half a deploy: the new worker and page are up, the new data is not yet.
    await writeFile(join(dir, "page.js"), await nextBuild(dir, "page.js"));
    const data = await nextBuild(dir, "shardsight.data");
    assert.equal(await update(visit.page), "redundant");
    assert.deepEqual(await cachedDigests(visit.page), { [first.cache]: first.files },
      "the copy changed before the new version was all there");

    // The rest of it. The page's HTTP cache still holds the old page.js, which the new worker
    // refuses for the new one from the server.
    await writeFile(join(dir, "shardsight.data"), data);
    const second = await keptFiles(dir);
    assert.notEqual(second.cache, first.cache);
    assert.equal(await update(visit.page), "activated");
    assert.deepEqual(await cachedDigests(visit.page), { [second.cache]: second.files });
    await visit.context.close();
  } finally {
    await server.close();
    await rm(dir, { recursive: true, force: true });
  }
});

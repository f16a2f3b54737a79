// The site from Debian's nginx, however it sends the files: as they are, compressed on the fly
// with no length said, or kept compressed and sent with the compressed length. The game starts,
// every file is fetched once, the offline copy is this build's, and the loading bar moves while
// the files arrive.
import assert from "node:assert/strict";
import { stat } from "node:fs/promises";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { launch, phone, siteDir } from "./harness.mjs";
import { cachedDigests, keptFiles, openFirstVisit } from "./download.mjs";
import { serveWithNginx, ways } from "./nginx.mjs";

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// What each way of serving is meant to send for the game's data: compressed or not, and the
// length it says.
async function expectServedAs(server, way) {
  const response = await fetch(server.url + "shardsight.data", {
    headers: { "Accept-Encoding": "gzip" },
  });
  await response.arrayBuffer();
  const size = (await stat(join(siteDir, "shardsight.data"))).size;
  const expected = {
    plain: { encoding: null, length: (said) => said === size },
    gzip: { encoding: "gzip", length: (said) => Number.isNaN(said) },
    precompressed: { encoding: "gzip", length: (said) => said > 0 && said < size },
  }[way];
  const length = Number(response.headers.get("content-length") ?? NaN);
  assert.equal(response.headers.get("content-encoding"), expected.encoding, way);
  assert.ok(expected.length(length), `${way} says a length of ${length} for ${size} bytes`);
}

for (const way of ways) {
  test(`from nginx (${way}) the game starts, each file once, and its offline copy is whole`,
    async () => {
      const server = await serveWithNginx(siteDir, way);
      try {
        await expectServedAs(server, way);
        const from = (await server.requests()).length;
        const visit = await openFirstVisit(browser, server.url, phone);
        const served = (await server.requests()).slice(from);
        const counts = {};
        for (const { path, status } of served) {
          assert.equal(status, 200, `${path} answered ${status}`);
          counts[path] = (counts[path] ?? 0) + 1;
        }
        for (const [path, count] of Object.entries(counts)) assert.equal(count, 1, `${path} twice`);
        for (const file of ["shardsight.data", "shardsight.wasm", "shardsight.js"]) {
          assert.equal(counts["/" + file], 1, `${file} never fetched`);
        }
        const kept = await keptFiles(siteDir);
        assert.deepEqual(await cachedDigests(visit.page), { [kept.cache]: kept.files });
        assert.deepEqual(visit.page.lines.filter((line) => /error|longer than said/i.test(line)), []);
        await visit.context.close();
      } finally {
        await server.close();
      }
    });
}

test("the loading bar moves while the files arrive from a server that says no length", async () => {
  const server = await serveWithNginx(siteDir, "gzip");
  try {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    // A slow link, so that the download takes seconds.
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false, latency: 40, downloadThroughput: 600 * 1024, uploadThroughput: 100 * 1024,
    });
    await page.goto(server.url + "?offline=off");
    const widths = [];
    while (!(await page.evaluate(() => window.shardsight?.status?.().started === true))) {
      widths.push(await page.evaluate(() =>
        parseFloat(document.querySelector("#progress div").style.width || "0")));
      await page.waitForTimeout(100);
    }
    const between = widths.filter((width) => width > 0 && width < 100);
    assert.ok(between.length >= 3, `the bar showed ${[...new Set(widths)].join(", ")} %`);
    assert.deepEqual(widths, [...widths].sort((a, b) => a - b), "the bar went back");
    await context.close();
  } finally {
    await server.close();
  }
});

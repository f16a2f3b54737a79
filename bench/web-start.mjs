// The web build's start and rest in headless Chromium (SwiftShader), as the browser tests run it,
// on a phone of 412 x 915 CSS pixels at 2.625 device pixels each, the site served compressed:
//  - its first frame against a floor page that fetches the same three files, compiles the
//    WebAssembly and draws one WebGL 2 frame, on a local server and on an emulated slow 4G link
//    (Lighthouse's: 150 ms round trips, 1.6 Mbit/s down), the two pages taking turns, each in a
//    new profile;
//  - the page's main-thread busy time on the menu at rest, by the browser's own count.
//
//   node bench/web-start.mjs [SITE] [--rounds N]
//
// Prints one JSON line: the medians, their ratios and every round. Needs the browser tests'
// packages (`make test-web` installs them).
import { parseArgs } from "node:util";
import { launch, returningPlayer, serve, storeBefore } from "../tests/web/harness.mjs";
import { modernPhone } from "../tests/web/download.mjs";

const { values, positionals } = parseArgs({
  allowPositionals: true,
  options: { rounds: { type: "string", default: "3" } },
});
const rounds = Number(values.rounds);

// The floor: what the game's page cannot do without, and no more.
const floor = `<!doctype html><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html, body { margin: 0; height: 100%; } canvas { display: block; width: 100%; height: 100%; }</style>
<canvas id="canvas"></canvas><script>
Promise.all([
  WebAssembly.compileStreaming(fetch("shardsight.wasm")),
  fetch("shardsight.data").then((r) => r.arrayBuffer()),
  fetch("shardsight.js").then((r) => r.text()),
]).then(() => {
  const canvas = document.getElementById("canvas");
  const ratio = Math.min(window.devicePixelRatio, 2);
  canvas.width = Math.round(canvas.clientWidth * ratio);
  canvas.height = Math.round(canvas.clientHeight * ratio);
  const gl = canvas.getContext("webgl2", { alpha: false, antialias: true });
  requestAnimationFrame(() => {
    gl.clearColor(0.09, 0.1, 0.2, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    window.firstFrameMs = performance.now();
  });
});
</script>`;

// Lighthouse's slow 4G.
const slow4g = { offline: false, latency: 150, downloadThroughput: 1638400 / 8,
  uploadThroughput: 750 * 1024 / 8 };

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

// Runs `work` in a new profile of the browser.
async function inContext(browser, work) {
  const context = await browser.newContext(modernPhone);
  try {
    return await work(context);
  } finally {
    await context.close();
  }
}

// Milliseconds from the page's start to its first frame.
const firstFrame = (browser, server, page, link) => inContext(browser, async (context) => {
  await context.route(server.url + "floor.html",
    (route) => route.fulfill({ body: floor, contentType: "text/html" }));
  const tab = await context.newPage();
  if (link) {
    const cdp = await context.newCDPSession(tab);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", link);
  }
  await tab.goto(server.url + page);
  const ms = page === "floor.html"
    ? () => window.firstFrameMs
    : () => window.shardsight?.status?.().firstFrameMs;
  await tab.waitForFunction(ms, null, { timeout: 120000 });
  return tab.evaluate(ms);
});

// Main-thread busy milliseconds a second on the menu at rest.
const idleBusy = (browser, server) => inContext(browser, async (context) => {
  await storeBefore(context, returningPlayer);
  const tab = await context.newPage();
  await tab.goto(server.url + "?offline=off");
  await tab.waitForFunction(() => window.shardsight?.status?.().started === true, null,
    { timeout: 60000 });
  await tab.waitForTimeout(3000);
  const cdp = await context.newCDPSession(tab);
  await cdp.send("Performance.enable");
  const taken = async () => {
    const { metrics } = await cdp.send("Performance.getMetrics");
    const value = (name) => metrics.find((m) => m.name === name).value;
    return [value("TaskDuration"), value("Timestamp")];
  };
  const [task0, at0] = await taken();
  await tab.waitForTimeout(5000);
  const [task1, at1] = await taken();
  return ((task1 - task0) / (at1 - at0)) * 1000;
});

const server = await serve(positionals[0], { gzip: true });
const browser = await launch();
try {
  const result = { rounds };
  for (const [name, link] of [["local", null], ["slow4g", slow4g]]) {
    const game = [], bare = [];
    for (let round = 0; round < rounds; ++round) {
      bare.push(await firstFrame(browser, server, "floor.html", link));
      game.push(await firstFrame(browser, server, "?offline=off", link));
    }
    result[name] = {
      game_ms: Math.round(median(game)), floor_ms: Math.round(median(bare)),
      ratio: Number((median(game) / median(bare)).toFixed(2)),
      game_rounds: game.map(Math.round), floor_rounds: bare.map(Math.round),
    };
  }
  const idle = [];
  for (let round = 0; round < rounds; ++round) idle.push(await idleBusy(browser, server));
  result.idle_busy_ms_per_s = Number(median(idle).toFixed(1));
  result.idle_rounds = idle.map((ms) => Number(ms.toFixed(1)));
  console.log(JSON.stringify(result));
} finally {
  await browser.close();
  await server.close();
}

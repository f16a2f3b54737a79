// The frame rate of the web build while a finger drags, against a page that only clears a WebGL 2
// canvas of the same size, side by side in one headless Chromium (SwiftShader) on a phone of
// 412 x 915 CSS pixels at 2.625 device pixels each.
//
//   node bench/web-frame-rate.mjs [SITE] [--seconds S] [--rounds N]
//
// Both pages run on the browser's own animation frames; each round drags on the clear-only page
// for S seconds, then on the game's first level, and counts the frames each drew meanwhile; the
// page not being measured is frozen meanwhile, so that it takes nothing from the other. Prints
// one JSON line with the median frames per second of each and their ratio. Needs the browser
// tests' packages (`make test-web` installs them).
import { parseArgs } from "node:util";
import { launch, serve } from "../tests/web/harness.mjs";
import { modernPhone } from "../tests/web/download.mjs";

const { values, positionals } = parseArgs({
  allowPositionals: true,
  options: { seconds: { type: "string", default: "4" }, rounds: { type: "string", default: "3" } },
});
const seconds = Number(values.seconds);
const rounds = Number(values.rounds);

// The floor: a canvas laid out as the game's, cleared on every animation frame.
const clearOnly = `<!doctype html><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html, body { margin: 0; height: 100%; overflow: hidden; touch-action: none; }
canvas { display: block; width: 100%; height: 100%; }</style>
<canvas id="canvas"></canvas><script>
const canvas = document.getElementById("canvas");
const gl = canvas.getContext("webgl2", { alpha: false });
window.frames_drawn = 0;
const frame = () => {
  const dpr = window.devicePixelRatio;
  canvas.width = Math.round(canvas.clientWidth * dpr);
  canvas.height = Math.round(canvas.clientHeight * dpr);
  gl.viewport(0, 0, canvas.width, canvas.height);
  gl.clearColor(0.09, 0.1, 0.2, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  window.frames_drawn += 1;
  requestAnimationFrame(frame);
};
requestAnimationFrame(frame);
</script>`;

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

// A finger sweeping left and right across the middle of the screen for `seconds`; returns the
// frames per second that `frames()` counted meanwhile.
async function dragging(page, frames) {
  const cdp = await page.context().newCDPSession(page);
  const { width, height } = modernPhone.viewport;
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  await touch("touchStart", [{ x: width * 0.2, y: height / 2 }]);
  const first = await frames();
  const began = performance.now();
  for (let n = 0; performance.now() - began < seconds * 1000; ++n) {
    const f = (Math.sin(n / 20) + 1) / 2;
    await touch("touchMove", [{ x: width * (0.2 + 0.6 * f), y: height / 2 }]);
    await new Promise((done) => setTimeout(done, 8));
  }
  const last = await frames();
  const elapsed = (performance.now() - began) / 1000;
  await touch("touchEnd", []);
  await cdp.detach();
  return (last - first) / elapsed;
}

const server = await serve(positionals[0]);
const browser = await launch();
try {
  const context = await browser.newContext(modernPhone);
  await context.route(server.url + "clear-only.html",
    (route) => route.fulfill({ body: clearOnly, contentType: "text/html" }));
  const clear = await context.newPage();
  await clear.goto(server.url + "clear-only.html");
  const game = await context.newPage();
  await game.goto(server.url + "?offline=off&seed=1");
  await game.waitForFunction(() => window.shardsight?.status?.().started === true, null,
    { timeout: 60000 });
  await game.waitForFunction(() => {
    const dump = window.shardsight.state();
    return dump && dump.screen === "game" && dump.level && !dump.level.intro;
  }, null, { timeout: 60000 });

  const lifecycle = async (page, state) => {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send("Page.setWebLifecycleState", { state });
    await cdp.detach();
  };
  const measure = async (page, other, frames) => {
    await lifecycle(other, "frozen");
    await lifecycle(page, "active");
    await page.bringToFront();
    return dragging(page, frames);
  };
  const clearRates = [], gameRates = [];
  for (let round = 0; round < rounds; ++round) {
    clearRates.push(await measure(clear, game, () => clear.evaluate(() => window.frames_drawn)));
    gameRates.push(await measure(game, clear,
      () => game.evaluate(() => window.shardsight.status().frame)));
  }
  const canvas = await game.evaluate(() => [window.shardsight.status().width,
    window.shardsight.status().height]);
  console.log(JSON.stringify({
    canvas,
    seconds,
    rounds,
    clear_fps: median(clearRates),
    game_fps: median(gameRates),
    ratio: median(gameRates) / median(clearRates),
    clear_rounds: clearRates.map((r) => Number(r.toFixed(1))),
    game_rounds: gameRates.map((r) => Number(r.toFixed(1))),
  }));
} finally {
  await browser.close();
  await server.close();
}

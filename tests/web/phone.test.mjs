// The game on today's phone screens under the browser's default sound policy: no sound until the
// player's first touch, then the music; going to the background (another app, the tab hidden,
// the page left) suspends the sound and stops the game's clock, and coming back resumes both.
import assert from "node:assert/strict";
import { test } from "node:test";
import { openGame, phone, state, status, step, stepUntil, useSite } from "./harness.mjs";
import { modernPhone } from "./download.mjs";

const query = "?step=manual&fixed-dt=0.016&seed=1&offline=off";
const shapes = [
  { name: "412x915 at dpr 2.625", options: modernPhone },
  { name: "360x800 at dpr 3", options: { ...phone, viewport: { width: 360, height: 800 },
    deviceScaleFactor: 3 } },
  { name: "360x640 at dpr 2", options: phone },
];

// As on a phone: sound only after a gesture.
const site = useSite(["--autoplay-policy=user-gesture-required"]);

// The page's sound: its context's state ("none" before there is one) and its voices, each
// "waiting" (no context yet) or "playing".
const sound = (page) => page.evaluate(() => {
  const audio = window.Module.shardsightAudio;
  return {
    state: audio.context ? audio.context.state : "none",
    voices: [...audio.voices.values()].map((voice) => (voice.source ? "playing" : "waiting")),
  };
});

const soundState = (page, wanted) => page.waitForFunction(
  (state) => window.Module.shardsightAudio.context?.state === state, wanted, { timeout: 10000 });

// The page hidden or shown, as the browser says it when the player switches apps.
const setVisibility = (page, visibility, event) => page.evaluate(([visibility, event]) => {
  Object.defineProperty(document, "visibilityState", { value: visibility, configurable: true });
  Object.defineProperty(document, "hidden", { value: visibility === "hidden", configurable: true });
  if (event === "visibilitychange") document.dispatchEvent(new Event(event));
  else window.dispatchEvent(new Event(event));
}, [visibility, event]);

for (const shape of shapes) {
  test(`at ${shape.name}: sound after the first touch; hidden, no sound and no time`, async () => {
    const context = await site.browser.newContext(shape.options);
    const page = await openGame(context, site.server.url, query);
    let dump = await stepUntil(page, (d) => d.screen === "game" && d.level && !d.level.intro, 600);
    assert.equal(dump.level.key, "b0");
    await step(page, 30);  // the level's timer runs

    // Before any gesture there is no audio context at all; the music waits for one.
    assert.deepEqual(await sound(page), { state: "none", voices: ["waiting"] });
    const { width, height } = shape.options.viewport;
    await page.touchscreen.tap(width * 0.1, height * 0.95);
    await soundState(page, "running");
    assert.deepEqual(await sound(page), { state: "running", voices: ["playing"] });

    for (const [away, back] of [["visibilitychange", "visibilitychange"], ["pagehide", "pageshow"]]) {
      const frame = (await status(page)).frame;
      const duration = (await state(page)).level.duration;
      await setVisibility(page, "hidden", away);
      await soundState(page, "suspended");
      assert.equal((await status(page)).background, true, away);
      await step(page, 60);
      assert.equal((await status(page)).frame, frame, `frames ran after ${away}`);
      assert.equal((await state(page)).level.duration, duration, `the clock ran after ${away}`);

      await setVisibility(page, "visible", back);
      await soundState(page, "running");
      await step(page, 60);
      assert.equal((await status(page)).frame, frame + 60, `no frames after ${back}`);
      dump = await state(page);
      assert.ok(Math.abs(dump.level.duration - duration - 60 * 0.016) < 1e-3,
        `the clock after ${back}: ${duration} then ${dump.level.duration}`);
      assert.deepEqual((await sound(page)).voices, ["playing"], `the music after ${back}`);
    }
    assert.deepEqual(page.lines.filter((line) => /AudioContext|page error/.test(line)), []);
    await context.close();
  });
}

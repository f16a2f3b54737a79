// Frames only when something changes, on the page's own clock: a menu at rest and a level before
// its first touch run no frames but their timer's, leaving the page's thread all but free, and
// input, the page shown again or a new size draw at once.
import assert from "node:assert/strict";
import { test } from "node:test";
import {
  openGame, phone, returningPlayer, state, status, storeBefore, tapEntry, useSite,
} from "./harness.mjs";

const site = useSite();
// Idle, the page's thread was busy 750 ms of every second before the game learned to rest.
const idleBudget = 0.075;

// The page's game on its own clock, for a player who opens on the menu.
async function openResting() {
  const context = await site.browser.newContext(phone);
  await storeBefore(context, returningPlayer);
  const page = await openGame(context, site.server.url, "?offline=off");
  return { context, page };
}

// Waits until no frame has run for a while; the frame count then.
async function atRest(page) {
  let last = (await status(page)).frame;
  for (let tries = 0; tries < 100; ++tries) {
    await page.waitForTimeout(300);
    const now = (await status(page)).frame;
    if (now === last) return now;
    last = now;
  }
  throw new Error("the game never came to rest");
}

// The page's main-thread busy time a second over `seconds`, from the browser's own count.
async function busyOver(page, seconds) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Performance.enable");
  const taken = async () => {
    const { metrics } = await cdp.send("Performance.getMetrics");
    const value = (name) => metrics.find((m) => m.name === name).value;
    return { task: value("TaskDuration"), at: value("Timestamp") };
  };
  const before = await taken();
  await page.waitForTimeout(seconds * 1000);
  const after = await taken();
  await cdp.detach();
  return (after.task - before.task) / (after.at - before.at);
}

// Resolves after the page's next two animation frames: the one that sees what just came in, and
// the one after it.
const twoFrames = (page) => page.evaluate(() => new Promise((done) => {
  requestAnimationFrame(() => requestAnimationFrame(done));
}));

test("the menu at rest runs no frames and leaves the page's thread all but free", async (t) => {
  const { context, page } = await openResting();
  const frame = await atRest(page);
  const busy = await busyOver(page, 2);
  t.diagnostic(`busy ${(busy * 1000).toFixed(1)} ms a second at rest`);
  assert.equal((await status(page)).frame, frame, "frames ran at rest");
  assert.ok(busy <= idleBudget, `busy ${(busy * 1000).toFixed(1)} ms a second`);
  await context.close();
});

test("input, the page shown again and a new size each draw at once", async () => {
  const { context, page } = await openResting();
  let frame = await atRest(page);
  const scroll = (await state(page)).menu.scroll;
  await page.mouse.move(180, 400);
  await page.mouse.wheel(0, 300);
  await twoFrames(page);
  const scrolled = await state(page);
  assert.notEqual(scrolled.menu.scroll, scroll, "the wheel did not scroll the menu at once");
  assert.ok((await status(page)).frame > frame, "no frame after the wheel");

  frame = await atRest(page);
  await page.evaluate(() => {
    for (const visibility of ["hidden", "visible"]) {
      Object.defineProperty(document, "visibilityState", { value: visibility, configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    }
  });
  await twoFrames(page);
  assert.ok((await status(page)).frame > frame, "no frame when the page was shown again");

  frame = await atRest(page);
  await page.setViewportSize({ width: 400, height: 700 });
  await twoFrames(page);
  await twoFrames(page);
  const resized = await status(page);
  assert.ok(resized.frame > frame, "no frame after the resize");
  assert.deepEqual([resized.width, resized.height], [800, 1400]);
  await context.close();
});

test("a level before its first touch runs frames only for its timer", async () => {
  const { context, page } = await openResting();
  await atRest(page);
  // The fourth level: no tutorial hand.
  await tapEntry(page, (e) => e.kind === "text" && e.text === "4", "the fourth level's number");
  await page.waitForFunction(() => {
    const dump = window.shardsight.state();
    return dump.screen === "game" && dump.level && !dump.level.intro;
  }, null, { timeout: 20000 });
  await page.waitForTimeout(500);  // the fade from the menu ends
  const before = await status(page);
  const duration = (await state(page)).level.duration;
  await page.waitForTimeout(3000);
  const after = await status(page);
  const shown = (await state(page)).level.duration;
  // The timer shows whole seconds: a frame at each, and one looking again after it.
  assert.ok(after.frame - before.frame <= 10, `${after.frame - before.frame} frames in 3 s`);
  assert.ok(after.framesDrawn - before.framesDrawn <= 5,
    `${after.framesDrawn - before.framesDrawn} frames drawn in 3 s`);
  assert.ok(shown - duration > 2.5, `the timer counted ${shown - duration} s of 3`);
  await context.close();
});

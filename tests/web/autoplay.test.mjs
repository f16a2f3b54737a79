// The play bot of --autoplay, as a URL parameter: it plays the first free pack through the
// page's own input path, and the menu then shows all of its 36 stars.
import assert from "node:assert/strict";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { before, test } from "node:test";
import {
  colours, errors, openGame, screenshotDir, state, status, step, useSite,
} from "./harness.mjs";

const site = useSite();
before(async () => {
  await mkdir(screenshotDir, { recursive: true });
});

test("the bot solves the first twelve levels and the menu shows 36 stars", async (t) => {
  // One device pixel per CSS pixel: the same game, a quarter of the pixels to draw.
  const context = await site.browser.newContext({
    viewport: { width: 360, height: 640 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true,
  });
  const page = await openGame(context, site.server.url, "?autoplay=12&step=manual&fixed-dt=0.016&seed=1&offline=off");
  const began = Date.now();
  let run = await status(page);
  for (let batch = 0; batch < 100 && !run.stopped; ++batch) {
    await step(page, 200);
    run = await status(page);
  }
  t.diagnostic(`${run.frame} frames in ${Math.round((Date.now() - began) / 1000)} s`);
  assert.equal(run.stopped, true, `the bot had not finished after ${run.frame} frames`);
  assert.equal(run.levelsPlayed, 12);
  const dump = await state(page);
  assert.equal(dump.screen, "menu");
  assert.equal(dump.totalStars, 36);
  for (let level = 0; level < 12; ++level) assert.equal(dump.statuses[`b${level}`], 3, `b${level}`);
  const second = dump.packs.find((pack) => pack.kind === "free" && pack.id === 1);
  assert.equal(second.open, true, "the second free pack did not open");
  const shot = await page.screenshot({ path: join(screenshotDir, "autoplay-menu.png") });
  assert.ok(await colours(page, shot) > 20, "the menu shows hardly any colours");
  assert.deepEqual(errors(page), []);
});

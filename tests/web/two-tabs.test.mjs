// Two tabs of the game on one browser profile share its storage: neither tab's saves may erase
// the other's progress, and a tab learns from the browser's storage event what the other stored.
import assert from "node:assert/strict";
import { test } from "node:test";
import { errors, openGame, state, status, step, storedPreferences, useSite } from "./harness.mjs";

const query = "step=manual&fixed-dt=0.016&offline=off";
// A phone's screen at one device pixel per CSS pixel: the same game, a quarter of the pixels.
const phone = {
  viewport: { width: 360, height: 640 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true,
};
const site = useSite();

// Steps every tab that is still playing, `frames` of its frames a turn, until all have stopped.
async function playOut(tabs, limit = 400) {
  for (let turn = 0; turn < limit; ++turn) {
    let playing = 0;
    for (const { page, frames } of tabs) {
      if ((await status(page)).stopped) continue;
      ++playing;
      await step(page, frames);
    }
    if (playing === 0) return;
  }
  assert.fail("the tabs had not finished their levels");
}

// The stored status of each level key that has one, from the storage's rows.
function storedStatuses(rows) {
  const statuses = {};
  for (const [key, row] of Object.entries(rows ?? {})) {
    const m = /^levelData\[([0-9]+p?)\]$/.exec(key);
    if (m) statuses["b" + m[1]] = row.value;
  }
  return statuses;
}

test("an idle tab takes in the other tab's progress, and leaving it keeps it", async () => {
  const context = await site.browser.newContext(phone);
  const idle = await openGame(context, site.server.url, `?seed=1&${query}`);
  await step(idle, 5);
  const player = await openGame(context, site.server.url, `?autoplay=2&seed=2&${query}`);
  await playOut([{ page: player, frames: 200 }]);
  assert.equal((await status(player)).levelsPlayed, 2);
  // The storage events reach the idle tab between its frames.
  await step(idle, 2);
  const seen = await state(idle);
  for (const level of ["b0", "b1"]) assert.equal(seen.statuses[level], 3, level);
  assert.equal(seen.totalStars, 6);

  // Leaving the idle tab saves it, the last of the two: nothing of the other's goes.
  await idle.evaluate(() => window.dispatchEvent(new Event("pagehide")));
  const stored = storedStatuses(await storedPreferences(idle));
  for (const level of ["b0", "b1"]) assert.equal(stored[level], 3, level);
  assert.deepEqual(errors(idle), []);
  assert.deepEqual(errors(player), []);
  await context.close();
});

test("two tabs playing at once keep every level either of them solved", async () => {
  const context = await site.browser.newContext(phone);
  const first = await openGame(context, site.server.url, `?autoplay=3&seed=3&${query}`);
  const second = await openGame(context, site.server.url, `?autoplay=1&seed=4&${query}`);
  // The second tab plays slower, so it saves last, having played fewer levels itself.
  await playOut([{ page: first, frames: 100 }, { page: second, frames: 10 }]);
  const stored = storedStatuses(await storedPreferences(first));
  let solved = 0;
  for (const page of [first, second]) {
    const shown = (await state(page)).statuses;
    for (const [level, stars] of Object.entries(shown)) {
      if (stars <= 0) continue;
      ++solved;
      assert.ok(stored[level] >= stars, `${level}: ${stars} stars shown, ${stored[level]} stored`);
    }
    assert.deepEqual(errors(page), []);
  }
  assert.ok(solved >= 4, `only ${solved} levels shown solved in both tabs`);
  await context.close();
});

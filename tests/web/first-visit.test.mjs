// A first visit on a phone: the first level starts at once, one finger's drag solves it, the
// browser keeps the result (and is asked to keep it for good only then), and a reload opens on
// the menu with its stars.
import assert from "node:assert/strict";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { after, before, test } from "node:test";
import {
  colours, errors, launch, openGame, phone, screenshotDir, serve, state, status, step,
  stepUntil, storedPreferences, touchDrag,
} from "./harness.mjs";

const query = "?step=manual&fixed-dt=0.016&seed=1&offline=off";
let server, browser, context, page;

before(async () => {
  await mkdir(screenshotDir, { recursive: true });
  server = await serve();
  browser = await launch();
  context = await browser.newContext(phone);
  // Counts the page's requests for lasting storage, which some browsers put to the player.
  await context.addInitScript(() => {
    window.persistAsked = 0;
    const persist = navigator.storage.persist.bind(navigator.storage);
    navigator.storage.persist = () => {
      window.persistAsked += 1;
      return persist();
    };
  });
  page = await openGame(context, server.url, query);
});

after(async () => {
  await browser?.close();
  await server?.close();
});

test("a first visit opens straight into the first level", async (t) => {
  await step(page, 1);
  const first = await status(page);
  t.diagnostic(`first frame drawn ${Math.round(first.firstFrameMs)} ms after the page began`);
  // The fade covers the menu, then the level shows.
  const dump = await stepUntil(page, (d) => d.screen === "game", 120, 5);
  assert.equal(dump.screen, "game");
  assert.equal(dump.level.key, "b0");
  assert.equal(dump.statuses.b0, 0);
  // The drawing buffer is the canvas in device pixels; the density follows the pixel ratio.
  assert.deepEqual([first.width, first.height], [720, 1280]);
  assert.equal(first.dpi, 320);
});

const persistAsked = () => page.evaluate(() => window.persistAsked);

test("one finger's drag to the right solves the first level", async () => {
  let dump = await stepUntil(page, (d) => !d.level.intro, 600);
  assert.equal(await persistAsked(), 0, "lasting storage asked for before the player played");
  assert.equal(dump.level.intro, false, "the intro did not end");
  const middle = { x: phone.viewport.width / 2, y: phone.viewport.height / 2 };
  const reach = phone.viewport.width * 0.35;
  // The tutorial's drag, repeated as a player would until the picture snaps together.
  for (let attempt = 0; attempt < 3 && !dump.level.solved; ++attempt) {
    await touchDrag(page, { x: middle.x - reach, y: middle.y }, { x: middle.x + reach, y: middle.y },
      { moves: 40 });
    dump = await stepUntil(page, (d) => d.level.solved, 60);
  }
  assert.equal(dump.level.solved, true, `not solved, turned to ${dump.level.euler}`);
  // The page itself never moved under the finger.
  const page_moved = await page.evaluate(() => [window.scrollX, window.scrollY,
    window.visualViewport ? window.visualViewport.scale : 1]);
  assert.deepEqual(page_moved, [0, 0, 1]);

  dump = await stepUntil(page, (d) => d.statuses.b0 > 0, 300);
  await page.waitForFunction(() => window.persistAsked === 1);
  await step(page, 120);  // the picture turns into place and the stars come in
  const shot = await page.screenshot({ path: join(screenshotDir, "solved.png") });
  assert.ok(await colours(page, shot) > 40, "the solved picture shows hardly any colours");
});

test("the browser keeps the result under the game's keys", async () => {
  const dump = await state(page);
  const stored = await storedPreferences(page);
  assert.ok(stored, "nothing stored");
  assert.deepEqual(stored["levelData[0]"], { key: "levelData[0]", type: "int", value: dump.statuses.b0 });
  assert.ok(dump.statuses.b0 >= 1 && dump.statuses.b0 <= 3);
  assert.equal(stored.lastLevelKey.type, "string");
  assert.equal(stored.lastLevelKey.value, "b0");
});

test("a reload opens on the menu with the stars kept", async () => {
  const stars = (await state(page)).statuses.b0;
  await page.reload();
  await page.waitForFunction(() => window.shardsight?.status?.().started === true);
  await step(page, 90);
  const dump = await state(page);
  assert.equal(dump.screen, "menu");
  assert.equal(dump.level, null);
  assert.equal(dump.statuses.b0, stars);
  assert.equal(dump.totalStars, stars);
  const shot = await page.screenshot({ path: join(screenshotDir, "menu.png") });
  assert.ok(await colours(page, shot) > 20, "the menu shows hardly any colours");
  assert.deepEqual(errors(page), []);
});

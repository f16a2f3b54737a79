// The page on other screens and in other hands: a landscape desktop, a German browser, the back
// key and the browser's back gesture (before any touch too), a mistyped link, the page hidden or
// left, a mouse, a finger's drag on the menu, a browser without WebGL 2 (in English and in
// German), a file the server does not have. Sound and the phones' shapes: phone.test.mjs.
import assert from "node:assert/strict";
import { test } from "node:test";
import {
  launch, openGame, phone, returningPlayer, state, status, step, stepUntil, storeBefore,
  storedPreferences, useSite,
} from "./harness.mjs";

const query = "?step=manual&fixed-dt=0.016&seed=1&offline=off";
const site = useSite();

test("a landscape desktop fills the whole window", async () => {
  const context = await site.browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await openGame(context, site.server.url, query);
  await step(page, 2);
  const box = await page.locator("#canvas").boundingBox();
  assert.deepEqual([box.x, box.y, box.width, box.height], [0, 0, 1280, 720]);
  const run = await status(page);
  assert.deepEqual([run.width, run.height], [1280, 720]);
  assert.equal(run.dpi, 160);
  await context.close();
});

test("the device language comes from the browser", async () => {
  const cases = [
    { locale: "de-DE", language: "German" },
    { locale: "ru-RU", language: "Russian" },
    { locale: "pt-BR", language: "Portuguese" },
  ];
  for (const c of cases) {
    const context = await site.browser.newContext({ ...phone, locale: c.locale });
    const page = await openGame(context, site.server.url, query);
    assert.equal((await status(page)).language, c.language, c.locale);
    await context.close();
  }
});

// A fresh player's first level, past its intro.
async function inFirstLevel() {
  const context = await site.browser.newContext(phone);
  const page = await openGame(context, site.server.url, query);
  const dump = await stepUntil(page, (d) => d.screen === "game" && d.level && !d.level.intro, 600);
  assert.equal(dump.level.key, "b0");
  return { context, page };
}

test("Escape returns from a level to the menu", async () => {
  const { context, page } = await inFirstLevel();
  await page.keyboard.press("Escape");
  const dump = await stepUntil(page, (d) => d.screen === "menu", 300);
  assert.equal(dump.screen, "menu");
  await context.close();
});

test("the browser's back gesture returns from a level to the menu", async () => {
  const { context, page } = await inFirstLevel();
  // A touch first: browsers skip history entries that no gesture made.
  await page.touchscreen.tap(20, 600);
  await step(page, 5);
  const url = page.url();
  await page.evaluate(() => window.history.back());
  await page.waitForFunction(() => window.history.state === null);
  const dump = await stepUntil(page, (d) => d.screen === "menu", 300);
  assert.equal(dump.screen, "menu");
  assert.equal(page.url(), url, "the back gesture left the game's page");
  await context.close();
});

test("back on the menu before any touch asks whether to quit, and the page stays", async () => {
  // As the browser's history has it, and as a phone's back gesture reaches a close watcher.
  const backs = {
    history: async (page) => {
      await page.evaluate(() => window.history.back());
      await page.waitForFunction(() => window.history.state === null);
    },
    "close watcher": (page) => page.evaluate(() => window.Module.shardsightInput.watcher.requestClose()),
  };
  for (const [how, back] of Object.entries(backs)) {
    const context = await site.browser.newContext(phone);
    await storeBefore(context, returningPlayer);
    const page = await openGame(context, site.server.url, query);
    await step(page, 10);
    const url = page.url();
    await back(page);
    const asked = (d) => d.ui.some((e) => e.kind === "text" && e.text === "Quit the game?");
    assert.ok(asked(await stepUntil(page, asked, 120)), `${how}: no question`);
    assert.equal(page.url(), url, `${how}: the page was left`);
    await context.close();
  }
});

test("a mistyped option is said in one line and the game starts without options", async () => {
  const context = await site.browser.newContext(phone);
  const page = await openGame(context, site.server.url, "?step=manual&seed=oops&lang=German");
  const dump = await stepUntil(page, (d) => d.level !== null, 300);
  assert.equal(dump.level.key, "b0");
  const said = page.lines.filter((line) => line.startsWith("shardsight: error"));
  assert.equal(said.length, 1, said.join("\n"));
  assert.match(said[0], /--seed: .*'oops'/);
  assert.notEqual((await status(page)).language, "German", "an option of the bad link was taken");
  await context.close();
});

test("hiding or leaving the page writes the store to the browser's storage", async () => {
  const { context, page } = await inFirstLevel();
  const stored = await storedPreferences(page);
  assert.equal(stored.lastLevelKey.value, "b0");
  const events = [
    () => {
      Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    },
    () => window.dispatchEvent(new Event("pagehide")),
  ];
  // A save writes what this run changed since its last save into what is stored: with the
  // stored value gone, the one the event writes shows that a save was made.
  for (const happen of events) {
    await page.evaluate(() => window.localStorage.removeItem("shardsight.prefs"));
    await page.evaluate(happen);
    assert.notEqual(await storedPreferences(page), null, String(happen));
  }
  await context.close();
});

test("a mouse drag turns the shards as a finger does", async () => {
  const context = await site.browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await openGame(context, site.server.url, query);
  const before = await stepUntil(page, (d) => d.screen === "game" && d.level && !d.level.intro, 600);
  await page.mouse.move(560, 360);
  await page.mouse.down();
  await step(page, 1);
  for (let i = 1; i <= 20; ++i) {
    await page.mouse.move(560 + i * 8, 360);
    await step(page, 1);
  }
  await page.mouse.up();
  const after = await stepUntil(page, () => false, 30);
  assert.notDeepEqual(after.level.euler, before.level.euler, "the drag did not turn the picture");
  await context.close();
});

test("the menu list follows a finger one to one, from where it went down", async () => {
  const { context, page } = await inFirstLevel();
  await page.keyboard.press("Escape");
  await stepUntil(page, (d) => d.screen === "menu", 300);
  await step(page, 60);
  // The third level's number, device pixels from the top.
  const numberTop = async () =>
    (await state(page)).ui.find((e) => e.name === "Number" && e.text === "3").rect[1];
  const before = await numberTop();
  const cdp = await context.newCDPSession(page);
  const touch = (type, y) =>
    cdp.send("Input.dispatchTouchEvent", { type, touchPoints: y === null ? [] : [{ x: 180, y }] });
  await touch("touchStart", 500);
  await step(page, 1);
  // Ten CSS pixels a frame, so that the drag begins a few frames in, past its threshold.
  for (let y = 490; y >= 400; y -= 10) {
    await touch("touchMove", y);
    await step(page, 1);
  }
  const moved = before - (await numberTop());
  await touch("touchEnd", null);
  await step(page, 2);
  await cdp.detach();
  assert.ok(Math.abs(moved - 100 * phone.deviceScaleFactor) < 1,
    `the list moved ${moved} device pixels under a finger's ${100 * phone.deviceScaleFactor}`);
  await context.close();
});

test("a browser without WebGL 2 says so on the page, in the player's language", async () => {
  const old = await launch(["--disable-webgl2"]);
  try {
    const cases = [
      { locale: "en-US", text: "Shardsight cannot start here: this browser offers no WebGL 2" },
      { locale: "de-DE", text: "Shardsight kann hier nicht starten: dieser Browser bietet kein WebGL 2" },
    ];
    for (const c of cases) {
      const page = await (await old.newContext({ locale: c.locale })).newPage();
      const uncaught = [];
      page.on("pageerror", (error) => uncaught.push(error.message));
      await page.goto(site.server.url + "?offline=off");
      await page.waitForFunction(() => !document.getElementById("progress").checkVisibility());
      assert.equal(await page.locator("#message").textContent(), c.text);
      assert.equal(await page.locator("#notice").isVisible(), true);
      await page.evaluate(() => new Promise((done) => setTimeout(done, 200)));
      assert.deepEqual(uncaught, [], c.locale);
    }
  } finally {
    await old.close();
  }
});

test("a file of the game the server does not have is said on the page", async () => {
  const cases = [
    { file: "shardsight.data", text: "Shardsight cannot start here: shardsight.data: 404 Not Found" },
    { file: "loader.js", text: "Shardsight cannot start here: loader.js: failed" },
  ];
  for (const c of cases) {
    const context = await site.browser.newContext(phone);
    const page = await context.newPage();
    const uncaught = [];
    page.on("pageerror", (error) => uncaught.push(error.message));
    await page.route("**/" + c.file, (route) => route.fulfill({ status: 404, body: "not found" }));
    await page.goto(site.server.url + "?offline=off");
    await page.waitForFunction(() => !document.getElementById("progress").checkVisibility());
    assert.equal(await page.locator("#message").textContent(), c.text, c.file);
    assert.equal(await page.locator("#notice").isVisible(), true, c.file);
    assert.deepEqual(uncaught, [], c.file);
    await context.close();
  }
});

test("the page's own texts follow the player's language from the first moment", async () => {
  const cases = [
    { locale: "pt-BR", loading: "Carregando…", again: "Toque para jogar de novo" },
    { locale: "ru-RU", loading: "Загрузка…", again: "Коснитесь, чтобы сыграть снова" },
    { locale: "en-GB", loading: "Loading…", again: "Tap to play again" },
  ];
  for (const c of cases) {
    const context = await site.browser.newContext({ ...phone, locale: c.locale });
    const page = await context.newPage();
    // The game's own files held back, so that the page is still loading when looked at.
    let release;
    const held = new Promise((done) => { release = done; });
    await page.route("**/shardsight.data", async (route) => { await held; await route.continue(); });
    await page.goto(site.server.url + "?step=manual&offline=off");
    assert.equal(await page.locator("#message").textContent(), c.loading, c.locale);
    release();
    await page.waitForFunction(() => window.shardsight?.status?.().started === true);
    // A quit ends the game; the page then offers a new one.
    await page.evaluate(() => window.dispatchEvent(new Event("shardsight-quit")));
    assert.equal(await page.locator("#message").textContent(), c.again, c.locale);
    await context.close();
  }
});

// The game in Firefox (Debian's ESR, driven through WebDriver BiDi by puppeteer-core, on a virtual
// display for its WebGL): it plays and keeps its files for offline play; sound waits for a click
// and the game's clock stops while hidden; lasting storage is not asked for on load; a wheel notch scrolls the menu
// as far as in Chromium; a picked photo stands up as its EXIF orientation says; a Firefox without
// WebGL is told so, with nothing left uncaught.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import puppeteer from "puppeteer-core";
import { launch, serve, shows, visible } from "./harness.mjs";
import {
  assertUpright, previewPicture, quadrantColours, shownFrom, storedPhoto, upright, watchDecodes,
} from "./photo-orientation.mjs";

const firefoxPath = process.env.FIREFOX ?? "/usr/bin/firefox-esr";
const xvfbPath = "/usr/bin/Xvfb";
const missing = [firefoxPath, xvfbPath].filter((path) => !existsSync(path));
const skip = missing.length ? `not installed: ${missing.join(", ")}` : false;
const query = "?step=manual&fixed-dt=0.016&seed=1&offline=off";
const viewport = { width: 400, height: 800 };

let server, display, xvfb;

// A virtual display of its own, numbered by Xvfb.
function startDisplay() {
  return new Promise((resolve, reject) => {
    xvfb = spawn(xvfbPath, ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
      { stdio: ["ignore", "ignore", "ignore", "pipe"] });
    xvfb.on("error", reject);
    xvfb.stdio[3].once("data", (data) => resolve(":" + String(data).trim()));
  });
}

function firefox(prefs = {}) {
  return puppeteer.launch({
    browser: "firefox",
    executablePath: firefoxPath,
    headless: false,
    protocol: "webDriverBiDi",
    env: { ...process.env, DISPLAY: display },
    defaultViewport: viewport,
    extraPrefsFirefox: prefs,
  });
}

before(async () => {
  if (skip) return;
  server = await serve();
  display = await startDisplay();
});

after(async () => {
  await server?.close();
  xvfb?.kill();
});

// A page of the game, with its console lines and uncaught errors kept in `lines`, and the page's
// requests for lasting storage counted; `scripts` run before the page's own.
async function openGame(browser, search, scripts = []) {
  const page = await browser.newPage();
  for (const script of scripts) await page.evaluateOnNewDocument(script);
  page.lines = [];
  page.on("console", (message) => page.lines.push(message.text()));
  page.on("pageerror", (error) => page.lines.push("page error: " + error.message));
  await page.evaluateOnNewDocument(() => {
    window.persistAsked = 0;
    if (!navigator.storage || !navigator.storage.persist) return;
    const persist = navigator.storage.persist.bind(navigator.storage);
    navigator.storage.persist = () => {
      window.persistAsked += 1;
      return persist();
    };
  });
  await page.goto(server.url + search);
  await page.waitForFunction(() => window.shardsight?.status?.().started === true,
    { timeout: 60000 });
  return page;
}

async function stepUntil(page, done, limit) {
  for (let ran = 0; ran < limit; ran += 10) {
    const dump = await page.evaluate(() => window.shardsight.state());
    if (done(dump)) return dump;
    await page.evaluate(() => window.shardsight.step(10));
  }
  return page.evaluate(() => window.shardsight.state());
}

const soundState = (page) => page.evaluate(() => {
  const audio = window.Module.shardsightAudio;
  return audio.context ? audio.context.state : "none";
});

// This machine has no sound device, which Firefox (unlike headless Chromium) needs to run an audio
// context: the context is checked to be made on the click, not before; its suspension while
// hidden is phone.test.mjs's.
test("Firefox: plays; sound made on a click; no time while hidden; no storage prompt", { skip },
  async () => {
    const browser = await firefox();
    try {
      const page = await openGame(browser, query);
      const dump = await stepUntil(page, (d) => d.screen === "game" && d.level && !d.level.intro, 600);
      assert.equal(dump.level.key, "b0");
      await page.evaluate(() => window.shardsight.step(30));
      assert.equal(await soundState(page), "none");
      await page.mouse.click(viewport.width * 0.1, viewport.height * 0.95);
      await page.waitForFunction(() => window.Module.shardsightAudio.context !== null);
      const hide = (visibility) => page.evaluate((value) => {
        Object.defineProperty(document, "visibilityState", { value, configurable: true });
        document.dispatchEvent(new Event("visibilitychange"));
      }, visibility);
      const clock = () => page.evaluate(() => [window.shardsight.status().frame,
        window.shardsight.state().level.duration]);
      await hide("hidden");
      const away = await clock();
      await page.evaluate(() => window.shardsight.step(30));
      assert.deepEqual(await clock(), away, "the game ran while hidden");
      await hide("visible");
      await page.evaluate(() => window.shardsight.step(30));
      const [frame, duration] = await clock();
      assert.equal(frame, away[0] + 30);
      assert.ok(Math.abs(duration - away[1] - 30 * 0.016) < 1e-3, `${away[1]} then ${duration}`);
      assert.equal(await page.evaluate(() => window.persistAsked), 0);
      assert.deepEqual(page.lines.filter((line) => /error/i.test(line)), []);
    } finally {
      await browser.close();
    }
  });

test("Firefox: the service worker keeps the game for offline play", { skip }, async () => {
  const browser = await firefox();
  try {
    const page = await openGame(browser, "");
    await page.waitForFunction(() => window.shardsight.offline() === "kept", { timeout: 60000 });
    const kept = await page.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names.find((name) => name !== "shardsight-pending"));
      return (await cache.keys()).map((request) => new URL(request.url).pathname).sort();
    });
    assert.deepEqual(kept, ["/", "/icon-192.png", "/loader.js", "/manifest.webmanifest", "/page.js",
      "/shardsight.data", "/shardsight.js", "/shardsight.wasm"]);
  } finally {
    await browser.close();
  }
});

// How far one wheel notch scrolls the menu (its normalised position, 1 at the top).
async function notch(page, wheel) {
  await stepUntil(page, (d) => d.level && !d.level.intro, 600);
  await page.keyboard.press("Escape");
  await stepUntil(page, (d) => d.screen === "menu", 300);
  await page.evaluate(() => window.shardsight.step(60));
  const before = (await page.evaluate(() => window.shardsight.state())).menu.scroll;
  await page.mouse.move(viewport.width / 2, viewport.height / 2);
  await wheel();
  await page.evaluate(() => window.shardsight.step(60));
  return before - (await page.evaluate(() => window.shardsight.state())).menu.scroll;
}

test("a wheel notch scrolls the menu as far in Firefox as in Chromium", { skip }, async (t) => {
  const fox = await firefox();
  const chromium = await launch();
  try {
    const foxPage = await openGame(fox, query);
    const inFirefox = await notch(foxPage, () => foxPage.mouse.wheel({ deltaY: 100 }));
    const page = await (await chromium.newContext({ viewport })).newPage();
    await page.goto(server.url + query);
    await page.waitForFunction(() => window.shardsight?.status?.().started === true);
    const inChromium = await notch(page, () => page.mouse.wheel(0, 100));
    t.diagnostic(`one notch: Firefox ${inFirefox}, Chromium ${inChromium}`);
    assert.ok(inChromium > 0, "the wheel did not scroll the menu in Chromium");
    assert.ok(Math.abs(inFirefox - inChromium) <= 0.02 * inChromium,
      `Firefox ${inFirefox}, Chromium ${inChromium}`);
  } finally {
    await fox.close();
    await chromium.close();
  }
});

// Runs `frames` frames and returns the state after them.
async function run(page, frames) {
  await page.evaluate((n) => window.shardsight.step(n), frames);
  return page.evaluate(() => window.shardsight.state());
}

const shown = (dump, wanted) => dump.ui.find((e) => wanted(e) && visible(e)[3] > 4);

// Clicks the middle of the shown part of a `ui` entry.
async function clickOn(page, entry) {
  const [x, y, w, h] = visible(entry);
  const ratio = await page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    return canvas.width / canvas.getBoundingClientRect().width;
  });
  await page.mouse.click((x + w / 2) / ratio, (y + h / 2) / ratio);
  await run(page, 2);
}

test("Firefox: a picked photo stands up as its EXIF orientation says", { skip }, async () => {
  const browser = await firefox();
  const folder = await mkdtemp(join(tmpdir(), "shardsight-photos-"));
  try {
    const page = await openGame(browser, query, [watchDecodes]);
    await stepUntil(page, (d) => d.level && !d.level.intro, 600);
    await page.keyboard.press("Escape");
    await stepUntil(page, (d) => d.screen === "menu", 300);
    // "My pictures" is the menu's last pack: the wheel takes the menu to its end.
    const plus = (d) => shown(d, (e) => e.name === "AddPictureBtn");
    await page.mouse.move(viewport.width / 2, viewport.height / 2);
    let dump = await run(page, 60);
    for (let notch = 0; notch < 100 && !(dump.menu.scroll <= 0.001 && plus(dump)); ++notch) {
      await page.mouse.wheel({ deltaY: 400 });
      dump = await run(page, 10);
    }
    dump = await run(page, 60);
    // The four a phone's camera writes (Chromium's test takes all eight).
    for (const orientation of [1, 3, 6, 8]) {
      const stored = shownFrom[orientation];
      const photo = await page.evaluate(storedPhoto, { ...upright, orientation: Number(orientation), shown: stored });
      const file = join(folder, `photo-${orientation}.jpg`);
      await writeFile(file, Buffer.from(photo));
      const chooser = page.waitForFileChooser();
      await clickOn(page, plus(dump));
      await (await chooser).accept([file]);
      dump = await stepUntil(page, (d) => shows(d, "OwnPreview") && previewPicture(d), 600);
      assert.ok(previewPicture(dump), `orientation ${orientation}: no preview`);
      dump = await run(page, 30);  // the panel's opening settles
      const png = Buffer.from(await page.screenshot()).toString("base64");
      const colours = await page.evaluate(quadrantColours, { png, rect: previewPicture(dump).rect });
      const decoded = await page.evaluate(() => window.decodedFiles.pop());
      assertUpright(orientation, decoded, colours);
      await clickOn(page, shown(dump, (e) => e.kind === "button" && e.name === "Close"));
      dump = await stepUntil(page, (d) => !shows(d, "OwnPreview"), 60);
    }
    assert.deepEqual(page.lines.filter((line) => /error/i.test(line)), []);
  } finally {
    await browser.close();
    await rm(folder, { recursive: true, force: true });
  }
});

test("Firefox without WebGL says so on the page, with nothing left uncaught", { skip }, async () => {
  const browser = await firefox({ "webgl.disabled": true });
  try {
    const page = await browser.newPage();
    const uncaught = [];
    page.on("pageerror", (error) => uncaught.push(error.message));
    await page.goto(server.url + "?offline=off");
    await page.waitForFunction(() => document.getElementById("message").textContent.includes("WebGL"),
      { timeout: 30000 });
    assert.equal(await page.$eval("#message", (element) => element.textContent),
      "Shardsight cannot start here: this browser offers no WebGL 2");
    await new Promise((done) => setTimeout(done, 500));
    assert.deepEqual(uncaught, []);
  } finally {
    await browser.close();
  }
});

// Shared by the browser tests: the site served on 127.0.0.1, headless Chromium through
// playwright-core, and a page of the game on a phone-sized screen with touch.
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { gzipSync } from "node:zlib";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve } from "node:path";
import { after, before } from "node:test";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = fileURLToPath(new URL(".", import.meta.url));
export const siteDir = process.env.SHARDSIGHT_SITE ?? resolve(here, "../../build/web/site");
export const chromiumPath = process.env.CHROMIUM ?? "/usr/bin/chromium";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
};

// A static server of the site on a free port of 127.0.0.1; `served` counts the requests by path,
// and `requests` lists each one answered with a file: its path, its bytes and what they would be
// gzipped (at level 9, as a server that keeps its files compressed sends them). With `gzip` it
// sends them so to a browser that accepts it.
export async function serve(dir = siteDir, { gzip = false } = {}) {
  const served = new Map();
  const requests = [];
  const gzipped = new Map();
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    const file = normalize(join(dir, path.endsWith("/") ? path + "index.html" : path));
    served.set(path, (served.get(path) ?? 0) + 1);
    try {
      if (!file.startsWith(normalize(dir)) || !(await stat(file)).isFile()) throw new Error(path);
      const body = await readFile(file);
      const key = `${file} ${body.length}`;
      if (!gzipped.has(key)) gzipped.set(key, gzipSync(body, { level: 9 }));
      requests.push({ path, bytes: body.length, gzipped: gzipped.get(key).length });
      const compress = gzip && /\bgzip\b/.test(request.headers["accept-encoding"] ?? "");
      response.writeHead(200, {
        "Content-Type": types[extname(file)] ?? "application/octet-stream",
        "Cache-Control": "no-cache",
        ...(compress ? { "Content-Encoding": "gzip" } : {}),
      });
      response.end(compress ? gzipped.get(key) : body);
    } catch {
      response.writeHead(404, { "Content-Type": "text/plain" });
      response.end("not found");
    }
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    served,
    requests,
    close: () => new Promise((done) => server.close(done)),
  };
}

// WebGL 2 through SwiftShader, which Chromium allows only when asked.
export const swiftShader = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"];
const quiet = ["--disable-quic", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync"];

// Headless Chromium, Debian's; WebGL 2 through SwiftShader. Playwright gives it a new, empty
// profile, and runs it without its sandbox unless asked for one, which root cannot have.
export function launch(extraArgs = []) {
  return chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    chromiumSandbox: process.getuid?.() !== 0,
    args: ["--disable-gpu", ...swiftShader, ...quiet, ...extraArgs],
  });
}

// The same composited as a GPU would: without --disable-gpu the compositor draws through
// SwiftShader too, and the page's thread no longer waits for each WebGL frame to be read back for
// software compositing. What the timings of a page's own thread are measured in (the start's
// benchmark, Lighthouse).
export function launchComposited() {
  return chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    chromiumSandbox: process.getuid?.() !== 0,
    args: [...swiftShader, ...quiet],
  });
}

// The built site served and a browser launched for a test file's tests, both closed after them.
export function useSite(launchArgs = []) {
  const site = {};
  before(async () => {
    site.server = await serve();
    site.browser = await launch(launchArgs);
  });
  after(async () => {
    await site.browser?.close();
    await site.server?.close();
  });
  return site;
}

// The part of a dump's ui entry that can be seen: a scrolled list's entries between the top and
// bottom of its window (the list scrolls up and down; what runs past a side shows, or is lost).
export function visible(entry) {
  const [x, y, w, h] = entry.rect;
  if (!entry.clip) return [x, y, w, h];
  const [, cy, , ch] = entry.clip;
  const top = Math.max(y, cy);
  return [x, top, w, Math.min(y + h, cy + ch) - top];
}

// A phone's screen: portrait, touch, two device pixels per CSS pixel.
export const phone = {
  viewport: { width: 360, height: 640 },
  deviceScaleFactor: 2,
  isMobile: true,
  hasTouch: true,
};

// Opens the game at `query` (such as "?step=manual&fixed-dt=0.016&seed=1") and waits until its
// scene runs; console lines are kept in `page.lines`.
export async function openGame(context, url, query = "") {
  const page = await context.newPage();
  page.lines = [];
  page.on("console", (message) => page.lines.push(message.text()));
  page.on("pageerror", (error) => page.lines.push("page error: " + error.message));
  await page.goto(url + query);
  await page.waitForFunction(() => window.shardsight?.status?.().started === true, null, {
    timeout: 30000,
  });
  return page;
}

// Runs frames inside the page, a batch at a time so that the page stays responsive.
export async function step(page, frames) {
  return page.evaluate((n) => window.shardsight.step(n), frames);
}

export const state = (page) => page.evaluate(() => window.shardsight.state());
export const status = (page) => page.evaluate(() => window.shardsight.status());

// Runs frames until `done(state)` holds or `limit` frames have run; returns the last state.
export async function stepUntil(page, done, limit, batch = 10) {
  let current = await state(page);
  for (let ran = 0; ran < limit && !done(current); ran += batch) {
    await step(page, batch);
    current = await state(page);
  }
  return current;
}

// One finger pressed at `from` (CSS pixels), moved to `to` in `moves` frames, held still for
// `hold` frames so that nothing coasts, and lifted; a frame runs after every touch event.
export async function touchDrag(page, from, to, { moves = 30, hold = 20 } = {}) {
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  await touch("touchStart", [{ x: from.x, y: from.y }]);
  await step(page, 1);
  for (let i = 1; i <= moves; ++i) {
    const f = i / moves;
    await touch("touchMove", [{ x: from.x + (to.x - from.x) * f, y: from.y + (to.y - from.y) * f }]);
    await step(page, 1);
  }
  await step(page, hold);
  await touch("touchEnd", []);
  await step(page, 2);
  await cdp.detach();
}

// How many colours (at 5 bits a channel) a PNG of the page shows: one or two for a blank or a
// covered screen, many for a picture.
export function colours(page, png) {
  return page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext("2d");
    context.drawImage(bitmap, 0, 0);
    const data = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const seen = new Set();
    for (let i = 0; i < data.length; i += 4) {
      seen.add(((data[i] >> 3) << 10) | ((data[i + 1] >> 3) << 5) | (data[i + 2] >> 3));
    }
    return seen.size;
  }, png.toString("base64"));
}

// The drawable's pixels per CSS pixel.
export const ratio = (page) => page.evaluate(() => {
  const canvas = document.getElementById("canvas");
  return canvas.width / canvas.getBoundingClientRect().width;
});

// Taps the middle of the shown part of a `ui` entry, in CSS pixels.
export async function tapOn(page, entry, what) {
  assert.ok(entry, `${what} is not on screen`);
  const [x, y, w, h] = visible(entry);
  const r = await ratio(page);
  const box = await page.locator("#canvas").boundingBox();
  await page.touchscreen.tap(box.x + (x + w / 2) / r, box.y + (y + h / 2) / r);
  await step(page, 2);
}

// Taps the first shown entry that `wanted` picks.
export async function tapEntry(page, wanted, what) {
  const { ui } = await state(page);
  const shown = ui.filter((e) => visible(e)[3] > 4);
  const names = shown.map((e) => e.name).join(", ");
  await tapOn(page, shown.find(wanted), `${what} (of ${names})`);
}

// Taps the shown button named `name`.
export const tapButton = (page, name, what = name) =>
  tapEntry(page, (e) => e.kind === "button" && e.name === name, what);
// Where the tests leave their screenshots for a person to look at.
export const screenshotDir = process.env.SHARDSIGHT_SCREENSHOTS ?? resolve(siteDir, "../screenshots");

// Opens every page of `context` with these save entries stored, as a returning player has them
// ({key: [type, value]}), unless a page has stored its own since.
export function storeBefore(context, entries) {
  const rows = Object.entries(entries).map(([key, [type, value]]) => ({ key, type, value }));
  return context.addInitScript((prefs) => {
    if (window.localStorage.getItem("shardsight.prefs") === null) {
      window.localStorage.setItem("shardsight.prefs", JSON.stringify({ prefs }));
    }
  }, rows);
}

// A player who has solved the first level, whom the game opens on the menu.
export const returningPlayer = { "levelData[0]": ["int", 3], lastLevelKey: ["string", "b0"] };

// The entries the game stored in the browser, by key.
export async function storedPreferences(page) {
  const text = await page.evaluate(() => window.localStorage.getItem("shardsight.prefs"));
  if (text === null) return null;
  return Object.fromEntries(JSON.parse(text).prefs.map((row) => [row.key, row]));
}

// Errors the page logged: the engine's error lines and the page's own failures.
export const errors = (page) =>
  page.lines.filter((line) => line.includes("shardsight: error") || line.startsWith("page error"));

// Flings the menu up until `wanted` shows in its upper part or the list ends ("My pictures" is
// last, so a fling past it stops at the end).
export async function scrollTo(page, wanted) {
  for (let turn = 0; turn < 40; ++turn) {
    const dump = await state(page);
    const entry = dump.ui.find((e) => wanted(e) && visible(e)[3] > 4);
    const { height } = await status(page);
    if (entry && (visible(entry)[1] < height * 0.7 || dump.menu.scroll <= 0.001)) {
      await step(page, 60);  // what is left of the fling settles, so that a tap is a tap
      return;
    }
    await touchDrag(page, { x: 180, y: 600 }, { x: 180, y: 60 }, { moves: 4, hold: 0 });
    await step(page, 60);
  }
  assert.fail("the menu never showed what was looked for");
}

// Whether the entry named `name` shows.
export const shows = (dump, name) => dump.ui.some((e) => e.name === name && visible(e)[3] > 4);

// Back on the menu, scrolled to the end where "My pictures" is.
export async function menuAtMyPictures(page) {
  // A first visit opens straight into the first level, once the page has settled.
  await step(page, 60);
  let dump = await stepUntil(page, (d) => d.screen === "menu" || (d.level && !d.level.intro), 600);
  if (dump.screen === "game") {
    await page.keyboard.press("Escape");
    dump = await stepUntil(page, (d) => d.screen === "menu", 300);
  }
  await step(page, 30);
  await scrollTo(page, (e) => e.name === "AddPictureBtn");
}

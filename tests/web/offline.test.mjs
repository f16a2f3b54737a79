// The installable web app: its manifest and icons, and the service worker that keeps every file
// so that the game plays offline after the first visit.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { launch, openGame, phone, serve, status, stepUntil } from "./harness.mjs";

let server, browser, context, page;

before(async () => {
  server = await serve();
  browser = await launch();
  context = await browser.newContext(phone);
  page = await openGame(context, server.url, "?step=manual&fixed-dt=0.016&seed=1");
});

after(async () => {
  await browser?.close();
  await server?.close();
});

test("the manifest makes an installable full-screen portrait app", async () => {
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    return (await fetch(link.href)).json();
  });
  assert.equal(manifest.name, "Shardsight");
  assert.equal(manifest.id, "shardsight");
  assert.equal(manifest.display, "fullscreen");
  assert.equal(manifest.orientation, "portrait");
  assert.match(manifest.theme_color, /^#[0-9A-Fa-f]{6}$/);
  assert.ok(manifest.description.length > 20);
  assert.ok(manifest.categories.includes("games"));
  // Every picture is the size the manifest says.
  const sizes = (list) => page.evaluate(async (entries) => Promise.all(entries.map(async (entry) => {
    const image = new Image();
    image.src = entry.src;
    await image.decode();
    return `${image.naturalWidth}x${image.naturalHeight} ${entry.sizes}`;
  })), list);
  assert.deepEqual(await sizes(manifest.icons),
    ["192x192 192x192", "512x512 512x512", "512x512 512x512"]);
  assert.deepEqual(manifest.icons.map((icon) => icon.purpose), ["any", "any", "maskable"]);
  assert.equal(manifest.lang, "en");
  // Screenshots for a phone's install sheet and for a desktop's, each of its shape.
  const lines = await sizes(manifest.screenshots);
  for (const [i, shot] of manifest.screenshots.entries()) {
    const [real, said] = lines[i].split(" ");
    assert.equal(real, said, shot.src);
    const [w, h] = real.split("x").map(Number);
    assert.equal(shot.form_factor, w < h ? "narrow" : "wide", `${shot.src} is ${real}`);
  }
  for (const form of ["narrow", "wide"]) {
    assert.ok(manifest.screenshots.some((shot) => shot.form_factor === form), `no ${form} one`);
  }
  // Chromium finds nothing missing for installing it (but the test's own profile, which is
  // incognito), and names the app by its id.
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cdp = await page.context().newCDPSession(page);
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== "in-incognito"), []);
  const { appId } = await cdp.send("Page.getAppId");
  assert.equal(appId, server.url + "shardsight");
  await cdp.detach();
});

test("the maskable icon's art keeps inside the safe zone over a full background", async () => {
  const { outside, inside } = await page.evaluate(async () => {
    const image = new Image();
    image.src = "icon-maskable-512.png";
    await image.decode();
    const canvas = new OffscreenCanvas(512, 512);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, 512, 512).data;
    const background = [data[0], data[1], data[2], data[3]];
    let outside = 0, inside = 0;
    for (let y = 0; y < 512; ++y) {
      for (let x = 0; x < 512; ++x) {
        const at = (y * 512 + x) * 4;
        const differs = [0, 1, 2, 3].some((i) => Math.abs(data[at + i] - background[i]) > 2);
        // The safe zone: a circle of 40 % of the width about the middle.
        if (Math.hypot(x + 0.5 - 256, y + 0.5 - 256) > 0.4 * 512) outside += differs ? 1 : 0;
        else inside += differs ? 1 : 0;
      }
    }
    return { outside, inside, background };
  });
  assert.equal(outside, 0, "art or transparency outside the safe zone");
  assert.ok(inside > 20000, "hardly any art inside the safe zone");
});

test("after the first visit the game starts without a network", async () => {
  await page.evaluate(() => navigator.serviceWorker.ready);
  // Installed means every file is in its cache.
  const cached = await page.evaluate(async () => {
    const names = await caches.keys();
    const cache = await caches.open(names.find((name) => name.startsWith("shardsight-")));
    return (await cache.keys()).map((request) => new URL(request.url).pathname);
  });
  for (const file of ["/", "/shardsight.wasm", "/shardsight.data", "/shardsight.js", "/page.js",
    "/manifest.webmanifest", "/icon-192.png"]) {
    assert.ok(cached.includes(file), `${file} is not cached`);
  }
  const before = new Map(server.served);
  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => window.shardsight?.status?.().started === true, null, {
    timeout: 30000,
  });
  const dump = await stepUntil(page, (d) => d.level !== null, 300);
  assert.equal(dump.level.key, "b0");
  assert.equal((await status(page)).stopped, false);
  assert.deepEqual(new Map(server.served), before, "the offline start still reached the server");
  await context.setOffline(false);
});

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

test("the manifest makes a full-screen portrait app with its icons", async () => {
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    return (await fetch(link.href)).json();
  });
  assert.equal(manifest.name, "Shardsight");
  assert.equal(manifest.display, "fullscreen");
  assert.equal(manifest.orientation, "portrait");
  assert.match(manifest.theme_color, /^#[0-9A-Fa-f]{6}$/);
  const sizes = await page.evaluate(async (icons) => Promise.all(icons.map(async (icon) => {
    const image = new Image();
    image.src = icon.src;
    await image.decode();
    return `${image.naturalWidth}x${image.naturalHeight} ${icon.sizes}`;
  })), manifest.icons);
  assert.deepEqual(sizes, ["192x192 192x192", "512x512 512x512"]);
});

test("after the first visit the game starts without a network", async () => {
  await page.evaluate(() => navigator.serviceWorker.ready);
  // Installed means every file is in its cache.
  const cached = await page.evaluate(async () => {
    const names = await caches.keys();
    const cache = await caches.open(names.find((name) => name.startsWith("shardsight-")));
    return (await cache.keys()).map((request) => new URL(request.url).pathname);
  });
  for (const file of ["/", "/shardsight.wasm", "/shardsight.data", "/shardsight.js", "/page.js"]) {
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

// The page in the player's theme: its background, the browser's bar colour and the loading screen
// take the stored theme before the game has loaded, and a theme chosen in the game at once and on
// the next visit.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import {
  openGame, phone, step, stepUntil, storeBefore, tapButton, useSite,
} from "./harness.mjs";

const site = useSite();
const { themes } = JSON.parse(await readFile(
  fileURLToPath(new URL("../../content/themes.json", import.meta.url)), "utf8"));

// "#RRGGBB" as the browser computes a colour.
const rgb = (hex) => {
  const [r, g, b] = [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16));
  return `rgb(${r}, ${g}, ${b})`;
};

// What the page shows in its own colours.
const look = (page) => page.evaluate(() => ({
  page: getComputedStyle(document.body).backgroundColor,
  bar: document.querySelector('meta[name="theme-color"]').content.toUpperCase(),
  screen: getComputedStyle(document.getElementById("notice")).backgroundColor,
  text: getComputedStyle(document.getElementById("message")).color,
}));

// Opens the page with the game's data held back, so that the loading screen is what shows.
async function loading(context, url) {
  const page = await context.newPage();
  let release;
  const held = new Promise((done) => { release = done; });
  await page.route("**/shardsight.data", async (route) => {
    await held;
    await route.continue();
  });
  await page.goto(url);
  return { page, release };
}

const expectTheme = (seen, theme, what) => assert.deepEqual(seen, {
  page: rgb(theme.backgroundColor), bar: theme.backgroundColor.toUpperCase(),
  screen: rgb(theme.backgroundColor), text: rgb(theme.textColor),
}, `${what}: ${theme.name}`);

test("the page takes the stored theme from its first moment", async () => {
  for (const [index, theme] of themes.entries()) {
    const context = await site.browser.newContext(phone);
    await storeBefore(context, { themeIndex: ["int", index] });
    const { page, release } = await loading(context, site.server.url + "?offline=off");
    expectTheme(await look(page), theme, "loading");
    release();
    await context.close();
  }
});

test("a theme chosen in the game reaches the page at once and on the next visit", async () => {
  const context = await site.browser.newContext(phone);
  const page = await openGame(context, site.server.url,
    "?step=manual&fixed-dt=0.016&seed=1&offline=off");
  await stepUntil(page, (d) => d.screen === "game" && d.level && !d.level.intro, 600);
  await step(page, 5);
  const first = (await look(page)).page;
  await tapButton(page, "Settings");
  await step(page, 30);
  await tapButton(page, "Theme");
  await step(page, 2);
  const now = await look(page);
  assert.notEqual(now.page, first, "the page kept its colour");
  const chosen = themes.find((theme) => rgb(theme.backgroundColor) === now.page);
  assert.ok(chosen, `the page's ${now.page} is no theme's`);
  expectTheme(now, chosen, "chosen in the game");

  // The next visit's loading screen is in it too.
  await page.close();
  const again = await loading(context, site.server.url + "?offline=off");
  expectTheme(await look(again.page), chosen, "the next visit");
  again.release();
  await context.close();
});

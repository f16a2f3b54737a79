// A 20:9 phone, as most sold today (412x915 CSS pixels at 2.625 device pixels each): every level
// button, panel and HUD element lies whole on the screen, read from the state dump's `ui` list.
import assert from "node:assert/strict";
import { test } from "node:test";
import { openGame, state, status, step, stepUntil, useSite, visible } from "./harness.mjs";

const query = "?step=manual&fixed-dt=0.016&seed=1&offline=off";
const tallPhone = {
  viewport: { width: 412, height: 915 },
  deviceScaleFactor: 2.625,
  isMobile: true,
  hasTouch: true,
};
const site = useSite();

// Every entry that shows is whole on the drawable.
function assertOnScreen(ui, width, height, what) {
  assert.ok(ui.length > 0, `${what}: nothing on screen`);
  for (const entry of ui) {
    const [x, y, w, h] = visible(entry);
    if (w <= 0 || h <= 0) continue;
    const where = `${what}: ${entry.kind} ${entry.name} at [${entry.rect.join(", ")}]`;
    assert.ok(x >= -1 && x + w <= width + 1, `${where} runs past a side of ${width}`);
    assert.ok(y >= -1 && y + h <= height + 1, `${where} runs past the top or bottom of ${height}`);
  }
}

const centre = (entry, ratio) => {
  const [x, y, w, h] = visible(entry);
  return { x: (x + w / 2) / ratio, y: (y + h / 2) / ratio };
};

test("a 20:9 phone shows the level, the menu and the panels whole", async () => {
  const context = await site.browser.newContext(tallPhone);
  const page = await openGame(context, site.server.url, query);
  const { width, height } = await status(page);
  // The drawing buffer holds at most two pixels a CSS pixel.
  assert.ok(Math.abs(width - 412 * 2) <= 1 && Math.abs(height - 915 * 2) <= 1,
    `the drawable is ${width}x${height}`);
  const ratio = width / 412;

  let dump = await stepUntil(page, (d) => d.screen === "game" && d.level && !d.level.intro, 600);
  assert.equal(dump.level.key, "b0");
  const hud = dump.ui.filter((e) => ["Back", "Settings", "Timer"].includes(e.name));
  assert.equal(hud.length, 3, "the back and settings buttons and the timer show");
  assertOnScreen(dump.ui, width, height, "the first level");

  await page.keyboard.press("Escape");
  dump = await stepUntil(page, (d) => d.screen === "menu", 300);
  await step(page, 60);
  dump = await state(page);
  const buttons = dump.ui.filter((e) => e.name === "LevelBtn");
  assert.ok(buttons.length >= 4, `only ${buttons.length} level buttons show`);
  assertOnScreen(dump.ui, width, height, "the menu");

  const settings = dump.ui.find((e) => e.name === "Settings" && e.kind === "button");
  await page.touchscreen.tap(centre(settings, ratio).x, centre(settings, ratio).y);
  await step(page, 30);
  dump = await state(page);
  assert.ok(dump.ui.some((e) => e.name === "Theme"), "the settings panel opened");
  assertOnScreen(dump.ui, width, height, "the settings panel");

  // Escape closes the panel on top and asks nothing more; on the menu, it asks whether to quit.
  await page.keyboard.press("Escape");
  await step(page, 30);
  dump = await state(page);
  assert.ok(!dump.ui.some((e) => e.name === "Theme"), "Escape closed the settings panel");
  assert.ok(!dump.ui.some((e) => e.name === "Yes"), "Escape over the settings asked to quit");
  await page.keyboard.press("Escape");
  await step(page, 30);
  dump = await state(page);
  assert.ok(dump.ui.some((e) => e.name === "Yes"), "the quit question opened");
  assertOnScreen(dump.ui, width, height, "the quit question");
  await context.close();
});

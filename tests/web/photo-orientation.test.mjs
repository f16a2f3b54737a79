// A phone's photo in the browser: a JPEG picked through the file chooser, its pixels stored turned
// or mirrored and its EXIF orientation saying how to stand them up, arrives upright and makes an
// upright level, in each of the eight orientations (Firefox's is in firefox.test.mjs).
import assert from "node:assert/strict";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { test } from "node:test";
import {
  errors, menuAtMyPictures, openGame, phone, screenshotDir, shows, step, stepUntil, tapButton, tapEntry, useSite,
} from "./harness.mjs";
import {
  assertUpright, previewPicture, quadrantColours, shownFrom, storedPhoto, upright, watchDecodes,
} from "./photo-orientation.mjs";

const query = "?step=manual&fixed-dt=0.016&seed=1&offline=off";
const site = useSite();

test("a photo picked in Chromium stands up as its EXIF orientation says", async () => {
  const context = await site.browser.newContext(phone);
  await context.addInitScript(watchDecodes);
  const page = await openGame(context, site.server.url, query);
  await menuAtMyPictures(page);
  await mkdir(screenshotDir, { recursive: true });
  for (const [orientation, shown] of Object.entries(shownFrom)) {
    const chooser = page.waitForEvent("filechooser");
    await tapEntry(page, (e) => e.name === "AddPictureBtn", "the + of My pictures");
    const photo = await page.evaluate(storedPhoto, { ...upright, orientation: Number(orientation), shown });
    await (await chooser).setFiles({ name: `photo-${orientation}.jpg`, mimeType: "image/jpeg", buffer: Buffer.from(photo) });
    const dump = await stepUntil(page, (d) => shows(d, "OwnPreview") && previewPicture(d), 600, 1);
    assert.ok(previewPicture(dump), `orientation ${orientation}: no preview`);
    await step(page, 30);  // the panel's opening settles
    const shot = await page.screenshot({ path: join(screenshotDir, `photo-orientation-${orientation}.png`) });
    const png = shot.toString("base64");
    const colours = await page.evaluate(quadrantColours, { png, rect: previewPicture(dump).rect });
    const decoded = await page.evaluate(() => window.decodedFiles.pop());
    assertUpright(orientation, decoded, colours);
    await tapButton(page, "Close", "the preview's close");
    await stepUntil(page, (d) => !shows(d, "OwnPreview"), 60);
  }
  assert.deepEqual(errors(page), []);
  await context.close();
});

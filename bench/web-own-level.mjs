// How long a player's photo takes to become a level in the browser: a 12 MP JPEG picked through
// the game's file chooser until its preview shows (the browser decodes and shrinks it, the game
// finds its faces, chooses its square and makes the level of the middle difficulty), then Hard
// chosen until its level of 800 triangles shows; headless Chromium on a phone.
//
//   node bench/web-own-level.mjs [SITE] [--rounds N]
//
// Times are the page's own clock, so that the test's asking after the game's state costs
// nothing: from the pick until the page's first idle moment after the level is made (the
// browser decodes the file off its main thread, then the game makes the level in one task),
// and the frame that makes the Hard level less a frame that makes nothing. Prints one JSON line
// with the median of each over the rounds. Needs the browser tests' packages (`make test-web`
// installs them).
import { parseArgs } from "node:util";
import {
  launch, menuAtMyPictures, openGame, phone, serve, shows, state, step, tapButton, tapEntry,
  visible,
} from "../tests/web/harness.mjs";

const { values, positionals } = parseArgs({
  allowPositionals: true,
  options: { rounds: { type: "string", default: "3" } },
});
const rounds = Number(values.rounds);
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

// A 4000 × 3000 photo drawn in the page: a lit backdrop, a face-sized disc with a highlight,
// and grain, so that the JPEG is as large as a phone's.
const photo = (page) => page.evaluate(async () => {
  const canvas = new OffscreenCanvas(4000, 3000);
  const context = canvas.getContext("2d");
  const backdrop = context.createLinearGradient(0, 0, 0, 3000);
  backdrop.addColorStop(0, "#c9bfae");
  backdrop.addColorStop(1, "#5d5347");
  context.fillStyle = backdrop;
  context.fillRect(0, 0, 4000, 3000);
  const disc = context.createRadialGradient(1900, 1400, 100, 2080, 1650, 700);
  disc.addColorStop(0, "#f2c3a0");
  disc.addColorStop(1, "#7a4028");
  context.fillStyle = disc;
  context.beginPath();
  context.arc(2080, 1650, 700, 0, 2 * Math.PI);
  context.fill();
  const grain = context.getImageData(0, 0, 4000, 3000);
  for (let i = 0; i < grain.data.length; i += 4) {
    const n = ((i * 2654435761) >>> 24) % 9 - 4;
    grain.data[i] += n, grain.data[i + 1] += n, grain.data[i + 2] += n;
  }
  context.putImageData(grain, 0, 0);
  const blob = await canvas.convertToBlob({ type: "image/jpeg", quality: 0.9 });
  return Array.from(new Uint8Array(await blob.arrayBuffer()));
});

const server = await serve(positionals[0]);
const browser = await launch();
try {
  const context = await browser.newContext(phone);
  const page = await openGame(context, server.url, "?step=manual&fixed-dt=0.016&seed=1&offline=off");
  await menuAtMyPictures(page);
  const jpeg = Buffer.from(await photo(page));
  const previews = [], hards = [];
  const clock = () => page.evaluate(() => performance.now());
  // A frame of the preview, on the page's clock, with a tap in it or without.
  const frameMs = async (tap) => {
    const { ui } = await state(page);
    const [x, y, w, h] = visible(ui.find((e) => e.kind === "button" && e.name === "Difficulty 2"));
    const ratio = await page.evaluate(() => {
      const canvas = document.getElementById("canvas");
      return canvas.width / canvas.getBoundingClientRect().width;
    });
    const box = await page.locator("#canvas").boundingBox();
    if (tap) await page.touchscreen.tap(box.x + (x + w / 2) / ratio, box.y + (y + h / 2) / ratio);
    const before = await clock();
    await step(page, 2);
    return (await clock()) - before;
  };
  for (let round = 0; round < rounds; ++round) {
    const chooser = page.waitForEvent("filechooser");
    await tapEntry(page, (e) => e.name === "AddPictureBtn", "the + of My pictures");
    const picked = await chooser;
    const pickedAt = await clock();
    await picked.setFiles({ name: "photo-12mp.jpg", mimeType: "image/jpeg", buffer: jpeg });
    // The page answers within a few milliseconds while it waits for the decoder; the level is
    // made in the task after which it answers late.
    let madeAt = null;
    for (let last = pickedAt, polls = 0; madeAt === null && polls < 2000; ++polls) {
      const now = await clock();
      if (now - last > 30) {
        // A long task ended: the level, if a frame now shows its preview.
        await step(page, 1);
        if (shows(await state(page), "OwnPreview")) madeAt = now;
      }
      last = await clock();
    }
    if (madeAt === null) throw new Error("the preview of the photo did not open");
    previews.push(madeAt - pickedAt);
    const idle = await frameMs(false);
    hards.push((await frameMs(true)) - idle);
    await tapButton(page, "Close", "the preview's close");
  }
  console.log(JSON.stringify({
    jpeg_bytes: jpeg.length,
    rounds,
    photo_to_preview_ms: median(previews),
    hard_ms: median(hards),
    photo_to_hard_ms: median(previews) + median(hards),
    preview_rounds: previews.map((t) => Math.round(t)),
    hard_rounds: hards.map((t) => Math.round(t)),
  }));
} finally {
  await browser.close();
  await server.close();
}

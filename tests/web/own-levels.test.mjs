// A player's own level in the browser: a picture picked through the file chooser becomes a level
// that is kept in the browser's storage, solved, found again with its stars after a reload, and
// shared as a link that plays in another browser; a damaged link is refused on screen.
import assert from "node:assert/strict";
import { test } from "node:test";
import { mkdir, readFile } from "node:fs/promises";
import { join } from "node:path";
import { execFile } from "node:child_process";
import { promisify } from "node:util";
import {
  errors, menuAtMyPictures, openGame, phone, screenshotDir, shows, state, step, stepUntil,
  tapButton, tapEntry, tapOn, touchDrag, useSite, visible,
} from "./harness.mjs";

const query = "?step=manual&fixed-dt=0.016&seed=1&offline=off";
const run = promisify(execFile);
const site = useSite();

// A picture drawn in the page: a round, many-coloured shape on a transparent ground, larger
// than the game takes, so that the browser scales it down.
function drawnPicture(page) {
  return page.evaluate(async () => {
    const canvas = new OffscreenCanvas(1600, 1200);
    const context = canvas.getContext("2d");
    const colours = ["#FF7A59", "#FFC83D", "#6C3CE0", "#C8407A", "#3DC8A0", "#3D8BFF"];
    colours.forEach((colour, i) => {
      context.fillStyle = colour;
      context.beginPath();
      context.moveTo(800, 600);
      context.arc(800, 600, 560, (i * Math.PI) / 3, ((i + 1) * Math.PI) / 3);
      context.fill();
    });
    const blob = await canvas.convertToBlob({ type: "image/png" });
    return Array.from(new Uint8Array(await blob.arrayBuffer()));
  });
}

// The rotation matrix of the game's Euler angles in degrees (y, then x, then z: Ry · Rx · Rz).
function matrixOf([x, y, z]) {
  const r = Math.PI / 180;
  const [cx, sx, cy, sy, cz, sz] = [
    Math.cos(x * r), Math.sin(x * r), Math.cos(y * r), Math.sin(y * r), Math.cos(z * r), Math.sin(z * r)];
  const rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]];
  const ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]];
  const rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]];
  return times(times(ry, rx), rz);
}
const times = (a, b) => a.map((row, i) => b[0].map((_, j) => row.reduce((s, _, k) => s + a[i][k] * b[k][j], 0)));
const transposed = (m) => m[0].map((_, j) => m.map((row) => row[j]));

// The turn from `now` to the solution as a horizontal, a vertical and a horizontal turn in
// degrees (Ry(a) · Rx(b) · Ry(c)), the last applied first.
function turnToSolution(euler) {
  const m = times(matrixOf([0, 180, 0]), transposed(matrixOf(euler)));
  const b = Math.acos(Math.max(-1, Math.min(1, m[1][1])));
  if (Math.sin(b) < 1e-4) return [Math.atan2(m[0][2], m[0][0]) * 180 / Math.PI, 0, 0];
  return [Math.atan2(m[0][1], m[2][1]), b, Math.atan2(m[1][0], -m[1][2])].map((v) => v * 180 / Math.PI);
}

// Solves the level on screen with a finger: a drag across the whole width turns 170°.
async function solve(page) {
  const box = await page.locator("#canvas").boundingBox();
  const centre = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  let dump = await stepUntil(page, (d) => d.level && !d.level.intro, 600);
  for (let attempt = 0; attempt < 12 && !dump.level.solved; ++attempt) {
    const [a, b, c] = turnToSolution(dump.level.euler);
    for (const [degrees, vertical] of [[c, false], [b, true], [a, false]]) {
      let pixels = (degrees * box.width) / 170;
      while (Math.abs(pixels) > 1) {
        const part = Math.max(-box.width * 0.4, Math.min(box.width * 0.4, pixels));
        pixels -= part;
        // A positive turn about y takes a finger moving left; about x, one moving up.
        const along = vertical ? { x: 0, y: -part } : { x: -part, y: 0 };
        await touchDrag(page, { x: centre.x - along.x / 2, y: centre.y - along.y / 2 },
          { x: centre.x + along.x / 2, y: centre.y + along.y / 2 },
          { moves: Math.max(2, Math.ceil(Math.abs(part) / 4)), hold: 14 });
      }
    }
    dump = await stepUntil(page, (d) => d.level?.solved, 30);
  }
  assert.ok(dump.level?.solved, `the level did not solve; it stands at ${dump.level?.euler}`);
  return stepUntil(page, (d) => shows(d, "MenuButton"), 900);
}

// The button of the first kept level: the item beside the "+" of My pictures.
function firstOwnButton(dump) {
  const plus = dump.ui.find((e) => e.name === "AddPictureBtn");
  if (!plus) return undefined;
  return dump.ui.find((e) => e.name === "LevelBtn" && Math.abs(e.rect[1] - plus.rect[1]) < 4 &&
    e.rect[0] > plus.rect[0]);
}

test("a picked picture becomes a kept level that a reload finds with its stars, and its link plays elsewhere", async () => {
  const context = await site.browser.newContext(phone);
  const page = await openGame(context, site.server.url, query);
  await menuAtMyPictures(page);

  const chooser = page.waitForEvent("filechooser");
  await tapEntry(page, (e) => e.name === "AddPictureBtn", "the + of My pictures");
  const picked = await chooser;
  const picture = Buffer.from(await drawnPicture(page));
  const pickedAt = performance.now();
  await picked.setFiles({ name: "wheel.png", mimeType: "image/png", buffer: picture });
  let dump = await stepUntil(page, (d) => shows(d, "OwnPreview"), 600, 1);
  const previewMs = performance.now() - pickedAt;
  assert.ok(shows(dump, "OwnPreview"), "the preview of the picked picture did not open");
  await mkdir(screenshotDir, { recursive: true });
  await page.screenshot({ path: join(screenshotDir, "own-level-preview.png") });

  const keeping = [];
  const listen = (message) => keeping.push([message.type(), message.text()]);
  page.on("console", listen);
  await tapButton(page, "Keep");
  page.off("console", listen);
  const keptLine = keeping.find(([, text]) => text.startsWith("shardsight: info: own level: kept"));
  assert.equal(keptLine?.[0], "info", `the game's info line reached the console as ${keptLine}`);
  const kept = await page.evaluate(() => JSON.parse(localStorage.getItem("shardsight.own.order")));
  assert.equal(kept?.length, 1, "the kept level is not in the browser's storage");
  const key = kept[0];
  assert.match(key, /^u[0-9a-f]{10}$/);
  const payload = await page.evaluate((k) => localStorage.getItem("shardsight.own." + k), key);
  assert.match(payload, /^[A-Za-z0-9_-]+$/);
  dump = await stepUntil(page, (d) => firstOwnButton(d), 60);
  assert.equal(dump.packs.at(-1).kind, "own");
  assert.equal(dump.statuses[key], 0);

  await tapOn(page, firstOwnButton(dump), "the kept level's button");
  await stepUntil(page, (d) => shows(d, "OwnLevel"), 60);
  await tapButton(page, "Play");
  dump = await stepUntil(page, (d) => d.level?.key === key && !d.level.intro, 600, 1);
  const playableMs = performance.now() - pickedAt;
  // The figures of the closing note: the level is made when its preview shows.
  console.log(`# picked picture to its preview ${previewMs.toFixed(0)} ms; to its level, ` +
    `playable after Keep, Play and the intro, ${playableMs.toFixed(0)} ms (${payload.length} characters of link)`);
  dump = await solve(page);
  const stars = dump.statuses[key];
  assert.ok(stars >= 1 && stars <= 3, `the solved level has ${stars} stars`);

  await page.reload();
  await page.waitForFunction(() => window.shardsight?.status?.().started === true);
  dump = await stepUntil(page, (d) => d.statuses[key] !== undefined, 120);
  assert.equal(dump.statuses[key], stars, "the stars did not survive the reload");

  // Its share link, as a phone's share sheet receives it.
  await page.evaluate(() => {
    window.sharedLinks = [];
    navigator.share = async (data) => { window.sharedLinks.push(data.url); };
  });
  await menuAtMyPictures(page);
  await tapOn(page, firstOwnButton(await state(page)), "the kept level's button");
  await stepUntil(page, (d) => shows(d, "OwnLevel"), 60);
  const said = [];
  page.on("console", (message) => said.push([message.type(), message.text()]));
  await tapButton(page, "Share");
  const shared = await page.evaluate(() => window.sharedLinks);
  assert.deepEqual(shared, [site.server.url + "#level=" + payload]);
  // The link goes to the share sheet alone, never to the console, where the game's lines keep
  // their levels.
  assert.deepEqual(said.filter(([, text]) => text.includes(payload)), []);
  // The share panel shows the link as a code, which a phone's reader reads back.
  dump = await stepUntil(page, (d) => shows(d, "OwnShare"), 60);
  const shot = join(screenshotDir, "own-level-share.png");
  await page.screenshot({ path: shot });
  const { stdout } = await run("zbarimg", ["--quiet", "--raw", "-Sdisable", "-Sqrcode.enable", shot]);
  assert.equal(stdout.trim(), shared[0]);
  const closes = dump.ui.filter((e) => e.kind === "button" && e.name === "Close" && visible(e)[3] > 4);
  await tapOn(page, closes.at(-1), "the share panel's Close");
  await stepUntil(page, (d) => !shows(d, "OwnShare"), 30);
  // Exported, it is a download of its level file.
  const download = page.waitForEvent("download");
  await tapButton(page, "Export");
  const file = await download;
  assert.equal(file.suggestedFilename(), key + ".glb");
  const bytes = await readFile(await file.path());
  assert.equal(bytes.subarray(0, 4).toString(), "glTF");
  assert.deepEqual(errors(page), []);
  await context.close();

  // In another browser, the link plays the level; the address no longer holds it afterwards.
  const elsewhere = await site.browser.newContext(phone);
  const friend = await openGame(elsewhere, site.server.url, query + "#level=" + payload);
  dump = await stepUntil(friend, (d) => d.level?.key === key && !d.level.intro, 600);
  assert.equal(dump.level?.key, key, "the link did not open its level");
  assert.equal(await friend.evaluate(() => window.location.hash), "");
  dump = await solve(friend);
  assert.ok(dump.level.solved);
  // Solved, it is offered for keeping.
  await tapButton(friend, "Keep", "the result's Keep");
  await step(friend, 10);
  assert.deepEqual(await friend.evaluate(() => JSON.parse(localStorage.getItem("shardsight.own.order"))),
    [key]);
  assert.equal(await friend.evaluate((k) => localStorage.getItem("shardsight.own." + k), key), payload);
  assert.deepEqual(errors(friend), []);
  await elsewhere.close();
});

test("a link of the first version opens, as do links passed on in a chat's or a handler's form", async () => {
  const fixture = await readFile(new URL("../fixtures/links/version-1.txt", import.meta.url), "utf8");
  const [key, , link] = fixture.split("\n").find((line) => line && !line.startsWith("#")).split(" ");
  const context = await site.browser.newContext(phone);
  for (const fragment of ["#level=" + link, "#level=" + link + "&utm_source=chat&utm_medium=share",
    "#web%2Bshardsight%3Alevel%3D" + link, "#web+shardsight:level=" + link]) {
    const page = await openGame(context, site.server.url, query + fragment);
    const dump = await stepUntil(page, (d) => d.level?.key === key, 600);
    assert.equal(dump.level?.key, key, `${fragment.slice(0, 40)}: the level did not open`);
    assert.equal(await page.evaluate(() => window.location.hash), "");
    assert.deepEqual(errors(page), []);
    await page.close();
  }
  await context.close();
});

test("a damaged link is refused with the reason on screen, and nothing is kept", async () => {
  const context = await site.browser.newContext(phone);
  const cases = [
    { link: "AAAA", reason: /^This link holds no level\./ },
    { link: "not*base64url", reason: /^This link holds no level\./ },
  ];
  for (const c of cases) {
    const page = await openGame(context, site.server.url, query + "#level=" + c.link);
    const dump = await stepUntil(page, (d) => shows(d, "OwnMessage"), 300);
    const message = dump.ui.find((e) => e.kind === "text" && e.name === "Message" && visible(e)[3] > 4 &&
      e.text !== "");
    assert.ok(message, `${c.link}: no message on screen`);
    assert.match(message.text, c.reason, c.link);
    assert.equal(await page.evaluate(() => localStorage.getItem("shardsight.own.order")), null);
    assert.deepEqual(errors(page), []);
    await page.close();
  }
  await context.close();
});

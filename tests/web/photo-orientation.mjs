// Photos stored as a phone stores them, for the browser tests of pictures picked in each browser:
// JPEGs whose EXIF orientation says how to turn their stored pixels, and what the game must make
// of them (the picture upright at the size it asks for, its level upright in the preview).
import assert from "node:assert/strict";

// The photo upright: quadrants of their own colours (top left, top right, bottom left, bottom
// right), taller than the game takes, so that the browser scales it as well as turning it.
export const upright = { width: 1200, height: 1600, quadrants: [[255, 0, 0], [0, 255, 0], [0, 0, 255], [255, 0, 255]] };
// As the game asks for it: the larger side 1024.
export const arrives = [768, 1024];

// By the EXIF definition of each orientation: the stored quadrant that shows in each upright one.
export const shownFrom = {
  1: [0, 1, 2, 3], 2: [1, 0, 3, 2], 3: [3, 2, 1, 0], 4: [2, 3, 0, 1],
  5: [0, 2, 1, 3], 6: [2, 0, 3, 1], 7: [3, 1, 2, 0], 8: [1, 3, 0, 2],
};

// In the page: the photo's bytes, stored for `orientation` (turned a quarter from 5 on) and
// encoded by the browser, with an APP1 segment of EXIF data (big-endian TIFF) that records only
// the orientation.
export async function storedPhoto({ orientation, width, height, quadrants, shown }) {
  const [w, h] = orientation >= 5 ? [height, width] : [width, height];
  const canvas = new OffscreenCanvas(w, h);
  const context = canvas.getContext("2d");
  shown.forEach((stored, at) => {
    context.fillStyle = `rgb(${quadrants[at].join(",")})`;
    context.fillRect((stored % 2) * w / 2, Math.floor(stored / 2) * h / 2, w / 2, h / 2);
  });
  const jpeg = new Uint8Array(await (await canvas.convertToBlob({ type: "image/jpeg", quality: 0.95 })).arrayBuffer());
  const exif = [0x45, 0x78, 0x69, 0x66, 0, 0, 0x4d, 0x4d, 0, 42, 0, 0, 0, 8,
    0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, orientation, 0, 0, 0, 0, 0, 0];
  const segment = [0xff, 0xe1, (exif.length + 2) >> 8, (exif.length + 2) & 0xff, ...exif];
  return [...jpeg.subarray(0, 2), ...segment, ...jpeg.subarray(2)];
}

// A page script, run before the game's: the size of every picture the browser decodes from a
// file, as the game receives it, in `window.decodedFiles`.
export function watchDecodes() {
  window.decodedFiles = [];
  const decode = window.createImageBitmap.bind(window);
  window.createImageBitmap = async (source, ...rest) => {
    const bitmap = await decode(source, ...rest);
    if (source instanceof File) window.decodedFiles.push([bitmap.width, bitmap.height]);
    return bitmap;
  };
}

// The preview's picture of the made level: an image named by the level's key.
export const previewPicture = (dump) => dump.ui.find((e) => e.kind === "image" && /^u[0-9a-f]{10}$/.test(e.name));

// In the page: the colours of a screenshot (base64 PNG) at the middle of each quadrant of `rect`
// (drawable pixels, as the screenshot's).
export async function quadrantColours({ png, rect: [x, y, w, h] }) {
  const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
  const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
  const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext("2d");
  context.drawImage(bitmap, 0, 0);
  return [[1, 1], [3, 1], [1, 3], [3, 3]].map(([i, j]) =>
    Array.from(context.getImageData(Math.round(x + w * i / 4), Math.round(y + h * j / 4), 1, 1).data.slice(0, 3)));
}

// That the picked photo of `orientation` reached the game upright and made an upright level.
export function assertUpright(orientation, decoded, colours) {
  assert.deepEqual(decoded, arrives, `orientation ${orientation}: the picture arrived ${decoded}`);
  colours.forEach((colour, at) => {
    const want = upright.quadrants[at];
    assert.ok(colour.every((c, k) => Math.abs(c - want[k]) <= 40),
      `orientation ${orientation}: quadrant ${at} of the level shows ${colour}, not ${want}`);
  });
}

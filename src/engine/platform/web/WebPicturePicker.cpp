// The page's file chooser and the browser's decoding of the picked picture.
#include "engine/platform/web/WebPicturePicker.hpp"

#include "engine/Log.hpp"
#include "engine/platform/Services.hpp"
#include "maker/Photo.hpp"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <span>
#include <string>

namespace shardsight::engine {
namespace {

// The chooser is made once; a pick is decoded at most `side` pixels on its larger side, standing
// up as its EXIF orientation says, read as
// straight-alpha RGBA and copied into the game's memory, where shardsight_picture_arrived takes
// it (and frees it). A file that does not decode goes to shardsight_picture_refused, and so does
// a chooser closed without a pick, with no reason.
// clang-format off
EM_JS(void, web_open_picture_chooser, (int side), {
  const hand = (name, reason) => {
    const text = (value) => {
      const size = lengthBytesUTF8(value) + 1;
      const out = _malloc(size);
      stringToUTF8(value, out, size);
      return out;
    };
    const namePointer = text(name);
    const reasonPointer = text(reason);
    _shardsight_picture_refused(namePointer, reasonPointer);
    _free(namePointer);
    _free(reasonPointer);
  };
  // The natural size from the file's header: the browser decodes an <img> only when drawn.
  const naturalSize = (file) => new Promise((resolve, reject) => {
    const url = URL.createObjectURL(file);
    const image = new Image();
    image.onload = () => {
      URL.revokeObjectURL(url);
      resolve([image.naturalWidth, image.naturalHeight]);
    };
    image.onerror = () => {
      URL.revokeObjectURL(url);
      reject(new Error("the file does not decode"));
    };
    image.src = url;
  });
  const decode = async (file) => {
    const [width, height] = await naturalSize(file);
    if (!width || !height) throw new Error("the picture has no size");
    const scale = Math.min(1, side / Math.max(width, height));
    const w = Math.max(1, Math.round(width * scale));
    const h = Math.max(1, Math.round(height * scale));
    // Upright as the photo's EXIF orientation says, as the <img> measured it: the default of
    // older browsers was the stored pixels.
    const bitmap = await createImageBitmap(file, {resizeWidth : w, resizeHeight : h,
                                                  resizeQuality : "high",
                                                  imageOrientation : "from-image"});
    const canvas = typeof OffscreenCanvas !== "undefined" ? new OffscreenCanvas(w, h)
                                                          : Object.assign(document.createElement("canvas"), {width : w, height : h});
    const context = canvas.getContext("2d");
    context.drawImage(bitmap, 0, 0);
    bitmap.close();
    return {w, h, rgba : context.getImageData(0, 0, w, h).data};
  };
  const picked = async (file) => {
    const name = file.name;
    let picture;
    try {
      picture = await decode(file);
    } catch (e) {
      // Browsers word their decoding failures each its own way; the player gets one sentence.
      console.warn("shardsight: warning: picture: " + name + ": " + (e && e.message || e));
      hand(name, "not a picture this browser can read");
      return;
    }
    const pixels = _malloc(picture.rgba.length);
    HEAPU8.set(picture.rgba, pixels);
    const size = lengthBytesUTF8(name) + 1;
    const namePointer = _malloc(size);
    stringToUTF8(name, namePointer, size);
    _shardsight_picture_arrived(pixels, picture.w, picture.h, namePointer);
    _free(namePointer);
  };
  let chooser = Module.shardsightChooser;
  if (!chooser) {
    chooser = document.createElement("input");
    chooser.type = "file";
    chooser.accept = "image/*";
    chooser.hidden = true;
    chooser.addEventListener("change", () => {
      const file = chooser.files && chooser.files[0];
      chooser.value = "";
      if (file) picked(file);
    });
    // Closed without a pick: an arrival with neither picture nor reason.
    chooser.addEventListener("cancel", () => hand("", ""));
    document.body.appendChild(chooser);
    Module.shardsightChooser = chooser;
  }
  const activation = navigator.userActivation;
  if (!activation || activation.isActive) {
    chooser.click();
    return;
  }
  // The tap that asked has expired: the player's next tap on the page opens the chooser.
  if (Module.shardsightChooserWaits) return;
  Module.shardsightChooserWaits = true;
  window.addEventListener("pointerup", () => {
    Module.shardsightChooserWaits = false;
    chooser.click();
  }, {once : true, capture : true});
});
// clang-format on

// Called from the page's events, between frames: nothing may escape into the page's script, as
// the engine keeps a failing step to one line.
void deliver(PictureArrival arrival) {
  try {
    services().deliver_picture(std::move(arrival));
  } catch (const std::exception& e) {
    log_error("picture", std::string{"taking in the picked picture failed: "} + e.what());
  }
}

}  // namespace

void ask_for_picture_in_browser() {
  web_open_picture_chooser(kMaxPictureSide);
}

}  // namespace shardsight::engine

using shardsight::engine::PictureArrival;

// Called by the page between frames; takes the malloc'd pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void shardsight_picture_arrived(std::uint8_t* rgba, int width,
                                                                int height, const char* name) {
  PictureArrival arrival;
  arrival.name = name;
  try {
    const std::span<const std::uint8_t> pixels{rgba, static_cast<std::size_t>(width) * height * 4};
    arrival.picture = shardsight::maker::image_from_rgba8(width, height, pixels);
  } catch (const std::exception& e) {
    arrival.error = e.what();
  }
  std::free(rgba);
  shardsight::engine::deliver(std::move(arrival));
}

extern "C" EMSCRIPTEN_KEEPALIVE void shardsight_picture_refused(const char* name,
                                                                const char* reason) {
  PictureArrival arrival;
  arrival.name = name;
  arrival.error = reason;
  shardsight::engine::deliver(std::move(arrival));
}

// The page around the game: loading progress, what the page shows when the game cannot start
// or has quit, the service worker that keeps the game for offline play, and window.shardsight,
// the hooks through which tests step frames and read the game's state.
"use strict";

(() => {
  const notice = document.getElementById("notice");
  const message = document.getElementById("message");
  const bar = document.querySelector("#progress div");
  const parameters = new URLSearchParams(window.location.search);

  const show = (text, progress) => {
    notice.hidden = false;
    message.textContent = text;
    bar.parentElement.hidden = progress === undefined;
    if (progress !== undefined) bar.style.width = Math.round(progress * 100) + "%";
  };

  let started;
  const startedPromise = new Promise((resolve, reject) => {
    started = {resolve, reject};
  });

  window.Module = {
    canvas: document.getElementById("canvas"),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // Emscripten reports the data package's download as "Downloading data... (12/34)".
    setStatus: (text) => {
      const numbers = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (numbers) show("Loading…", Number(numbers[1]) / Math.max(Number(numbers[2]), 1));
    },
    onAbort: (what) => {
      show("Shardsight stopped: " + what);
      started.reject(new Error(String(what)));
    },
  };

  window.addEventListener("shardsight-started", () => {
    notice.hidden = true;
    started.resolve();
  });
  window.addEventListener("shardsight-failed", (event) => {
    show("Shardsight cannot start here: " + event.detail);
    started.reject(new Error(event.detail));
  });
  // A quit ends the game's frames. An installed app closes its window; a tab offers a new game,
  // except after a play bot's run, whose last picture is what its tester looks at.
  window.addEventListener("shardsight-quit", () => {
    if (parameters.has("autoplay") || parameters.has("frames")) return;
    if (window.matchMedia("(display-mode: fullscreen), (display-mode: standalone)").matches) {
      window.close();
    }
    show("Tap to play again");
    notice.addEventListener("pointerup", () => window.location.reload(), {once: true});
  });

  // The game's hooks answer once its WebAssembly runs; before that there is no game to ask.
  let running = false;
  window.Module.onRuntimeInitialized = () => {
    running = true;
  };
  const text = (pointer) => window.Module.UTF8ToString(pointer);
  window.shardsight = {
    // Resolves once the scene is built and its frames have begun.
    started: startedPromise,
    // Runs frames now; with ?step=manual nothing else runs them.
    step: (frames) => (running ? window.Module._shardsight_step(frames) : 0),
    state: () => {
      const dump = running ? text(window.Module._shardsight_state()) : "";
      return dump ? JSON.parse(dump) : null;
    },
    status: () => (running ? JSON.parse(text(window.Module._shardsight_status()))
                           : {started: false}),
  };

  if ("serviceWorker" in navigator && parameters.get("offline") !== "off") {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("sw.js").catch((error) =>
        console.warn("shardsight: warning: offline play is not available (" + error + ")"));
    });
  }
  // Ask the browser to keep the saved progress when it runs short of space.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
})();

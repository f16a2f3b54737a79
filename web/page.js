// The page around the game: it downloads the game's files once, shows the loading progress and
// what the page says when the game cannot start or has quit (in the player's language), hands
// the files to the service worker that keeps them for offline play, asks for lasting storage once
// the player has solved a level, and offers window.shardsight, the hooks through which tests step
// frames and read the game's state.
"use strict";

(() => {
  const notice = document.getElementById("notice");
  const message = document.getElementById("message");
  const bar = document.querySelector("#progress div");
  const parameters = new URLSearchParams(window.location.search);

  // The page's own sentences, before the game and its string table have loaded.
  const texts = {
    en: ["Loading…", "Tap to play again", "Shardsight cannot start here: ",
      "this browser offers no WebGL 2", "Shardsight stopped: "],
    sk: ["Načítava sa…", "Ťukni a hraj znova", "Shardsight sa tu nedá spustiť: ",
      "tento prehliadač nemá WebGL 2", "Shardsight sa zastavil: "],
    es: ["Cargando…", "Toca para volver a jugar", "Shardsight no puede iniciarse aquí: ",
      "este navegador no ofrece WebGL 2", "Shardsight se ha detenido: "],
    pt: ["Carregando…", "Toque para jogar de novo", "O Shardsight não pode iniciar aqui: ",
      "este navegador não oferece WebGL 2", "O Shardsight parou: "],
    it: ["Caricamento…", "Tocca per giocare ancora", "Shardsight non può avviarsi qui: ",
      "questo browser non offre WebGL 2", "Shardsight si è fermato: "],
    de: ["Wird geladen…", "Tippe, um noch einmal zu spielen", "Shardsight kann hier nicht starten: ",
      "dieser Browser bietet kein WebGL 2", "Shardsight wurde beendet: "],
    fr: ["Chargement…", "Touchez pour rejouer", "Shardsight ne peut pas démarrer ici : ",
      "ce navigateur n’offre pas WebGL 2", "Shardsight s’est arrêté : "],
    ru: ["Загрузка…", "Коснитесь, чтобы сыграть снова", "Shardsight не может запуститься здесь: ",
      "этот браузер не поддерживает WebGL 2", "Shardsight остановлен: "],
    "zh-Hant": ["載入中…", "輕觸以再玩一次", "Shardsight 無法在此啟動：", "此瀏覽器不支援 WebGL 2",
      "Shardsight 已停止："],
    "zh-Hans": ["加载中…", "轻触以再玩一次", "Shardsight 无法在此启动：", "此浏览器不支持 WebGL 2",
      "Shardsight 已停止："],
  };
  const byName = {English: "en", Slovak: "sk", Spanish: "es", Portuguese: "pt", Italian: "it",
    German: "de", French: "fr", Russian: "ru", ChineseTraditional: "zh-Hant",
    ChineseSimplified: "zh-Hans", Chinese: "zh-Hans"};
  // The game's own choice: the lang parameter (an English name), else the browser's language.
  const language = (() => {
    if (byName[parameters.get("lang")]) return byName[parameters.get("lang")];
    const tag = ((navigator.languages && navigator.languages[0]) || navigator.language || "en")
      .toLowerCase();
    if (tag.startsWith("zh")) return /hant|-tw|-hk|-mo/.test(tag) ? "zh-Hant" : "zh-Hans";
    return texts[tag.split("-")[0]] ? tag.split("-")[0] : "en";
  })();
  const [loading, again, cannotStart, noWebGl, stopped] = texts[language];
  document.documentElement.lang = language;
  // Failures the game names by a reason the page can say in the player's language.
  const reasons = {"no-webgl2": noWebGl};

  const show = (text, progress) => {
    notice.hidden = false;
    message.textContent = text;
    bar.parentElement.hidden = progress === undefined;
    if (progress !== undefined) bar.style.width = Math.round(progress * 100) + "%";
  };
  show(loading, 0);

  let started;
  const startedPromise = new Promise((resolve, reject) => {
    started = {resolve, reject};
  });
  // A page that cannot start says so on the page; nothing is left unhandled.
  startedPromise.catch(() => {});
  const fail = (text) => {
    show(cannotStart + text);
    started.reject(new Error(text));
  };

  window.addEventListener("shardsight-started", () => {
    notice.hidden = true;
    started.resolve();
  });
  window.addEventListener("shardsight-failed", (event) => fail(reasons[event.detail] ?? event.detail));
  // A quit ends the game's frames. An installed app closes its window; a tab offers a new game,
  // except after a play bot's run, whose last picture is what its tester looks at.
  window.addEventListener("shardsight-quit", () => {
    if (parameters.has("autoplay") || parameters.has("frames")) return;
    if (window.matchMedia("(display-mode: fullscreen), (display-mode: standalone)").matches) {
      window.close();
    }
    show(again);
    notice.addEventListener("pointerup", () => window.location.reload(), {once: true});
  });

  // Lasting storage keeps the saved progress when the browser runs short of space. Some
  // browsers ask the player for it, so the page asks only once the player has solved a level.
  let persistenceAsked = false;
  window.addEventListener("shardsight-event", (event) => {
    if (persistenceAsked || event.detail.name !== "Complete") return;
    persistenceAsked = true;
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persisted()
      .then((already) => already || navigator.storage.persist())
      .catch(() => {});
  });

  // The files are fetched here, once each. Where the service worker keeps the game, a copy of each
  // waits in a cache of its own for the worker, which checks every file against the build's
  // digests before it keeps any of them.
  const offline = "serviceWorker" in navigator && "caches" in window &&
    parameters.get("offline") !== "off";
  const handOver = offline && !navigator.serviceWorker.controller;
  const copies = [];
  async function download(file, onProgress) {
    const response = await fetch(file);
    if (!response.ok) throw new Error(file + ": " + response.status + " " + response.statusText);
    if (handOver) {
      const copy = response.clone();
      copies.push(caches.open("shardsight-pending").then((cache) => cache.put(file, copy)));
    }
    const total = Number(response.headers.get("Content-Length")) || 0;
    if (!onProgress || !total || !response.body) return response.arrayBuffer();
    const reader = response.body.getReader();
    const bytes = new Uint8Array(total);
    let received = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      if (received + value.length > bytes.length) throw new Error(file + ": longer than said");
      bytes.set(value, received);
      received += value.length;
      onProgress(received / total);
    }
    return bytes.buffer.slice(0, received);
  }

  const data = download("shardsight.data", (part) => show(loading, part));
  const wasm = download("shardsight.wasm");
  const script = download("shardsight.js");

  window.Module = {
    canvas: document.getElementById("canvas"),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => {
      show(stopped + what);
      started.reject(new Error(String(what)));
    },
    instantiateWasm: (imports, receive) => {
      wasm.then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((made) => receive(made.instance, made.module))
        .catch((error) => fail(String(error)));
      return {};
    },
  };
  Promise.all([data, script]).then(([package_, code]) => {
    window.Module.getPreloadedPackage = () => package_;
    const element = document.createElement("script");
    element.textContent = new TextDecoder().decode(code);
    document.body.appendChild(element);
  }).catch((error) => fail(String(error.message || error)));

  // The game's hooks answer once its WebAssembly runs; before that there is no game to ask.
  let running = false;
  window.Module.onRuntimeInitialized = () => {
    running = true;
  };
  const text = (pointer) => window.Module.UTF8ToString(pointer);
  // "off", "pending" (the worker is not yet keeping the game), "kept" or "failed".
  let offlineState = offline ? "pending" : "off";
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
    offline: () => offlineState,
  };

  // The worker starts once the game runs and its copies are in place, so that it finds them.
  if (offline) {
    startedPromise
      .then(() => Promise.all(copies))
      .then(() => navigator.serviceWorker.register("sw.js"))
      .then((registration) => new Promise((kept, failed) => {
        // A worker that cannot keep every file of this version gives up and keeps none.
        registration.installing?.addEventListener("statechange", (event) => {
          if (event.target.state === "redundant") failed(new Error("the files did not check out"));
        });
        navigator.serviceWorker.ready.then(kept);
      }))
      .then(() => {
        offlineState = "kept";
      })
      .catch((error) => {
        offlineState = "failed";
        console.warn("shardsight: warning: offline play is not available (" + error + ")");
      });
  }
})();

// The page's loader, a worker: it fetches the game's files once each, reads them as they arrive
// whatever the server says of their length, compiles the WebAssembly while it comes, and hands
// each file to the page whole. All of that (the streams, their copies, the garbage they leave)
// stays off the page's thread, which a phone needs for its first picture and its first frames.
//
// The page posts {sizes, handOver}: the bytes of each file as this build made them, and whether
// a copy of each is to wait in a cache of its own for the service worker. The loader answers
// {received} as the bytes come (at whole percents of them all), {file, module} for the
// WebAssembly, {file, bytes} for the others, {copied: true} once every copy is in place (else
// {copied: false, reason}), and {error} for a file it cannot fetch.
"use strict";

const ask = (file, handOver, copies) => fetch(file).then((response) => {
  if (!response.ok) throw new Error(file + ": " + response.status + " " + response.statusText);
  if (handOver) {
    const copy = response.clone();
    copies.push(caches.open("shardsight-pending").then((cache) => cache.put(file, copy)));
  }
  return response;
});

self.addEventListener("message", ({data: {sizes, handOver}}) => {
  const total = Object.values(sizes).reduce((sum, size) => sum + size, 0);
  let received = 0;
  let told = 0;
  const counted = (bytes) => {
    received += bytes;
    const percent = Math.floor(Math.min(received / total, 1) * 100);
    if (percent === told) return;
    told = percent;
    self.postMessage({received: Math.min(received, total)});
  };
  // The body as it arrives, each part counted.
  const counting = (response) => {
    if (!response.body) {
      return response.arrayBuffer().then((whole) => {
        counted(whole.byteLength);
        return new Response(whole).body;
      });
    }
    return Promise.resolve(response.body.pipeThrough(new TransformStream({
      transform(chunk, controller) {
        counted(chunk.byteLength);
        controller.enqueue(chunk);
      },
    })));
  };
  // The whole body, each part copied as it comes into room for the bytes this build's file has,
  // so that nothing is left to join at the end. A file of another length (another build on the
  // server, which the service worker then refuses) is read whole all the same.
  const whole = async (stream, file) => {
    let bytes = new Uint8Array(sizes[file]);
    let length = 0;
    const reader = stream.getReader();
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      if (length + value.length > bytes.length) {
        const larger = new Uint8Array(Math.max(bytes.length * 2, length + value.length));
        larger.set(bytes.subarray(0, length));
        bytes = larger;
      }
      bytes.set(value, length);
      length += value.length;
    }
    return length === bytes.length ? bytes.buffer : bytes.buffer.slice(0, length);
  };

  const copies = [];
  const failed = (error) => self.postMessage({error: String(error.message || error)});
  const wasm = "shardsight.wasm";
  const asked = Object.fromEntries(Object.keys(sizes).map((file) =>
    [file, ask(file, handOver, copies)]));
  asked[wasm].then(counting).then((body) => {
    const response = new Response(body, {headers: {"Content-Type": "application/wasm"}});
    return WebAssembly.compileStreaming
      ? WebAssembly.compileStreaming(response)
      : response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
  }).then((module) => self.postMessage({file: wasm, module})).catch(failed);
  for (const file of Object.keys(sizes).filter((name) => name !== wasm)) {
    asked[file].then(counting)
      .then((stream) => whole(stream, file))
      .then((bytes) => self.postMessage({file, bytes}, [bytes]))
      .catch(failed);
  }
  // A copy that cannot be kept costs the offline play, not the game.
  Promise.all(Object.values(asked)).then(() => Promise.all(copies)).then(
    () => self.postMessage({copied: true}),
    (error) => self.postMessage({copied: false, reason: String(error.message || error)}));
});

// The unit tests of the browser's replacements (case mapping, XML reading, saves in
// localStorage, own levels, WAV reading), built to WebAssembly, run in the page they were made for.
import assert from "node:assert/strict";
import { resolve } from "node:path";
import { test } from "node:test";
import { launch, serve, siteDir } from "./harness.mjs";

test("the web build's unit tests pass in the browser", async (t) => {
  const server = await serve(resolve(siteDir, "../unit"));
  const browser = await launch();
  try {
    const page = await browser.newPage();
    const lines = [];
    page.on("console", (message) => lines.push(message.text()));
    page.on("pageerror", (error) => lines.push("page error: " + error.message));
    await page.goto(server.url);
    // GoogleTest's last line names the tests that passed; failures follow it.
    const deadline = Date.now() + 60000;
    while (!lines.some((line) => line.startsWith("[==========]") && line.includes("ran"))) {
      assert.ok(Date.now() < deadline, "the unit tests did not finish:\n" + lines.join("\n"));
      await new Promise((done) => setTimeout(done, 100));
    }
    await new Promise((done) => setTimeout(done, 200));  // the summary's last lines
    const failed = lines.filter((line) => line.startsWith("[  FAILED  ]") || line.startsWith("page error"));
    for (const line of lines.filter((l) => l.startsWith("[==========]") || l.startsWith("[  PASSED  ]"))) {
      t.diagnostic(line);
    }
    assert.deepEqual(failed, [], lines.join("\n"));
    assert.ok(lines.some((line) => line.startsWith("[  PASSED  ]")), lines.join("\n"));
  } finally {
    await browser.close();
    await server.close();
  }
});

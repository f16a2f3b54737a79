import puppeteer from "puppeteer-core";
import { serve } from "./harness.mjs";
const server = await serve(undefined, { gzip: true });
const browser = await puppeteer.launch({ browser: "firefox", executablePath: "/usr/bin/firefox-esr", headless: false, protocol: "webDriverBiDi" });
const page = await browser.newPage();
await page.goto(server.url + "?step=manual&offline=off");
try { await page.waitForFunction(() => window.shardsight?.status?.().started === true, { timeout: 20000 }); console.log("started"); }
catch { console.log("NOT started:", await page.$eval("#message", (e) => e.textContent)); }
await browser.close(); await server.close();

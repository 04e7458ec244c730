#!/usr/bin/env node
// The page's first game frame on a phone's mobile network, in headless Chromium: slow 4G
// (1.6 Mbit/s down, 750 kbit/s up, 150 ms latency) and a 4× CPU slow-down, a cold profile each
// start, the files served as scripts/serve-web serves them (precompressed). Prints, per start,
// the first game frame (page clock from the navigation), the bytes on the wire before it, and a
// waterfall of the requests.
// Usage: bench/web_first_frame.cjs [build/web/bin] [--starts N] [--plain] (--plain: no
// precompressed copies, as a server without Content-Encoding would send them)
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");
const { createPageServer } = require("../scripts/serve-web");

const args = process.argv.slice(2);
const folder = path.resolve(args.find((a, i) => !a.startsWith("--") && args[i - 1] !== "--starts") || "build/web/bin");
const starts = args.includes("--starts") ? Number(args[args.indexOf("--starts") + 1]) : 3;
const plain = args.includes("--plain");

async function start(base) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "huntfield-bench-"));
  const launchArgs = ["--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--window-size=540,960"];
  if (process.getuid && process.getuid() === 0) launchArgs.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args: launchArgs, userDataDir: profile });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const client = await page.createCDPSession();
    await client.send("Network.enable");
    await client.send("Network.emulateNetworkConditions",
                      { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 });
    await client.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    const requests = new Map();
    client.on("Network.requestWillBeSent", (event) => {
      requests.set(event.requestId, { url: event.request.url, start: event.timestamp });
    });
    client.on("Network.loadingFinished", (event) => {
      const request = requests.get(event.requestId);
      if (request) Object.assign(request, { end: event.timestamp, bytes: event.encodedDataLength });
    });
    let firstFrameAt = null;
    const firstFrame = new Promise((resolve) => page.on("console", (message) => {
      if (/^first game frame at/.test(message.text()) && firstFrameAt === null) {
        firstFrameAt = Date.now();
        resolve();
      }
    }));
    const navigationStart = Date.now();
    await page.goto(base, { waitUntil: "domcontentloaded" });
    await Promise.race([firstFrame, new Promise((_, reject) => setTimeout(() => reject(new Error("no first frame in 180 s")), 180000))]);
    const pageClock = await page.evaluate(() => performance.now());
    const list = [...requests.values()];
    const origin = Math.min(...list.map((r) => r.start));
    const frameSeconds = (firstFrameAt - navigationStart) / 1000;
    const before = list.filter((r) => r.end !== undefined && r.end - origin <= frameSeconds);
    return { frameSeconds, pageClock, bytes: before.reduce((sum, r) => sum + r.bytes, 0),
             waterfall: list.map((r) => `${path.basename(new URL(r.url).pathname)}: ${((r.start - origin)).toFixed(2)}–${r.end ? (r.end - origin).toFixed(2) : "…"} s, ${r.bytes || 0} bytes`) };
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
  }
}

(async () => {
  let served = folder;
  if (plain) {
    served = fs.mkdtempSync(path.join(os.tmpdir(), "huntfield-plain-"));
    for (const name of fs.readdirSync(folder)) if (!/\.(gz|br)$/.test(name)) fs.copyFileSync(path.join(folder, name), path.join(served, name));
  }
  const server = createPageServer(served);
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  // The first-frame line is an info line.
  const base = `http://127.0.0.1:${server.address().port}/huntfield.html?args=--verbose`;
  try {
    for (let i = 0; i < starts; ++i) {
      const result = await start(base);
      console.log(`start ${i + 1}: first game frame after ${result.frameSeconds.toFixed(2)} s, ${(result.bytes / 1e6).toFixed(3)} MB on the wire before it`);
      for (const line of result.waterfall) console.log(`  ${line}`);
    }
  } finally {
    server.closeAllConnections();
    server.close();
    if (plain) fs.rmSync(served, { recursive: true, force: true });
  }
})();

#!/usr/bin/env node
// Frame rate of the browser build on a phone-sized screen, with every area open: serves
// build/web/bin from 127.0.0.1, opens the page in headless Chromium on software GL (SwiftShader)
// at the given size and pixel ratio, lets the bot play for a while and prints, second by second,
// the frames the page drew and the 3D scene's pixels a point, then the program's own --stats.
// Usage (NODE_PATH must reach puppeteer-core, as scripts/test sets it):
//   bench/web_frame_rate.cjs [--width 390] [--height 844] [--ratio 3] [--seconds 30]
//                            [--render-scale auto|N] [build/web/bin]
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const puppeteer = require("puppeteer-core");
const { createPageServer } = require("../scripts/serve-web");

const root = path.resolve(__dirname, "..");
const args = process.argv.slice(2);
const option = (name, fallback) => (args.includes(name) ? args[args.indexOf(name) + 1] : fallback);
const width = Number(option("--width", 390));
const height = Number(option("--height", 844));
const ratio = Number(option("--ratio", 3));
const seconds = Number(option("--seconds", 30));
const renderScale = option("--render-scale", "auto");
const pageFolder = path.resolve(args.find((a, i) => !a.startsWith("--") && !(args[i - 1] || "").startsWith("--")) ||
                                path.join(root, "build", "web", "bin"));
const AREAS = ["Main", "Chicken", "Goat", "Fox", "Wolf", "Deer", "Bunny", "Boar", "Armory", "Fox_2"];

function serve(folder) {
  const server = createPageServer(folder);
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// A store with every area bought, written as the game writes one (tests/e2e's helper).
function everyAreaStore(folder) {
  const file = path.join(folder, "prefs.sqlite3");
  const script = `import sys; sys.path.insert(0, ${JSON.stringify(path.join(root, "tests", "e2e"))})
from e2e_support import write_store, INT
write_store(${JSON.stringify(file)}, {a: (INT, 1) for a in ${JSON.stringify(AREAS)}})`;
  execFileSync("python3", ["-c", script]);
  return fs.readFileSync(file);
}

// Counts the page's frames and notes when the program changes the scene's density.
function instrument() {
  window.huntfieldFrames = 0;
  const tick = () => { ++window.huntfieldFrames; requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
}

async function waitForExit(page) {
  await page.waitForFunction(() => window.huntfieldExitCode !== undefined, { timeout: 180000, polling: 200 });
  return page.evaluate(() => window.huntfieldExitCode);
}

async function main() {
  const server = await serve(pageFolder);
  const base = `http://127.0.0.1:${server.address().port}/huntfield.html`;
  const launchArgs = ["--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required",
                      `--window-size=${width},${height}`];
  if (process.getuid && process.getuid() === 0) launchArgs.push("--no-sandbox");
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "huntfield-frame-rate-"));
  const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args: launchArgs,
                                           userDataDir: profile });
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(instrument);
    await page.setViewport({ width, height, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
    const lines = [];
    page.on("console", (message) => lines.push({ at: Date.now(), text: message.text() }));

    // A first short run makes the save folder; the store with every area open then replaces its
    // store and reaches IndexedDB before the measured run.
    await page.goto(`${base}?args=--frames 3`, { waitUntil: "load" });
    await waitForExit(page);
    const store = everyAreaStore(profile);
    await page.evaluate(async (bytes) => {
      const folder = "/data/huntfield";
      for (const name of Module.FS.readdir(folder))
        if (name.startsWith("prefs.sqlite3")) Module.FS.unlink(`${folder}/${name}`);
      Module.FS.writeFile(`${folder}/prefs.sqlite3`, new Uint8Array(bytes));
      await new Promise((resolve, reject) => Module.FS.syncfs(false, (error) => (error ? reject(error) : resolve())));
    }, [...store]);

    lines.length = 0;
    await page.goto(`${base}?args=--verbose --autoplay --mute --stats --render-scale ${renderScale}`, { waitUntil: "load" });
    for (const until = Date.now() + 90000; !lines.some((l) => /^first game frame at/.test(l.text));) {
      if (Date.now() > until) throw new Error("no game frame within 90 s");
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    const start = Date.now();
    let density = renderScale === "auto" ? ratio : Number(renderScale);
    console.log(`${width} x ${height} @${ratio}, --render-scale ${renderScale}`);
    console.log("second  frames  density");
    let before = await page.evaluate(() => window.huntfieldFrames);
    let seen = 0;
    const counts = [];
    for (let second = 1; second <= seconds; ++second) {
      await new Promise((resolve) => setTimeout(resolve, start + second * 1000 - Date.now()));
      const frames = await page.evaluate(() => window.huntfieldFrames);
      for (; seen < lines.length; ++seen) {
        const change = /the scene now draws at ([0-9.]+) pixels a point/.exec(lines[seen].text);
        if (change) density = Number(change[1]);
      }
      counts.push(frames - before);
      console.log(`${String(second).padStart(6)}  ${String(frames - before).padStart(6)}  ${density.toFixed(2)}`);
      before = frames;
    }
    await page.evaluate(() => Module._huntfield_request_stop());
    await waitForExit(page);
    const last = counts.slice(-10).sort((a, b) => a - b);
    console.log(`frames a second over the last 10 s: median ${last[5]}, ${last[0]}..${last[last.length - 1]}`);
    for (const { text } of lines)
      if (/^(frames|frame time|render scale|draw calls|first game frame)/.test(text)) console.log(text);
  } finally {
    await browser.close();
    server.closeAllConnections();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exitCode = 1;
});

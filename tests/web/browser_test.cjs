#!/usr/bin/env node
// End-to-end test of the browser build: serves build/web/bin from 127.0.0.1, opens the page in
// headless Chromium (driven by puppeteer-core) on a phone-sized touch screen and checks that
//  - the game reaches its first frame and the screenshot shows the game (grass, HUD colours),
//  - a touch drag on the floating joystick walks the hunter to the butcher, who buys the meat,
//  - the money is still there after a reload (the save folder lives in IndexedDB),
//  - the console shows no error.
// Usage: tests/web/browser_test.cjs [build/web/bin] [--screenshot FILE]
// Prints the timings it saw and "N passed, N failed"; exits non-zero on a failure.
"use strict";
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const puppeteer = require("puppeteer-core");

const root = path.resolve(__dirname, "..", "..");
const args = process.argv.slice(2);
const screenshotAt = args.includes("--screenshot") ? args[args.indexOf("--screenshot") + 1] : null;
const pageFolder = path.resolve(args.find((a, i) => !a.startsWith("--") && args[i - 1] !== "--screenshot") ||
                                path.join(root, "build", "web", "bin"));

const contentTypes = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                       ".data": "application/octet-stream", ".png": "image/png" };

function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname).replace(/^\/+/, "");
    const file = path.join(folder, name);
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": contentTypes[path.extname(file)] || "application/octet-stream",
                              "Cache-Control": "no-store" });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function findChromium() {
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch (_) { /* next */ }
  }
  throw new Error("no chromium on PATH (scripts/setup --web installs it)");
}

const results = [];
const started = Date.now();
function check(name, condition, detail) {
  if (process.env.HUNTFIELD_TEST_TIMES) console.log(`[${((Date.now() - started) / 1000).toFixed(1)} s]`);
  results.push({ name, ok: Boolean(condition) });
  console.log(`${condition ? "ok" : "FAIL"}: ${name}${detail ? ` (${detail})` : ""}`);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Notes the page's clock in the page itself when the program logs its first game frame: a query
// sent afterwards is answered only once the frames drawn meanwhile are done (on software GL, a
// few hundred milliseconds late).
function noteFirstGameFrame() {
  const log = console.log.bind(console);
  console.log = (...parts) => {
    if (typeof parts[0] === "string" && parts[0].startsWith("first game frame at")) {
      window.huntfieldFirstGameFrame = performance.now();
    }
    log(...parts);
  };
}

// Opens the page with the program's arguments and waits for its first game frame; returns when
// it came (milliseconds since the navigation started, the page's clock).
async function openGame(page, url, consoleLines) {
  const firstFrame = new Promise((resolve) => {
    const listener = (message) => {
      if (/^first game frame at/.test(message.text())) {
        page.off("console", listener);
        resolve();
      }
    };
    page.on("console", listener);
  });
  consoleLines.length = 0;
  await page.goto(url, { waitUntil: "load" });
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error("no game frame within 60 s")), 60000);
  });
  try {
    await Promise.race([firstFrame, timeout]);
  } finally {
    clearTimeout(timer);
  }
  return page.evaluate(() => window.huntfieldFirstGameFrame);
}

// Resolves once the page has drawn `count` more frames (the game steps once a frame).
function framesPass(page, count) {
  return page.evaluate((frames) => new Promise((resolve) => {
    const next = () => (--frames <= 0 ? resolve() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }), count);
}

async function programExit(page) {
  await page.waitForFunction(() => window.huntfieldExitCode !== undefined, { timeout: 120000, polling: 100 });
  // The last save reaches IndexedDB before the page goes.
  await page.waitForFunction(() => window.huntfieldSaveIdle && window.huntfieldSaveIdle(), { timeout: 10000 });
  return page.evaluate(() => window.huntfieldExitCode);
}

async function readJson(page, file) {
  return JSON.parse(await page.evaluate((name) => Module.FS.readFile(name, { encoding: "utf8" }), file));
}

function values(state) {
  return Object.fromEntries(Object.entries(state).map(([key, entry]) => [key, entry.value]));
}

function findObject(objects, name) {
  for (const object of objects) {
    if (object.name === name) return object;
    const inside = findObject(object.children || [], name);
    if (inside) return inside;
  }
  return null;
}

// What share of the screenshot is the grass, and how many colours it has, counted in the page.
async function pictureSummary(page, png) {
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    let green = 0;
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4) {
      const [r, g, b] = [pixels[i], pixels[i + 1], pixels[i + 2]];
      if (g > 150 && g > r + 40 && g > b + 60) green++;
      colours.add((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
    }
    return { green: green / (pixels.length / 4), colours: colours.size };
  }, png.toString("base64"));
}

async function main() {
  const server = await serve(pageFolder);
  const base = `http://127.0.0.1:${server.address().port}/huntfield.html`;
  const launchArgs = ["--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required",
                      "--window-size=540,960"];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid && process.getuid() === 0) launchArgs.push("--no-sandbox");
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "huntfield-browser-"));
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args: launchArgs,
                                           userDataDir: profile });
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(noteFirstGameFrame);
    await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const consoleLines = [];
    const errors = [];
    page.on("console", (message) => {
      consoleLines.push(message.text());
      if (message.type() === "error") errors.push(message.text());
    });
    page.on("pageerror", (error) => errors.push(error.message));
    page.on("requestfailed", (request) => errors.push(`request failed: ${request.url()}`));

    // First run: the hunter shoots at the start for 9 s, then a touch drag upwards on the
    // joystick walks him to the butcher, who buys the meat; the page then stops the program as a quit
    // would (Escape opens the pause menu). Every wait is
    // in real time and in frames both, as software GL on a small machine draws a few a second.
    const firstFrame = await openGame(page, `${base}?args=--verbose --state-out /state.json --dump-objects /objects.json`,
                                      consoleLines);
    check("the game reaches its first frame", true, `${Math.round(firstFrame)} ms after the navigation started`);
    const shot = await page.screenshot({ type: "png" });
    if (screenshotAt) fs.writeFileSync(screenshotAt, shot);
    const picture = await pictureSummary(page, shot);
    check("the screenshot shows the game", picture.green > 0.2 && picture.colours > 200,
          `${Math.round(100 * picture.green)}% grass, ${picture.colours} colours`);

    await Promise.all([sleep(9000), framesPass(page, 20)]);
    // As a finger does: down, then the slide over a few frames, then held.
    const touch = page.touchscreen;
    await touch.touchStart(270, 760);
    await framesPass(page, 2);
    for (let step = 1; step <= 5; ++step) {
      await touch.touchMove(270, 760 - 24 * step);
      await framesPass(page, 1);
    }
    await Promise.all([sleep(3000), framesPass(page, 20)]);
    await touch.touchEnd();
    await Promise.all([sleep(2000), framesPass(page, 10)]);
    await page.evaluate(() => Module._huntfield_request_stop());
    const exitCode = await programExit(page);
    check("the first run ends cleanly", exitCode === 0, `exit code ${exitCode}`);
    const first = values(await readJson(page, "/state.json"));
    const hunter = findObject(await readJson(page, "/objects.json"), "Hunter");
    const frames = consoleLines.find((line) => /stopped after/.test(line));
    check("the drag walked the hunter forward", hunter && hunter.position[2] > 3,
          (hunter ? `at ${hunter.position.map((v) => v.toFixed(1)).join(", ")}` : "no Hunter object") + `; ${frames}`);
    check("the butcher bought the meat", first.Money > 0, `Money ${first.Money}, Meat ${first.Meat}`);

    // Second run after a reload: the money comes back from IndexedDB.
    await openGame(page, `${base}?args=--verbose --seconds 2 --state-out /state.json`, consoleLines);
    const reloadCode = await programExit(page);
    const second = values(await readJson(page, "/state.json"));
    check("the money is still there after a reload", reloadCode === 0 && second.Money >= first.Money && first.Money > 0,
          `Money ${second.Money} after ${first.Money}`);
    check("the console shows no error", errors.length === 0, errors.slice(0, 3).join(" | "));
  } finally {
    await browser.close();
    server.closeAllConnections();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((error) => {
  check("the browser test ran to its end", false, error.stack || String(error));
}).finally(() => {
  const failed = results.filter((r) => !r.ok).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exitCode = failed === 0 && results.length > 0 ? 0 : 1;
});

#!/usr/bin/env node
// End-to-end test of the browser build in Chromium, Firefox ESR and WebKitGTK (tests/web/browsers.cjs):
// serves build/web/bin as scripts/serve-web does (precompressed, with a test script put into the
// page that notes its console lines and page shows) and checks in each engine that
//  - the game reaches its first frame and the screenshot shows the game (grass, HUD colours),
//  - a touch drag on the floating joystick walks the hunter to the butcher, who buys the meat,
//  - the money is still there after a reload (the save folder lives in IndexedDB),
//  - leaving for another page and coming back (through the back/forward cache where the engine
//    keeps the page: it plays and stores on) and then a new navigation to the game both play,
//  - the console shows no error.
// Chromium also: a browser without WebGL 2, two tabs, storage failures, a store racing a file's
// removal, the request for lasting storage, the manifest, offline play and a new build.
// Usage: tests/web/browser_test.cjs [build/web/bin] [--engine chromium|firefox|webkit|all] [--screenshot FILE]
// Prints what it saw and "N passed, N failed"; exits non-zero on a failure.
"use strict";
const fs = require("fs");
const path = require("path");
const { createPageServer } = require("../../scripts/serve-web");
const { launch, startDisplay } = require("./browsers.cjs");

const root = path.resolve(__dirname, "..", "..");
const args = process.argv.slice(2);
const option = (name) => (args.includes(name) ? args[args.indexOf(name) + 1] : null);
const screenshotAt = option("--screenshot");
const engineChoice = option("--engine") || "all";
const pageFolder = path.resolve(args.find((a, i) => !a.startsWith("--") && !args[i - 1]?.startsWith("--")) ||
                                path.join(root, "build", "web", "bin"));
const servedFolder = fs.mkdtempSync(path.join(require("os").tmpdir(), "huntfield-page-"));
const engines = engineChoice === "all" ? ["chromium", "firefox", "webkit"] : engineChoice.split(",");

const results = [];
function check(name, condition, detail) {
  results.push({ name, ok: Boolean(condition) });
  console.log(`${condition ? "ok" : "FAIL"}: ${name}${detail ? ` (${detail})` : ""}`);
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Put at the start of the page's head: notes the page's console lines, errors and page shows,
// and the page's clock when the program logs its first game frame.
const pageProbe = `<script>
(function () {
  const test = window.huntfieldTest = { errors: [], lines: [], firstGameFrame: null, pageShows: [] };
  for (const level of ["log", "warn", "error"]) {
    const original = console[level].bind(console);
    console[level] = (...parts) => {
      const text = parts.map(String).join(" ");
      if (level === "error") test.errors.push(text);
      if (text.startsWith("first game frame at") && test.firstGameFrame === null) test.firstGameFrame = performance.now();
      test.lines.push(text);
      original(...parts);
    };
  }
  addEventListener("error", (event) => test.errors.push("page error: " + event.message));
  addEventListener("unhandledrejection", (event) => test.errors.push("unhandled rejection: " + String(event.reason && event.reason.message || event.reason)));
  addEventListener("pageshow", (event) => test.pageShows.push(event.persisted));
})();
</script>`;
const awayPage = "<!doctype html><meta charset=utf-8><link rel=icon href=\"data:,\"><title>away</title><p>another page</p>";

// Opens the game with the program's arguments and waits for its first game frame; returns when
// it came (milliseconds since the navigation started, the page's clock).
async function openGame(driver, url) {
  await driver.open(url);
  await driver.waitFor(() => window.huntfieldTest && window.huntfieldTest.firstGameFrame !== null, 120000);
  return driver.evaluate(() => window.huntfieldTest.firstGameFrame);
}

// Resolves once the page has drawn `count` more frames (the game steps once a frame).
function framesPass(driver, count) {
  return driver.evaluate((frames) => new Promise((resolve) => {
    const next = () => (--frames <= 0 ? resolve() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }), count);
}

async function programExit(driver) {
  await driver.waitFor(() => window.huntfieldExitCode !== undefined, 180000);
  // The last save reaches IndexedDB before the page goes.
  await driver.waitFor(() => window.huntfieldSaveIdle(), 30000);
  return driver.evaluate(() => window.huntfieldExitCode);
}

async function readJson(driver, file) {
  return JSON.parse(await driver.evaluate((name) => Module.FS.readFile(name, { encoding: "utf8" }), file));
}

const values = (state) => Object.fromEntries(Object.entries(state).map(([key, entry]) => [key, entry.value]));

function findObject(objects, name) {
  for (const object of objects) {
    if (object.name === name) return object;
    const inside = findObject(object.children || [], name);
    if (inside) return inside;
  }
  return null;
}

// What share of the screenshot is the grass, and how many colours it has, counted in the page.
function pictureSummary(driver, png) {
  return driver.evaluate(async (data) => {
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

async function pageErrors(driver) {
  const inPage = await driver.evaluate(() => (window.huntfieldTest ? window.huntfieldTest.errors : []));
  return inPage.concat(driver.consoleErrors.splice(0));
}

// What every engine must do. `size` is the page's CSS size.
async function playEverywhere(engine, driver, base, size) {
  const errors = [];
  const collect = async () => errors.push(...(await pageErrors(driver)));
  const name = (text) => `${engine}: ${text}`;

  // First run: the hunter shoots at the start for 9 s, then a touch drag upwards on the
  // joystick walks him to the butcher, who buys the meat; the page then stops the program as a
  // quit would. Every wait is in real time and in frames both, as software GL on a small machine
  // draws a few a second.
  const firstFrame = await openGame(driver, `${base}?args=--verbose --state-out /state.json --dump-objects /objects.json`);
  check(name("the game reaches its first frame"), true, `${Math.round(firstFrame)} ms after the navigation started`);
  const shot = await driver.screenshot();
  if (screenshotAt) fs.writeFileSync(screenshotAt.replace(/(\.png)?$/, `-${engine}.png`), shot);
  const picture = await pictureSummary(driver, shot);
  check(name("the screenshot shows the game"), picture.green > 0.2 && picture.colours > 200,
        `${Math.round(100 * picture.green)}% grass, ${picture.colours} colours`);

  await Promise.all([sleep(9000), framesPass(driver, 20)]);
  const x = Math.round(size.width / 2), y = Math.round(size.height * 0.79);
  await driver.touch("down", x, y);
  await framesPass(driver, 2);
  for (let step = 1; step <= 5; ++step) {
    await driver.touch("move", x, y - Math.round(size.height * 0.025) * step);
    await framesPass(driver, 1);
  }
  await Promise.all([sleep(3000), framesPass(driver, 20)]);
  await driver.touch("up");
  await Promise.all([sleep(2000), framesPass(driver, 10)]);
  await driver.evaluate(() => Module._huntfield_request_stop());
  const exitCode = await programExit(driver);
  check(name("the first run ends cleanly"), exitCode === 0, `exit code ${exitCode}`);
  const first = values(await readJson(driver, "/state.json"));
  const hunter = findObject(await readJson(driver, "/objects.json"), "Hunter");
  const frames = (await driver.evaluate(() => window.huntfieldTest.lines)).find((line) => /stopped after/.test(line));
  check(name("the drag walked the hunter forward"), hunter && hunter.position[2] > 3,
        (hunter ? `at ${hunter.position.map((v) => v.toFixed(1)).join(", ")}` : "no Hunter object") + `; ${frames}`);
  check(name("the butcher bought the meat"), first.Money > 0, `Money ${first.Money}, Meat ${first.Meat}`);
  await collect();

  // After a reload the money comes back from IndexedDB.
  await openGame(driver, `${base}?args=--verbose --seconds 2 --state-out /state.json`);
  const reloadCode = await programExit(driver);
  const second = values(await readJson(driver, "/state.json"));
  check(name("the money is still there after a reload"), reloadCode === 0 && second.Money >= first.Money && first.Money > 0,
        `Money ${second.Money} after ${first.Money}`);
  await collect();

  // Away and back while the game plays: a page the engine kept in its back/forward cache plays
  // on and stores again; one it did not keep starts afresh.
  await openGame(driver, `${base}?args=--verbose`);
  await framesPass(driver, 5);
  await collect();
  await driver.open(`${base.replace(/huntfield\.html$/, "away.html")}`);
  await driver.back();
  await driver.waitFor(() => window.huntfieldTest && window.huntfieldTest.pageShows.length > 0 &&
                             (window.huntfieldTest.pageShows.includes(true) || window.huntfieldTest.firstGameFrame !== null), 120000);
  const cached = await driver.evaluate(() => window.huntfieldTest.pageShows.includes(true));
  if (cached) {
    await framesPass(driver, 5);
    // A store after the return reaches IndexedDB: the page opened its storage again.
    const stored = await driver.evaluate(() => {
      Module.FS.writeFile("/data/huntfield/returned.txt", "back");
      Module.onSaveFolderChanged();
      return new Promise((resolve) => {
        const wait = () => (window.huntfieldSaveIdle() ? resolve(true) : setTimeout(wait, 50));
        setTimeout(wait, 600);
      });
    });
    const warnings = await driver.evaluate(() => window.huntfieldTest.lines.filter((line) => /could not be stored/.test(line)));
    check(name("back from the back/forward cache, the game plays and stores on"), stored && warnings.length === 0, warnings.join(" | "));
  } else {
    check(name("back without the back/forward cache, the game starts afresh"), true, "the engine did not keep the page");
  }
  await collect();

  // Away again, then a new navigation to the game: the page left behind (perhaps frozen in the
  // cache) does not hold the new one up, and the save is the one stored before.
  await driver.open(`${base.replace(/huntfield\.html$/, "away.html")}`);
  const again = await openGame(driver, `${base}?args=--verbose --seconds 2 --state-out /state.json`);
  await programExit(driver);
  const third = values(await readJson(driver, "/state.json"));
  check(name("a new navigation after leaving a playing page plays, with the save"),
        third.Money >= first.Money, `first frame after ${Math.round(again)} ms; Money ${third.Money}`);
  await collect();
  check(name("the console shows no error"), errors.length === 0, errors.slice(0, 3).join(" | "));
}

// What only Chromium is asked: it has the means to break the page's surroundings.
async function chromiumCases(driver, base) {
  const browser = driver.browser;
  const like = (page) => ({ open: (url) => page.goto(url, { waitUntil: "load" }),
                            waitFor: (fn, timeout) => page.waitForFunction(fn, { timeout, polling: 100 }),
                            evaluate: (fn, ...rest) => page.evaluate(fn, ...rest) });
  // The page of the common run stopped its program but still owns the save.
  await driver.page.goto("about:blank");
  // No WebGL 2: the page says so and starts nothing.
  {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        return type === "webgl2" ? null : getContext.call(this, type, ...rest);
      };
    });
    await page.goto(`${base}?args=--verbose`, { waitUntil: "load" });
    await page.waitForFunction(() => window.huntfieldNoWebGl2 === true, { timeout: 60000 });
    const seen = await page.evaluate(() => ({
      text: document.getElementById("status").textContent,
      shown: getComputedStyle(document.getElementById("loading")).display !== "none",
      started: typeof window.FS !== "undefined" || Boolean(window.Module && window.Module.calledRun),
    }));
    check("chromium: without WebGL 2 the page says so and starts nothing",
          seen.text === "this browser cannot show the game: WebGL 2 is off or missing" && seen.shown && !seen.started,
          `"${seen.text}"${seen.started ? ", the program started" : ""}`);
    await page.close();
  }

  // Storage that fails: the player is told once, and the game plays on.
  const failures = {
    "a refused database": () => {
      IDBFactory.prototype.open = function () { throw new DOMException("refused", "SecurityError"); };
    },
    "a full quota": () => {
      IDBObjectStore.prototype.put = function () { throw new DOMException("full", "QuotaExceededError"); };
    },
  };
  for (const [what, breakStorage] of Object.entries(failures)) {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(breakStorage);
    await openGame(like(page), `${base}?args=--verbose`);
    // A change of the save folder fails to store; the notice shows; a touch hides it; the next
    // failing store does not show it again.
    const notices = await page.evaluate(() => new Promise((resolve) => {
      const notice = document.getElementById("notice");
      const failedStores = () => window.huntfieldTest.lines.filter((line) => /could not be stored/.test(line)).length;
      const change = () => { Module.FS.writeFile("/data/huntfield/probe.txt", String(Math.random())); Module.onSaveFolderChanged(); };
      const shown = [];
      change();
      const waitFor = (count, then) => (failedStores() >= count ? then() : setTimeout(() => waitFor(count, then), 50));
      waitFor(1, () => {
        shown.push(!notice.hidden && notice.textContent);
        window.dispatchEvent(new MouseEvent("mousedown"));
        change();
        waitFor(2, () => {
          shown.push(!notice.hidden);
          resolve({ shown, stores: failedStores() });
        });
      });
    }));
    const frames = await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve(window.huntfieldExitCode)))));
    check(`chromium: with ${what} the player is told once and the game plays on`,
          notices.shown[0] === "Your progress will not be kept: this browser does not let the game store it." &&
          notices.shown[1] === false && frames === undefined,
          `${JSON.stringify(notices.shown)} over ${notices.stores} failed stores`);
    await page.close();
  }

  // A store copies the folder as it is when asked: a file removed right after (as SQLite removes
  // its -wal file) neither breaks the store nor is lost from the snapshot's order.
  {
    const page = await browser.newPage();
    await openGame(like(page), `${base}?args=--verbose`);
    const outcome = await page.evaluate(() => new Promise((resolve) => {
      Module.FS.writeFile("/data/huntfield/race.tmp", "soon gone");
      window.dispatchEvent(new PageTransitionEvent("pagehide", { persisted: false }));
      Module.FS.unlink("/data/huntfield/race.tmp");
      const wait = () => (window.huntfieldSaveIdle() ? resolve({
        warnings: window.huntfieldTest.lines.filter((line) => /could not be stored/.test(line)),
      }) : setTimeout(wait, 50));
      wait();
    }));
    check("chromium: a store asked for just before a file's removal succeeds", outcome.warnings.length === 0, outcome.warnings.join(" | "));
    await page.waitForFunction(() => window.huntfieldStoragePersisted !== undefined, { timeout: 30000 });
    check("chromium: the page asks for lasting storage once it stored", true,
          `granted: ${await page.evaluate(() => window.huntfieldStoragePersisted)}`);
    await page.close();
  }

  // Two tabs: the second says the game is open in another tab; "Play here" has the first store
  // its last state and stop, and the second plays on from exactly that state.
  {
    const first = await browser.newPage();
    await openGame(like(first), `${base}?args=--verbose --autoplay --state-out /state.json`);
    await framesPass(like(first), 60);
    // The second tab comes to the front: the first, hidden now, gets no more animation frames.
    const second = await browser.newPage();
    // One frame: its state is the one it loaded.
    await second.goto(`${base}?args=--verbose --frames 1 --state-out /state.json`, { waitUntil: "load" });
    await second.waitForFunction(() => document.getElementById("status").textContent === "The game is open in another tab." &&
                                       !document.getElementById("play-here").hidden, { timeout: 60000 });
    const firstStillPlays = await first.evaluate(() => window.huntfieldExitCode === undefined);
    await second.click("#play-here");
    const secondExit = await programExit(like(second));
    const firstEnd = await first.evaluate(() => ({ code: window.huntfieldExitCode, text: document.getElementById("status").textContent }));
    const a = values(await readJson(like(first), "/state.json"));
    const b = values(await readJson(like(second), "/state.json"));
    check("chromium: a second tab waits, then plays on from the first tab's last state",
          firstStillPlays && firstEnd.code === 0 && firstEnd.text === "The game is open in another tab." && secondExit === 0 &&
          a.Money === b.Money && a.Meat === b.Meat,
          `first tab: Money ${a.Money}, Meat ${a.Meat}, exit code ${firstEnd.code}, "${firstEnd.text}"; second: Money ${b.Money}, Meat ${b.Meat}`);
    await first.close();
    await second.close();
  }

  // A tab frozen in the background (Chromium freezes hidden tabs) lets the save go: a new tab
  // starts at once, and the frozen one, back, finds the save taken and starts afresh.
  {
    const frozen = await browser.newPage();
    await openGame(like(frozen), `${base}?args=--verbose`);
    const lifecycle = await frozen.createCDPSession();
    const fresh = await browser.newPage();
    await lifecycle.send("Page.setWebLifecycleState", { state: "frozen" });
    await openGame(like(fresh), `${base}?args=--verbose`);
    const reloaded = new Promise((resolve) => frozen.once("load", resolve));
    await lifecycle.send("Page.setWebLifecycleState", { state: "active" });
    await reloaded;
    await frozen.waitForFunction(() => document.getElementById("status").textContent === "The game is open in another tab.",
                                 { timeout: 60000 });
    check("chromium: a frozen tab does not hold up a new one, and back it leaves the save to it", true);
    await frozen.close();
    await fresh.close();
  }

  // Installed: after the first visit the game starts offline, from the service worker's cache.
  const page = await browser.newPage();
  const manifest = await page.goto(base.replace(/huntfield\.html$/, "huntfield.webmanifest")).then((response) => response.json());
  check("chromium: the manifest makes the game installable", manifest.display === "standalone" && manifest.orientation === "portrait" &&
        manifest.icons.length > 0 && manifest.start_url === "huntfield.html", JSON.stringify(manifest).slice(0, 120));
  await openGame(like(page), `${base}?args=--verbose`);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 60000 });
  const oldVersion = await page.evaluate(() => window.huntfieldVersion);
  await page.setOfflineMode(true);
  const offline = await openGame(like(page), `${base}?args=--verbose`).then(() => true, () => false);
  await page.setOfflineMode(false);
  check("chromium: after the first visit the game starts offline", offline);

  // A new build on the server: its worker waits while the old build plays, and the next start
  // runs the new build's files only.
  const newVersion = "next" + oldVersion.slice(4);
  for (const name of ["huntfield.html", "huntfield-sw.js"]) {
    const file = path.join(servedFolder, name);
    fs.writeFileSync(file, fs.readFileSync(file, "utf8").split(oldVersion).join(newVersion));
    for (const suffix of [".gz", ".br"]) fs.rmSync(file + suffix, { force: true });
  }
  await openGame(like(page), `${base}?args=--verbose`);
  const stillOld = await page.evaluate(() => window.huntfieldVersion);
  // The new worker has filled its cache (it then waits, or is already active where the old one
  // had no page left in between).
  await page.waitForFunction((version) => caches.has("huntfield-" + version), { timeout: 180000, polling: 100 }, newVersion);
  await page.goto(`${base}?args=--verbose`, { waitUntil: "load" });
  await page.waitForFunction((version) => window.huntfieldVersion === version && window.huntfieldTest.firstGameFrame !== null,
                             { timeout: 120000 }, newVersion);
  const loaded = await page.evaluate(() => performance.getEntriesByType("resource").map((entry) => entry.name)
    .filter((name) => /\?v=/.test(name)).map((name) => name.replace(/.*\//, "")));
  check("chromium: a new build replaces the old one at the next start, with no file of the old",
        stillOld === oldVersion && loaded.length === 3 && loaded.every((name) => name.endsWith("?v=" + newVersion)), loaded.join(", "));
  await page.close();
}

async function main() {
  // A copy: the service worker's case puts a new build in place.
  fs.cpSync(pageFolder, servedFolder, { recursive: true });
  const server = createPageServer(servedFolder, { inject: pageProbe, pages: { "away.html": awayPage } });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const base = `http://127.0.0.1:${server.address().port}/huntfield.html`;
  const display = engines.some((engine) => engine !== "chromium") ? await startDisplay() : null;
  try {
    for (const engine of engines) {
      // Phone-like: 540 × 960 at a pixel ratio of 2 (WebKit's window is at least 447 px wide).
      const size = engine === "webkit" ? { width: 450, height: 800 } : { width: 540, height: 960 };
      let driver = null;
      try {
        driver = await launch(engine, { ...size, ratio: 2, display: display && display.display });
        await playEverywhere(engine, driver, base, size);
        if (engine === "chromium") await chromiumCases(driver, base);
      } catch (error) {
        check(`${engine}: the browser test ran to its end`, false, error.stack || String(error));
      } finally {
        if (driver) await driver.close().catch(() => {});
      }
    }
  } finally {
    if (display) display.stop();
    server.closeAllConnections();
    server.close();
    fs.rmSync(servedFolder, { recursive: true, force: true });
  }
}

main().catch((error) => {
  check("the browser test ran to its end", false, error.stack || String(error));
}).finally(() => {
  const failed = results.filter((r) => !r.ok).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exitCode = failed === 0 && results.length > 0 ? 0 : 1;
});

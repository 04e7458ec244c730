// The three browser engines the page is tested in, behind one small driver interface:
//   open(url), evaluate(fn, ...args) (fn may return a promise), waitFor(fn, timeoutMs, ...args),
//   screenshot() (PNG), touch(kind, x, y) with kind "down" | "move" | "up", back(), close(),
//   consoleErrors (what the browser itself reported; the page's own lines the test script
//   records in the page).
// Chromium: headless, puppeteer-core over CDP. Firefox ESR: headful under Xvfb (headless has no
// WebGL), puppeteer-core over WebDriver BiDi; touches as raw BiDi actions, since puppeteer's
// touchscreen sends an altitudeAngle that Firefox refuses. WebKitGTK: MiniBrowser under Xvfb,
// driven by WebKitWebDriver over plain W3C WebDriver HTTP (its touches arrive as mouse events).
"use strict";
const { execFileSync, spawn } = require("child_process");
const fs = require("fs");
const http = require("http");
const net = require("net");
const os = require("os");
const path = require("path");

const miniBrowser = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

function onPath(names) {
  for (const name of names) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch (_) { /* next */ }
  }
  return null;
}

// An X server of its own for the headful engines, unless one is there; its number comes back
// from Xvfb itself (-displayfd) once it listens.
async function startDisplay() {
  if (process.env.DISPLAY) return { display: process.env.DISPLAY, stop: () => {} };
  const server = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1600x1600x24", "-nolisten", "tcp"],
                       { stdio: ["ignore", "ignore", "ignore", "pipe"] });
  const number = await new Promise((resolve, reject) => {
    let text = "";
    server.stdio[3].on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) resolve(text.trim());
    });
    server.on("exit", (code) => reject(new Error(`Xvfb exited (${code})`)));
  });
  return { display: `:${number}`, stop: () => server.kill() };
}

class PuppeteerDriver {
  constructor(browser, page, profile) {
    this.browser = browser;
    this.profile = profile;
    this.page = page;
    this.consoleErrors = [];
    page.on("console", (message) => { if (message.type() === "error") this.consoleErrors.push(message.text()); });
    page.on("pageerror", (error) => this.consoleErrors.push(error.message));
  }
  open(url) { return this.page.goto(url, { waitUntil: "load" }); }
  evaluate(fn, ...args) { return this.page.evaluate(fn, ...args); }
  async waitFor(fn, timeout, ...args) { await this.page.waitForFunction(fn, { timeout, polling: 100 }, ...args); }
  screenshot() { return this.page.screenshot({ type: "png" }); }
  back() { return this.page.goBack({ waitUntil: "load" }); }
  async close() {
    try { await this.browser.close(); } finally {
      fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 5 });
    }
  }
}

class ChromiumDriver extends PuppeteerDriver {
  touch(kind, x, y) {
    const touch = this.page.touchscreen;
    return kind === "down" ? touch.touchStart(x, y) : kind === "move" ? touch.touchMove(x, y) : touch.touchEnd();
  }
}

class FirefoxDriver extends PuppeteerDriver {
  touch(kind, x, y) {
    const action = kind === "down" ? [{ type: "pointerMove", x, y }, { type: "pointerDown", button: 0 }]
                 : kind === "move" ? [{ type: "pointerMove", x, y }] : [{ type: "pointerUp", button: 0 }];
    return this.page.mainFrame().browsingContext.performActions(
      [{ type: "pointer", id: "finger", parameters: { pointerType: "touch" }, actions: action }]);
  }
}

// Plain W3C WebDriver over HTTP: JSON in, { value } out.
class WebDriverDriver {
  constructor(port, process, profile) {
    this.port = port;
    this.process = process;
    this.profile = profile;
    this.consoleErrors = [];
  }
  call(method, route, body) {
    return new Promise((resolve, reject) => {
      const data = body === undefined ? undefined : JSON.stringify(body);
      const request = http.request({ host: "127.0.0.1", port: this.port, method, path: route,
                                     headers: data ? { "Content-Type": "application/json", "Content-Length": Buffer.byteLength(data) } : {} },
        (response) => {
          let text = "";
          response.setEncoding("utf8");
          response.on("data", (chunk) => { text += chunk; });
          response.on("end", () => {
            const answer = text ? JSON.parse(text) : {};
            if (response.statusCode >= 400) reject(new Error(`${method} ${route}: ${JSON.stringify(answer.value)}`));
            else resolve(answer.value);
          });
        });
      request.on("error", reject);
      request.end(data);
    });
  }
  session(route, body, method = "POST") { return this.call(method, `/session/${this.id}${route}`, body); }
  open(url) { return this.session("/url", { url }); }
  back() { return this.session("/back", {}); }
  async evaluate(fn, ...args) {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
        .then((value) => done({ value: value === undefined ? null : value }), (error) => done({ error: String(error && error.stack || error) }));`;
    const answer = await this.session("/execute/async", { script, args });
    if (answer && answer.error) throw new Error(answer.error);
    return answer ? answer.value : null;
  }
  async waitFor(fn, timeout, ...args) {
    const ends = Date.now() + timeout;
    for (;;) {
      if (await this.evaluate(fn, ...args)) return;
      if (Date.now() > ends) throw new Error(`waited ${timeout} ms for ${String(fn).slice(0, 80)}`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  async screenshot() { return Buffer.from(await this.session("/screenshot", undefined, "GET"), "base64"); }
  touch(kind, x, y) {
    const action = kind === "down" ? [{ type: "pointerMove", x, y, origin: "viewport" }, { type: "pointerDown", button: 0 }]
                 : kind === "move" ? [{ type: "pointerMove", x, y, origin: "viewport" }] : [{ type: "pointerUp", button: 0 }];
    return this.session("/actions", { actions: [{ type: "pointer", id: "finger", parameters: { pointerType: "touch" }, actions: action }] });
  }
  async close() {
    try { await this.session("", undefined, "DELETE"); } finally {
      this.process.kill();
      fs.rmSync(this.profile, { recursive: true, force: true });
    }
  }
}

function freePort() {
  return new Promise((resolve) => {
    const server = net.createServer().listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Launches one engine at a phone-like size: { width, height } CSS pixels, at pixel ratio `ratio`.
async function launch(engine, { width, height, ratio, display }) {
  const puppeteer = engine === "webkit" ? null : require("puppeteer-core");
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `huntfield-${engine}-`));
  if (engine === "chromium") {
    const executablePath = onPath(["chromium", "chromium-browser", "google-chrome"]);
    if (!executablePath) throw new Error("no chromium on PATH (scripts/setup --web installs it)");
    const args = ["--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required",
                  `--window-size=${width},${height}`];
    // Chromium's sandbox refuses to start as root.
    if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
    const browser = await puppeteer.launch({ executablePath, headless: true, args, userDataDir: profile });
    const page = await browser.newPage();
    await page.setViewport({ width, height, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
    return new ChromiumDriver(browser, page, profile);
  }
  if (engine === "firefox") {
    const executablePath = onPath(["firefox-esr", "firefox"]);
    if (!executablePath) throw new Error("no firefox-esr on PATH (scripts/setup --web installs it)");
    const browser = await puppeteer.launch({
      browser: "firefox", executablePath, headless: false, userDataDir: profile,
      env: { ...process.env, DISPLAY: display, MOZ_CRASHREPORTER_DISABLE: "1" },
      extraPrefsFirefox: { "dom.w3c_touch_events.enabled": 1, "media.autoplay.default": 0 },
    });
    const [page] = await browser.pages();
    await page.setViewport({ width, height, deviceScaleFactor: ratio });
    return new FirefoxDriver(browser, page, profile);
  }
  if (engine === "webkit") {
    const driverPath = onPath(["WebKitWebDriver"]);
    if (!driverPath || !fs.existsSync(miniBrowser)) throw new Error("no WebKitWebDriver or MiniBrowser (scripts/setup --web installs them)");
    const port = await freePort();
    const child = spawn(driverPath, [`--port=${port}`], {
      stdio: "ignore", env: { ...process.env, DISPLAY: display, GDK_SCALE: String(ratio), HOME: profile, XDG_DATA_HOME: profile, XDG_CACHE_HOME: profile },
    });
    const driver = new WebDriverDriver(port, child, profile);
    for (let tries = 0; ; ++tries) {
      try {
        await driver.call("GET", "/status");
        break;
      } catch (error) {
        if (tries > 200) throw error;
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    }
    const session = await driver.call("POST", "/session", { capabilities: { alwaysMatch: {
      pageLoadStrategy: "normal",
      "webkitgtk:browserOptions": { binary: miniBrowser, args: ["--automation"] },
    } } });
    driver.id = session.sessionId;
    await driver.session("/timeouts", { script: 180000, pageLoad: 120000 });
    // The window is at least 447 px wide; its toolbar takes part of the height.
    await driver.session("/window/rect", { width: Math.max(width, 447), height: height + 38 });
    return driver;
  }
  throw new Error(`unknown engine ${engine}`);
}

module.exports = { launch, startDisplay };

#!/usr/bin/env node
// The browser build plays exactly as the desktop build: the same seed and input script give the
// same saved values and the same object tree (names, and positions within a rounding error) after
// the same frames.
// Usage: tests/web/same_as_native_test.cjs NATIVE_BINARY PAGE_FOLDER
// Prints "N passed, N failed"; exits non-zero on a failure.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");

const [nativeBinary, pageFolder] = process.argv.slice(2);
const work = fs.mkdtempSync(path.join(os.tmpdir(), "huntfield-same-"));
const results = [];
function check(name, condition, detail) {
  results.push(Boolean(condition));
  console.log(`${condition ? "ok" : "FAIL"}: ${name}${detail ? ` (${detail})` : ""}`);
}

// The C libraries' float functions (glibc natively, musl in wasm) may round the last bit of a
// sine or a square root differently; such a bit shows in a position, never in the play.
const kTolerance = 1e-4;

// Objects by their path of names (and place among their siblings), with positions.
function positions(objects, prefix = "", out = new Map()) {
  objects.forEach((object, index) => {
    const key = `${prefix}/${object.name}#${index}`;
    out.set(key, object.position);
    positions(object.children || [], key, out);
  });
  return out;
}

// `input` is an input script's text, played by both.
function compare(label, programArguments, input) {
  const nativeOut = path.join(work, label, "native");
  const webOut = path.join(work, label, "web");
  fs.mkdirSync(nativeOut, { recursive: true });
  fs.mkdirSync(webOut, { recursive: true });
  const common = ["--headless", "--mute", "--seed", "7", ...programArguments];
  const nativeInput = [], webInput = [];
  if (input !== undefined) {
    fs.writeFileSync(path.join(nativeOut, "input.txt"), input);
    fs.writeFileSync(path.join(webOut, "input.txt"), input);
    nativeInput.push("--input", path.join(nativeOut, "input.txt"));
    webInput.push("--input", "/out/input.txt");
  }
  execFileSync(nativeBinary, [...common, ...nativeInput, "--data-dir", path.join(nativeOut, "save"), "--state-out",
                              path.join(nativeOut, "state.json"), "--dump-objects", path.join(nativeOut, "objects.json")],
               { stdio: "ignore", env: { ...process.env, HUNTFIELD_ASSETS: path.resolve(__dirname, "..", "..", "assets") } });
  execFileSync(process.execPath, [path.join(__dirname, "headless_run.cjs"), pageFolder, webOut, ...common, ...webInput,
                                  "--state-out", "/out/state.json", "--dump-objects", "/out/objects.json"],
               { stdio: "ignore" });
  const nativeState = fs.readFileSync(path.join(nativeOut, "state.json"), "utf8");
  const webState = fs.readFileSync(path.join(webOut, "state.json"), "utf8");
  check(`${label}: the same saved values`, nativeState === webState,
        nativeState === webState ? `${Object.keys(JSON.parse(webState)).length} keys` : "they differ");
  const a = positions(JSON.parse(fs.readFileSync(path.join(nativeOut, "objects.json"), "utf8")));
  const b = positions(JSON.parse(fs.readFileSync(path.join(webOut, "objects.json"), "utf8")));
  const differing = [...a.keys()].filter((key) => !b.has(key) || a.get(key).some((v, i) => Math.abs(v - b.get(key)[i]) > kTolerance));
  check(`${label}: the same objects at the same places`, a.size === b.size && differing.length === 0,
        `${a.size} and ${b.size} objects, ${differing.length} differ${differing.length ? ": " + differing[0] : ""}`);
}

try {
  // The bot plays a minute: animals spawn and wander, the hunter shoots, walks and sells.
  compare("autoplay", ["--autoplay", "--frames", "3600"]);
  // A scripted joystick walk to the butcher after ten seconds of shooting.
  compare("scripted", ["--frames", "800"], "600 joystick 0 1\n720 joystick 0 0\n");
} catch (error) {
  check("both builds ran", false, error.message);
} finally {
  fs.rmSync(work, { recursive: true, force: true });
  const failed = results.filter((ok) => !ok).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exitCode = failed === 0 && results.length > 0 ? 0 : 1;
}

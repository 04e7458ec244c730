#!/usr/bin/env node
// Runs the browser build's program headless under node, as the desktop binary runs with
// --headless: tests/web/headless_run.cjs build/web/bin OUT_FOLDER [program arguments...]
// The program sees OUT_FOLDER as /out (e.g. --input /out/input.txt, --state-out /out/state.json):
// its files are copied in before the start and out again when the program ends. The save folder is a fresh one in memory.
"use strict";
const fs = require("fs");
const path = require("path");

const [pageFolder, outFolder, ...programArguments] = process.argv.slice(2);
if (!pageFolder || !outFolder) {
  console.error("usage: headless_run.cjs PAGE_FOLDER OUT_FOLDER [program arguments...]");
  process.exit(2);
}
fs.mkdirSync(outFolder, { recursive: true });

globalThis.Module = {
  arguments: programArguments,
  locateFile: (name) => path.join(path.resolve(pageFolder), name),
  // Handed over whole: node's fetch takes no file paths.
  wasmBinary: fs.readFileSync(path.join(pageFolder, "huntfield.wasm")),
  preRun: [() => {
    Module.ENV.HUNTFIELD_ASSETS = "/assets";
    Module.ENV.XDG_DATA_HOME = "/data";
    Module.FS.mkdir("/out");
    for (const name of fs.readdirSync(outFolder)) {
      const file = path.join(outFolder, name);
      if (fs.statSync(file).isFile()) Module.FS.writeFile("/out/" + name, fs.readFileSync(file));
    }
  }],
  postRun: [() => {
    for (const name of Module.FS.readdir("/out")) {
      if (name === "." || name === "..") continue;
      fs.writeFileSync(path.join(outFolder, name), Module.FS.readFile("/out/" + name));
    }
  }],
};
// Run as a plain script, as a page would, so that it finds the Module above.
globalThis.require = require;
globalThis.__dirname = path.resolve(pageFolder);
const script = path.resolve(pageFolder, "huntfield.js");
require("vm").runInThisContext(fs.readFileSync(script, "utf8"), { filename: script });

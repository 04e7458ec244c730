// The page's service worker: keeps the files of one build in a cache named by the build's
// version, so that a second visit starts from the cache and the game plays offline after the
// first. A new build's worker fills its own cache while the old one serves, and takes over only
// when a page starts and asks it to (huntfield.html), so that no page mixes files of two builds.
"use strict";
// The build writes its version and the program's files here (cmake/WebPage.cmake).
const build = {"version": "", "files": {}};
const cacheName = "huntfield-" + build.version;
const pageFiles = ["huntfield.html", "huntfield.png", "huntfield.webmanifest"];
const programFiles = Object.keys(build.files).map((name) => name + "?v=" + build.version);

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) =>
    cache.addAll(pageFiles.concat(programFiles).map((name) => new Request(name, { cache: "no-cache" })))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith("huntfield-") && name !== cacheName)
                                      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener("message", (event) => {
  if (event.data === "take over") self.skipWaiting();
});

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== self.location.origin) return;
  const name = url.pathname.slice(new URL(self.registration.scope).pathname.length);
  // The page under any address (its query carries the program's arguments), the program's files
  // of this build only; anything else goes to the network as it is.
  const isPage = name === "huntfield.html" || (name === "" && event.request.mode === "navigate");
  if (!isPage && !pageFiles.includes(name) && !programFiles.includes(name + url.search)) return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(isPage ? "huntfield.html" : event.request, { ignoreSearch: isPage }))
    .then((cached) => cached || fetch(event.request)));
});

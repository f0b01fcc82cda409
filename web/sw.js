// Keeps the game's files so that it starts without a network after the first visit. The build
// writes the name of the files' set, from their contents: a new build fills a new set, takes over
// the open pages and removes the old set.
const KEPT = "flapclimb-@BUILD@";
const FILES = [@FILES@];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(KEPT).then((kept) => kept.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("flapclimb-") && n !== KEPT).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The game's own files come from the set; anything else (the online documents) from the network.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET" || new URL(event.request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(KEPT).then((kept) => kept.match(event.request, { ignoreSearch: true })).then((hit) => hit || fetch(event.request)));
});

// Keeps the game playable offline: every file of the page is stored at the first visit; later
// visits ask the network first (so a new build arrives) and fall back to the stored copy.
const CACHE = 'sudsville-v2';
const FILES = ['./', './index.html', './sudsville.js', './sudsville.wasm', './sudsville.data',
               './manifest.webmanifest', './icon.svg', './icon-192.png', './icon-512.png',
               './icon-maskable-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, { ignoreSearch: true })
    .then((stored) => stored || Response.error())));
});

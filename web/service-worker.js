// The game's offline cache (a service worker). The build writes the list of its files, each with
// its SHA-256 and size, into `Build` below; the version is made from those, so every build that
// changes a file is a new worker.
//
// - Install: every file of this build goes into a cache of its own, "jellomix <scope> <version>";
//   a file whose bytes are not the listed ones (a server half-way through a deployment, an old copy
//   in the HTTP cache) is fetched again past the HTTP cache, and if it still differs the install
//   fails and the old version stays, whole.
// - A new worker waits while an older one serves a page: the page offers the new version on the
//   title screen and sends "start-new-version" when the player takes it; then this worker takes
//   over, drops the caches of older versions and the page reloads.
// - Fetch: the build's files come from the cache, the page itself (with any "?level=..." address)
//   is index.html; everything else goes to the network.
'use strict';

const Build = /* the build's files, written by tools/web/make-service-worker.py */ null;
const CachePrefix = 'jellomix ' + self.registration.scope + ' ';
const CacheName = CachePrefix + Build.version;
const Scope = new URL(self.registration.scope);

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

/// The file as this build lists it: from the HTTP cache when that copy is the right one, else from
/// the server past the cache. Throws when the server's copy differs from the listed one too.
async function fetchListed(file) {
  for (const mode of ['default', 'reload']) {
    const response = await fetch(new Request(file.path, { cache: mode }));
    if (!response.ok) throw new Error(`${file.path}: HTTP ${response.status}`);
    const body = await response.clone().arrayBuffer();
    if (hex(await crypto.subtle.digest('SHA-256', body)) === file.sha256) return response;
  }
  throw new Error(`${file.path} on the server is not the file of version ${Build.version}`);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    try {
      const responses = await Promise.all(Build.files.map(fetchListed));
      const cache = await caches.open(CacheName);
      await Promise.all(Build.files.map((file, index) => cache.put(file.path, responses[index])));
    } catch (error) {
      await caches.delete(CacheName);
      throw error;
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(CachePrefix) && name !== CacheName) await caches.delete(name);
    }
    // The first visit's page is served from the cache from now on, without a reload.
    await self.clients.claim();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'start-new-version') {
    self.skipWaiting();
  } else if (event.data === 'describe' && event.ports[0]) {
    event.ports[0].postMessage({ version: Build.version, files: Build.files.length,
      bytes: Build.files.reduce((sum, file) => sum + file.bytes, 0) });
  }
});

const Listed = new Set(Build.files.map((file) => file.path));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== Scope.origin || !url.pathname.startsWith(Scope.pathname)) return;
  let path = url.pathname.slice(Scope.pathname.length);
  if (path === '' || (request.mode === 'navigate' && path === 'index.html')) path = 'index.html';
  else if (url.search !== '' || !Listed.has(path)) return;
  event.respondWith((async () => {
    const cached = await caches.match(path, { cacheName: CacheName });
    return cached || fetch(request);
  })());
});

// Browser smoke test of the web build: serves build/web/site on 127.0.0.1 and drives the system's
// Chromium (headless, through puppeteer-core: no browser is downloaded) on a phone-sized touch
// screen, 390 x 844 CSS pixels at a device-pixel ratio of 3, as a player with a fresh browser would.
//
//   node smoke-test.mjs [--site DIR] [--out DIR] [--chromium PATH]
//
// Steps, each failing the run with a clear line:
//   1. the page loads without console errors and the home scene draws its first frame at full
//      device resolution; home-portrait.png shows more than the loading screen; a tap arrives as
//      the pointer and starts the audio
//   2. a tap on the home scene's play button starts level 1 (a first start goes straight there);
//      once the goals have closed, its tutorial is played by touch (continue, and the swap its
//      finger shows); then a touch drag of a listed move makes the swap and the score
//      rises; that move and more, until their cascades have 150 frames, give the cascade's
//      work per frame (median, 95th percentile, max, and the thread's processor time from the
//      browser's trace) in the output and report.json; game-portrait.png; then one
//      move with the keyboard alone: the arrows walk the tile indicator to a listed move and W, A,
//      S or D swaps it
//   3. the pause button, "Leave level" and "Leave" take the player to the map and cost a life; there
//      the invite button shares (the page's share sheet, else the clipboard), and the coin video
//      (a trick clip) is watched to the end: the coins rise by 20 and the button rests
//   4. after a reload the visit counter is one higher and the spent life is still spent
//   5. the page hidden pauses the frames, shown again resumes them
//   6. turned to landscape, the home scene follows (home-landscape.png); so does a level, where a
//      drag still makes a move, and more give the landscape cascade's figures (game-landscape.png)
//   7. a player prepared at level 12 buys lollipops in the shop with coins, uses one by touch on
//      a candy and sees the bar's count drop (boosters-portrait.png)
//   8. installable and offline: the manifest and its icons load, the offline cache holds the whole
//      build; with the browser offline (and the server answering nothing) a reload starts the game,
//      the stored progress is there, a move plays, a spent life is stored and survives another
//      offline reload
//   9. a second build on the server: the title screen offers "a new version is ready" (the old
//      build keeps running meanwhile); a tap starts the new build, the old cache is gone and the
//      progress is kept (update-offer.png)
//   9. a player at level 8 whose coin gift is due (their progress put into the browser's storage
//      as a saved game would be) opens the map: the chest comes, a touch opens it and the coins
//      rise (gift-closed.png, gift-opened.png); then the daily wheel turns, stops on its prize,
//      pays the prize and the day's bonus, and is claimed (wheel-spinning.png, wheel-stopped.png)
//  10. a server half-way through deploying a third build (its worker is new, one of its files is
//      still the old one): the new worker refuses to install, nothing is offered, the running build
//      and its cache stay whole
// The site is served from a folder of the server (/games/jellomix/), as the page's paths are all
// relative.
// The page's address carries a seed, so the boards are the same every run. Where the buttons are
// and which drag makes a move the game reports in window.jellomix (src/app/WebStatus.h).
// The figures (time to the first frame, frame times) go to report.json in the output folder, the
// page's console to console.txt.

import { createServer } from 'node:http';
import { appendFileSync, cpSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync, inflateSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

const here = dirname(fileURLToPath(import.meta.url));
const options = { site: resolve(here, '../../build/web/site'), out: resolve(here, '../../build/web/test'), chromium: '/usr/bin/chromium' };
for (let index = 2; index < process.argv.length; index += 2) {
  const name = process.argv[index].replace(/^--/, '');
  if (!(name in options) || index + 1 >= process.argv.length) {
    console.error(`smoke-test: unknown or incomplete option ${process.argv[index]}`);
    process.exit(64);
  }
  options[name] = resolve(process.argv[index + 1]);
}

const Portrait = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false };
const Landscape = { ...Portrait, width: 844, height: 390, isLandscape: true };
const LoadingBackground = [0x2a, 0x10, 0x30]; // web/style.css
const StartTimeoutMs = 60000;

// ---- A static server for the site ----------------------------------------------------------

const ContentTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.css': 'text/css', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};
/// The folder of the server the site is served from: nothing of the page may assume the root.
const SitePath = '/games/jellomix/';
/// A page of the server outside the site, without the game (see replaceSavedGame).
const BlankPage = '/smoke-test-blank.html';

/// Serves `site.root` under SitePath. `site.root` may change (a second build); while
/// `site.offline` holds, every connection is dropped unanswered and counted in `site.refused`.
function serve(site) {
  const server = createServer((request, response) => {
    if (site.offline) {
      ++site.refused;
      request.socket.destroy();
      return;
    }
    ++site.served;
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (path === BlankPage) {
      response.writeHead(200, { 'Content-Type': ContentTypes['.html'], 'Cache-Control': 'no-store' });
      response.end('<!doctype html><html><head><link rel="icon" href="data:,"><title>blank</title></head><body></body></html>');
      return;
    }
    site.requested.push(path);
    if (!path.startsWith(SitePath)) {
      response.writeHead(404).end('not found');
      return;
    }
    const relative = path.slice(SitePath.length);
    const file = normalize(join(site.root, relative === '' ? 'index.html' : relative));
    if (!file.startsWith(site.root) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end('not found');
      return;
    }
    response.writeHead(200, { 'Content-Type': ContentTypes[extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-store' });
    response.end(readFileSync(file));
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

// ---- Download sizes ------------------------------------------------------------------------

/// The files of the site at these addresses, each as served and compressed with gzip -9 (what a
/// server that compresses sends), with the totals.
function downloadOf(addresses) {
  const files = [];
  for (const address of new Set(addresses)) {
    const path = decodeURIComponent(new URL(address).pathname);
    if (!path.startsWith(SitePath)) continue;
    const relative = path.slice(SitePath.length) || 'index.html';
    const file = join(options.site, relative);
    if (!existsSync(file) || !statSync(file).isFile()) continue;
    const bytes = readFileSync(file);
    files.push({ file: relative, bytes: bytes.length, gzipBytes: gzipSync(bytes, { level: 9 }).length });
  }
  files.sort((first, second) => second.gzipBytes - first.gzipBytes);
  const sum = (key) => files.reduce((total, entry) => total + entry[key], 0);
  return { files, bytes: sum('bytes'), gzipBytes: sum('gzipBytes') };
}

/// Every file of the site folder, for the whole game's size.
function siteFiles(folder, prefix = '') {
  return readdirSync(join(folder, prefix), { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? siteFiles(folder, join(prefix, entry.name)) : [join(prefix, entry.name)]);
}

const megabytes = (bytes) => (bytes / 1e6).toFixed(2);

// ---- Reading screenshots -------------------------------------------------------------------

/// Decodes the 8-bit RGB or RGBA, non-interlaced PNG that Chromium writes into {width, height, channels, pixels}.
function decodePng(buffer) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('latin1', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8, 13);
      if (depth !== 8 || (colour !== 2 && colour !== 6) || interlace !== 0) throw new Error(`unexpected PNG format (depth ${depth}, colour ${colour})`);
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? pixels[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const estimate = left + up - upLeft;
        const [a, b, c] = [Math.abs(estimate - left), Math.abs(estimate - up), Math.abs(estimate - upLeft)];
        predicted = a <= b && a <= c ? left : b <= c ? up : upLeft;
      }
      pixels[y * stride + x] = (line[x] + predicted) & 0xff;
    }
  }
  return { width, height, channels, pixels };
}

/// How many colours (in steps of 16 per channel) the image has, and the share of pixels that are the loading screen's.
function describeImage(image) {
  const colours = new Set();
  let loading = 0;
  const count = image.width * image.height;
  for (let index = 0; index < count; ++index) {
    const at = index * image.channels;
    const [r, g, b] = [image.pixels[at], image.pixels[at + 1], image.pixels[at + 2]];
    colours.add(((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
    if (Math.abs(r - LoadingBackground[0]) < 6 && Math.abs(g - LoadingBackground[1]) < 6 && Math.abs(b - LoadingBackground[2]) < 6) ++loading;
  }
  return { colours: colours.size, loadingShare: loading / count };
}

// ---- The run -------------------------------------------------------------------------------

const Seed = 7;
const failures = [];
const report = {};
function check(condition, text) {
  console.log(`${condition ? 'ok  ' : 'FAIL'} ${text}`);
  if (!condition) failures.push(text);
  return condition;
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function status(page) {
  return page.evaluate(() => JSON.parse(JSON.stringify(window.jellomix)));
}

/// Waits until `condition(window.jellomix)` holds; false (not a throw) when it never does.
async function waitFor(page, condition, timeout = 10000) {
  return page.waitForFunction(`(${condition})(window.jellomix || {})`, { timeout, polling: 50 }).then(() => true, () => false);
}

async function waitForFirstFrame(page) {
  await page.waitForFunction(() => window.jellomix && (window.jellomix.frames > 0 || window.jellomix.fault), { timeout: StartTimeoutMs, polling: 50 });
  return status(page);
}

async function screenshot(page, name, viewport) {
  const file = join(options.out, name);
  await page.screenshot({ path: file });
  const image = decodePng(readFileSync(file));
  const look = describeImage(image);
  check(image.width === viewport.width * viewport.deviceScaleFactor && image.height === viewport.height * viewport.deviceScaleFactor,
    `${name} is ${image.width}x${image.height} device pixels`);
  // A scene is a picture: many colours, and little of the loading screen's flat background.
  check(look.colours >= 24 && look.loadingShare < 0.5, `${name} shows the scene (${look.colours} colours, ${(look.loadingShare * 100).toFixed(1)}% loading background)`);
  return look;
}

/// Taps at a point given in CSS pixels; arrives in the game as a finger, so as the pointer.
async function tap(page, x, y) {
  await page.touchscreen.tap(x, y);
}

/// Taps the middle of a button the game reports (window.jellomix.buttons, device pixels), once
/// it has stopped moving (popups grow in). False when the button is not there.
async function tapButton(page, name, viewport) {
  let rect = null;
  for (let tries = 0; tries < 40; ++tries) {
    const next = (await status(page)).buttons?.[name];
    if (next && rect && JSON.stringify(next) === JSON.stringify(rect)) break;
    rect = next;
    await sleep(100);
  }
  if (!rect) return false;
  const ratio = viewport.deviceScaleFactor;
  await tap(page, (rect.x + rect.width / 2) / ratio, (rect.y + rect.height / 2) / ratio);
  return true;
}

/// Drags a finger along the move the game reports (device pixels) in a few steps over about a
/// tenth of a second, as a player swipes from one piece onto its neighbour. (The game reads the
/// pointer once a frame: a press and release within one frame would be a tap, not a swipe.)
async function dragSwap(page, swap, viewport) {
  const ratio = viewport.deviceScaleFactor;
  const steps = 6;
  await page.touchscreen.touchStart(swap.fromX / ratio, swap.fromY / ratio);
  for (let step = 1; step <= steps; ++step) {
    await sleep(20);
    await page.touchscreen.touchMove((swap.fromX + (swap.toX - swap.fromX) * step / steps) / ratio,
      (swap.fromY + (swap.toY - swap.fromY) * step / steps) / ratio);
  }
  await sleep(20);
  await page.touchscreen.touchEnd();
}

/// Makes the reported move and waits for its cascade to settle. Returns the score before and
/// after, the frame times from the finger's release to the settled board (the swap, the matches,
/// the falls: `frames` summed up, `times` each frame) and those of the swipe itself (the injected
/// touches cost the page time of their own). With `trace`, the browser's trace of the move gives
/// each of those frames' animation-frame callback as the wall time it took and the processor time
/// its thread had in it (`traced`): on a loaded machine the two differ by the time the page waited
/// for a core.
async function playMove(page, viewport, { trace = false } = {}) {
  const before = (await status(page)).level;
  const now = () => page.evaluate(() => performance.now());
  const mark = (name) => page.evaluate((label) => { performance.mark(label); return performance.now(); }, name);
  if (trace) await page.tracing.start({ categories: ['devtools.timeline', 'blink.user_timing'] });
  const touched = await now();
  await dragSwap(page, before.swap, viewport);
  const released = await mark('jellomix-release');
  const scored = await waitFor(page, `(game) => game.level && game.level.score > ${before.score}`, 10000);
  // The board takes the next move only when the last cascade step has settled.
  await waitFor(page, '(game) => game.level && game.level.settled && game.level.swap', 20000);
  const settled = await mark('jellomix-settled');
  const traced = trace ? animationFrames(await page.tracing.stop()) : null;
  // The frames up to the settled board only: the page goes on drawing meanwhile.
  const frameList = (await page.evaluate((since) => window.jellomix.frameTimes(since), released)).filter((frame) => frame.endMs <= settled);
  const times = frameList.map((frame) => frame.workMs);
  const work = summarise(times);
  const intervals = frameList.map((frame) => frame.intervalMs).filter((ms) => ms > 0);
  const interval = summarise(intervals);
  const frames = { count: work.count, workMedianMs: work.medianMs, workP95Ms: work.p95Ms, workMaxMs: work.maxMs, intervalMedianMs: interval.medianMs, intervalMaxMs: interval.maxMs };
  const swipe = summarise((await page.evaluate((since) => window.jellomix.frameTimes(since), touched)).filter((frame) => frame.endMs <= settled && frame.intervalMs > 0).map((frame) => frame.intervalMs));
  const after = (await status(page)).level;
  return { before, after, scored, frames, times, intervals, traced, withSwipe: { intervalMaxMs: swipe.maxMs } };
}

/// The animation-frame callbacks of a trace between the marks jellomix-release and
/// jellomix-settled: {wallMs, cpuMs} each (cpuMs null where the browser keeps no thread times).
function animationFrames(buffer) {
  const trace = JSON.parse(new TextDecoder().decode(buffer));
  const events = Array.isArray(trace) ? trace : trace.traceEvents ?? [];
  const markAt = (name) => events.find((event) => event.name === name)?.ts;
  const from = markAt('jellomix-release');
  const to = markAt('jellomix-settled');
  if (from === undefined || to === undefined) return [];
  return events.filter((event) => event.name === 'FireAnimationFrame' && event.ph === 'X' && event.ts >= from && event.ts <= to)
    .sort((first, second) => first.ts - second.ts)
    .map((event) => ({ wallMs: event.dur / 1000, cpuMs: event.tdur === undefined ? null : event.tdur / 1000 }));
}

/// Median, 95th percentile and maximum of a list of milliseconds, every value counted.
function summarise(values) {
  const sorted = [...values].sort((first, second) => first - second);
  const at = (share) => (sorted.length ? Math.round(sorted[Math.floor((sorted.length - 1) * share)] * 100) / 100 : null);
  return { count: sorted.length, medianMs: at(0.5), p95Ms: at(0.95), maxMs: at(1) };
}

/// The frames one cascade gives are too few for a 95th percentile a single preempted frame does
/// not move: plays the board's listed move again and again until the cascades together have
/// CascadeFrames frames, at most CascadeMoves moves, and while a move more cannot end the level
/// (at least three moves left, the score under `scoreBelow`). Every frame from each release to
/// its settled board counts. Returns the first move (for the checks on it) and the figures.
const CascadeFrames = 150;
const CascadeMoves = 12;
async function playCascades(page, viewport, scoreBelow) {
  const moves = [];
  const work = [], intervals = [], wall = [], cpu = [];
  while (moves.length < CascadeMoves && work.length < CascadeFrames) {
    const level = (await status(page)).level;
    if (moves.length > 0 && (!level?.settled || !level.swap || level.moves < 3 || level.score >= scoreBelow)) break;
    const move = await playMove(page, viewport, { trace: true });
    moves.push(move);
    work.push(...move.times);
    intervals.push(...move.intervals);
    for (const frame of move.traced) {
      wall.push(frame.wallMs);
      if (frame.cpuMs !== null) cpu.push(frame.cpuMs);
    }
    if (!move.scored) break;
  }
  const figures = summarise(work);
  const between = summarise(intervals);
  const traced = summarise(wall);
  const thread = summarise(cpu);
  return {
    first: moves[0],
    figures: {
      moves: moves.length, count: figures.count, workMedianMs: figures.medianMs, workP95Ms: figures.p95Ms, workMaxMs: figures.maxMs,
      intervalMedianMs: between.medianMs, intervalMaxMs: between.maxMs,
      perMove: moves.map((move) => ({ scoreBefore: move.before.score, scoreAfter: move.after.score, ...move.frames })),
      traced: { count: traced.count, wallMedianMs: traced.medianMs, wallP95Ms: traced.p95Ms, wallMaxMs: traced.maxMs,
        cpuCount: thread.count, cpuMedianMs: thread.medianMs, cpuP95Ms: thread.p95Ms, cpuMaxMs: thread.maxMs },
    },
  };
}

/// One line of the cascade figures.
function describeCascade(name, figures) {
  const traced = figures.traced;
  return `     ${name}: ${figures.count} frames over ${figures.moves} moves, from each release to the settled board: work median ${figures.workMedianMs} ms, ` +
    `95th percentile ${figures.workP95Ms} ms, max ${figures.workMaxMs} ms; between frames median ${figures.intervalMedianMs} ms, max ${figures.intervalMaxMs} ms; ` +
    `the browser's trace: ${traced.count} animation frames, wall median ${traced.wallMedianMs} ms, 95th percentile ${traced.wallP95Ms} ms, max ${traced.wallMaxMs} ms; ` +
    `the thread's processor time median ${traced.cpuMedianMs} ms, 95th percentile ${traced.cpuP95Ms} ms, max ${traced.cpuMaxMs} ms`;
}

/// One move with the keyboard alone: the arrow keys walk the tile indicator (window.jellomix
/// level.indicator) to the reported move's first cell, and W, A, S or D swaps it with the second.
/// Returns the level before and after and whether the indicator got there.
async function playMoveByKeys(page) {
  const before = (await status(page)).level;
  const [toX, toY] = before.swap.to;
  const [fromX, fromY] = before.swap.from;
  let reached = false;
  for (let presses = 0; presses < 40; ++presses) {
    const { x, y } = (await status(page)).level.indicator;
    if (x === fromX && y === fromY) { reached = true; break; }
    const key = x !== fromX ? (x < fromX ? 'ArrowRight' : 'ArrowLeft') : (y < fromY ? 'ArrowDown' : 'ArrowUp');
    await page.keyboard.press(key);
    await waitFor(page, `(game) => game.level.indicator.x !== ${x} || game.level.indicator.y !== ${y}`, 2000);
  }
  const swapKey = toX > fromX ? 'd' : toX < fromX ? 'a' : toY > fromY ? 's' : 'w';
  await page.keyboard.press(swapKey);
  const scored = await waitFor(page, `(game) => game.level && game.level.score > ${before.score}`, 10000);
  await waitFor(page, '(game) => game.level && game.level.settled && game.level.swap', 20000);
  return { before, after: (await status(page)).level, reached, scored };
}

/// Leaves the level through the pause button, "Leave level" and "Leave"; true once on the map.
async function leaveLevel(page) {
  return await tapButton(page, 'SettingsButton', Portrait) &&
    await waitFor(page, '(game) => game.popup === "Popups/InGameSettingsPopup"', 5000) &&
    await tapButton(page, 'ExitButton', Portrait) &&
    await waitFor(page, '(game) => game.popup === "Popups/ExitGamePopup"', 5000) &&
    await sleep(600).then(() => tapButton(page, 'ExitButton', Portrait)) &&
    await waitFor(page, '(game) => game.scene === "LevelScene"', 10000);
}

/// A saved game as the game's preference store keeps it (an SQLite database of that schema, see
/// src/engine/PreferenceStore.h), written by Python's sqlite3 into `file`; its bytes.
function savedGame(file, values) {
  const script = `
import sqlite3, sys, json
db = sqlite3.connect(sys.argv[1])
db.execute("PRAGMA user_version = 1")
db.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, text_value TEXT)")
for key, value in json.loads(sys.argv[2]).items():
    db.execute("INSERT INTO prefs VALUES (?, 0, ?, NULL)", (key, value))
db.commit()
db.close()
`;
  rmSync(file, { force: true });
  execFileSync('python3', ['-c', script, file, JSON.stringify(values)]);
  return readFileSync(file);
}

/// Replaces the saved game in the browser's storage of the page's origin with `bytes`: the entry
/// the game itself last saved keeps its place and kind, with new contents and a newer time, so
/// the next start reads it as the game's own. The game must not run on the page meanwhile.
async function replaceSavedGame(page, bytes) {
  return page.evaluate((data) => new Promise((done) => {
    const open = indexedDB.open('/persist');
    open.onerror = () => done('cannot open the storage');
    open.onsuccess = () => {
      const db = open.result;
      const files = db.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
      const get = files.get('/persist/progress.db');
      get.onsuccess = () => {
        const entry = get.result;
        if (!entry) return done('no saved game to replace');
        entry.contents = new Uint8Array(data);
        entry.timestamp = new Date();
        const put = files.put(entry, '/persist/progress.db');
        put.onsuccess = () => done('');
        put.onerror = () => done('cannot write the saved game');
      };
      get.onerror = () => done('cannot read the saved game');
    };
  }), Array.from(bytes));
}

/// True when a point (device pixels) lies on a screen of this size.
const inside = (point, screen) => point.x >= 0 && point.y >= 0 && point.x < screen.width && point.y < screen.height;

async function run() {
  if (!existsSync(join(options.site, 'index.html'))) throw new Error(`no web build in ${options.site}: run make web`);
  mkdirSync(options.out, { recursive: true });
  const site = { root: options.site, offline: false, refused: 0, served: 0, requested: [] };
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}${SitePath}`;
  const profile = mkdtempSync(join(tmpdir(), 'jellomix-chromium-'));
  // SwiftShader (Chromium's software GPU, shipped with Debian's chromium) stands in for a phone's
  // GPU, for WebGL and for compositing the page alike. Without a GPU at all (--disable-gpu) Chromium
  // composites in software and reads the whole WebGL canvas back every frame, which no phone does:
  // at 1170 x 2532 pixels that alone holds a frame at 35 to 40 ms.
  const args = ['--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-default-apps', '--mute-audio', '--autoplay-policy=user-gesture-required'];
  if (process.getuid?.() === 0) args.push('--no-sandbox'); // Chromium refuses to run its sandbox as root
  const browser = await puppeteer.launch({ executablePath: options.chromium, headless: true, userDataDir: profile, args, defaultViewport: null });
  const consoleLines = [];
  try {
    const page = await browser.newPage();
    const consoleErrors = [];
    page.on('console', (message) => {
      consoleLines.push(`${message.type()}: ${message.text()}`);
      if (message.type() === 'error') consoleErrors.push(message.text());
    });
    page.on('pageerror', (error) => consoleErrors.push(`page error: ${error.message}`));
    page.on('requestfailed', (request) => {
      // Offline, the page's check for a new worker fails, as it should.
      if (!site.offline) consoleErrors.push(`request failed: ${request.url()} (${request.failure()?.errorText})`);
    });
    page.on('response', (response) => { if (response.status() >= 400) consoleErrors.push(`HTTP ${response.status()}: ${response.url()}`); });
    await page.emulate({ viewport: Portrait, userAgent: await browser.userAgent() });

    // The loading bar's values, from the first moment of each page.
    await page.evaluateOnNewDocument(() => {
      window.loadingSteps = [];
      document.addEventListener('DOMContentLoaded', () => {
        const bar = document.getElementById('loading');
        if (!bar) return; // a page without the game
        new MutationObserver(() => window.loadingSteps.push(Number(bar.getAttribute('aria-valuenow'))))
          .observe(bar, { attributes: true, attributeFilter: ['aria-valuenow'] });
      });
    });

    // 1. First load.
    const started = Date.now();
    await page.goto(`${url}?seed=${Seed}`, { waitUntil: 'load', timeout: StartTimeoutMs });
    const first = await waitForFirstFrame(page);
    report.firstLoadWallMs = Date.now() - started;
    report.webgl = await page.evaluate(() => {
      const gl = document.createElement('canvas').getContext('webgl');
      const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
      return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : 'unknown';
    });
    report.firstFrameMs = Math.round(first.firstFrameMs);
    // What the page had fetched by its first frame: the time to interactive is the first frame's,
    // as the home scene takes a tap from that frame on.
    const fetchedFirst = await page.evaluate((firstFrame) => [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
      .filter((entry) => entry.responseEnd <= firstFrame).map((entry) => entry.name), first.firstFrameMs);
    report.firstFrameDownload = downloadOf(fetchedFirst);
    report.interactiveMs = report.firstFrameMs;
    report.start = Object.fromEntries(['mainMs', 'videoMs', 'mediaMs', 'devicesMs', 'startMs', 'storeMs', 'servicesMs', 'rendererMs', 'startedMs', 'sceneBuildMs', 'firstStepMs', 'audioOpenMs'].map((key) => [key, first[key] === undefined ? null : Math.round(first[key])]));
    const whole = downloadOf(siteFiles(options.site).map((file) => new URL(file, url).href));
    report.wholeGame = { files: whole.files.length, bytes: whole.bytes, gzipBytes: whole.gzipBytes };
    console.log(`     first frame of the home scene: ${megabytes(report.firstFrameDownload.gzipBytes)} MB with gzip -9 ` +
      `(${megabytes(report.firstFrameDownload.bytes)} MB as served: ${report.firstFrameDownload.files.map((entry) => `${entry.file} ${megabytes(entry.gzipBytes)}`).join(', ')}); ` +
      `interactive ${report.interactiveMs} ms after navigation (the game's main at ${report.start.mainMs} ms, ` +
      `SDL's video at ${report.start.videoMs} ms, images and fonts at ${report.start.mediaMs} ms, its window made at ${report.start.devicesMs} ms, ` +
      `its start (saved data read) at ${report.start.startMs} ms, the store open at ${report.start.storeMs} ms, the services at ${report.start.servicesMs} ms, its renderer (the WebGL context) made at ${report.start.rendererMs} ms, ` +
      `the start done at ${report.start.startedMs} ms, ` +
      `building the home scene ${report.start.sceneBuildMs} ms, its first frame ${report.start.firstStepMs} ms, ` +
      `the audio opened after it in ${report.start.audioOpenMs} ms); the whole game ${megabytes(whole.bytes)} MB (${megabytes(whole.gzipBytes)} MB with gzip -9)`);
    check(!first.fault, `the game started${first.fault ? ': ' + first.fault : ''}`);
    check(first.scene === 'HomeScene', `the home scene is open (${first.scene})`);
    check(first.width === Portrait.width * 3 && first.height === Portrait.height * 3, `the game draws at ${first.width}x${first.height} device pixels`);
    const canvas = await page.evaluate(() => { const c = document.getElementById('canvas'); const r = c.getBoundingClientRect(); return { width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height, scrollable: document.scrollingElement.scrollHeight > innerHeight }; });
    check(canvas.width === 1170 && canvas.height === 2532 && canvas.cssWidth === 390 && canvas.cssHeight === 844, `the canvas fills the screen (${canvas.cssWidth}x${canvas.cssHeight} CSS, ${canvas.width}x${canvas.height} pixels)`);
    check(!canvas.scrollable, 'the page does not scroll');
    await page.waitForFunction(() => document.getElementById('loading').classList.contains('done'), { timeout: 5000 });
    const steps = await page.evaluate(() => window.loadingSteps);
    report.loadingSteps = steps;
    check(steps.length > 0 && steps[steps.length - 1] === 100 && steps.every((value, index) => index === 0 || value >= steps[index - 1]),
      `the loading bar fills up to 100% and never goes back (${steps.join(', ')})`);
    await sleep(1500); // the home scene's fade-in
    report.home = await screenshot(page, 'home-portrait.png', Portrait);
    report.homeFrames = await page.evaluate(() => window.jellomix.frameMs);

    // A tap reaches the game as the pointer, at the device pixels under the finger, and lets the
    // page's audio start (browsers keep it suspended until the player touches the page).
    const audioState = () => page.evaluate(() => (window.Module.SDL2 && window.Module.SDL2.audioContext ? window.Module.SDL2.audioContext.state : 'none'));
    // Headless Chromium lets audio start without a gesture: suspend it as a phone's browser would.
    await page.evaluate(() => window.Module.SDL2?.audioContext?.suspend());
    const audioBefore = await audioState();
    const tapPoint = { x: 60, y: 700 }; // the background, away from the buttons
    await tap(page, tapPoint.x, tapPoint.y);
    await waitFor(page, '(game) => game.pointerDowns > 0', 5000);
    const tapped = await status(page);
    check(tapped.pointerDowns === 1 && Math.abs(tapped.pointerX - tapPoint.x * 3) <= 3 && Math.abs(tapped.pointerY - tapPoint.y * 3) <= 3,
      `a tap at (${tapPoint.x}, ${tapPoint.y}) arrives as the pointer at (${tapped.pointerX}, ${tapped.pointerY}) device pixels`);
    await page.waitForFunction(() => window.Module.SDL2 && window.Module.SDL2.audioContext && window.Module.SDL2.audioContext.state === 'running', { timeout: 3000 }).catch(() => {});
    const audioAfter = await audioState();
    report.audio = { beforeTap: audioBefore, afterTap: audioAfter };
    check(audioBefore === 'suspended' && audioAfter === 'running', `the first touch starts the audio (${audioBefore} before, ${audioAfter} after)`);

    // 2. Play: on a first start the play button goes straight into level 1.
    const fresh = (await status(page)).player;
    check(fresh && fresh.nextLevel === 0 && fresh.lives > 0, `a fresh player: no level finished, ${fresh?.lives} lives`);
    check(await tapButton(page, 'PlayButton', Portrait), 'the home scene shows its play button');
    const inLevel = await waitFor(page, '(game) => game.scene === "GameScene" && game.level && game.level.number === 1', 10000);
    check(inLevel, `a tap on play starts level 1 (${(await status(page)).scene})`);
    // The goals show first and close themselves after 2.4 s; a first play of level 1 then opens
    // its tutorial, which is walked by touch: the host's continue button, and the swap it shows.
    const tutorialOpen = await waitFor(page, '(game) => game.popup === "Popups/TutorialPopup" && game.tutorial', 15000);
    check(tutorialOpen, `level 1 opens its tutorial after the goals (${(await status(page)).popup})`);
    let shownSwap = null;
    for (let guard = 0; tutorialOpen && guard < 20; ++guard) {
      const now = await status(page);
      if (now.popup !== 'Popups/TutorialPopup' || !now.tutorial) break;
      const step = now.tutorial.step;
      if (now.tutorial.trigger === 'Tap') {
        check(await tapButton(page, 'ContinueButton', Portrait), `tutorial step ${step}: the host's dialog offers to continue`);
        await waitFor(page, `(game) => !game.tutorial || game.tutorial.step !== ${step}`, 5000);
      } else if (now.tutorial.trigger === 'Match') {
        await waitFor(page, '(game) => game.level && game.level.settled && game.level.swap', 5000);
        const before = (await status(page)).level;
        shownSwap = now.tutorial.enabledCells;
        await dragSwap(page, before.swap, Portrait);
        const went = await waitFor(page, `(game) => game.level.score > ${before.score} && (!game.tutorial || game.tutorial.step !== ${step})`, 15000);
        check(went, `the tutorial's shown swap ${JSON.stringify(shownSwap)}, made by touch, scores and the tutorial goes on (${before.score} to ${(await status(page)).level.score})`);
      } else {
        break;
      }
    }
    check(shownSwap !== null, 'the tutorial showed a swap, and the finger\'s swap was played');
    report.tutorialSwap = shownSwap;
    // Once the tutorial is over the board takes any move.
    const ready = await waitFor(page, '(game) => game.level && game.level.settled && game.level.swap && game.popup === ""', 15000);
    const playing = await status(page);
    check(ready && playing.level.started && playing.level.swap, `the goals closed and the board offers a move (${JSON.stringify(playing.level.swap)})`);
    if (!ready || !playing.level.swap) throw new Error('level 1 never became playable');
    // The first move is checked; it and the next ones give the cascade figures. The score stays
    // well under level 1's goal (6000), so the level is still on for the moves after.
    const cascades = await playCascades(page, Portrait, 3500);
    const move = cascades.first;
    report.cascade = { scoreBefore: move.before.score, scoreAfter: move.after.score, movesBefore: move.before.moves, movesAfter: move.after.moves, ...cascades.figures };
    report.cascadeWithSwipe = move.withSwipe;
    check(move.scored && move.after.score > move.before.score, `a touch drag makes the swap and the score changes (${move.before.score} to ${move.after.score})`);
    check(move.after.moves === move.before.moves - 1, `the move is counted (${move.before.moves} moves left, then ${move.after.moves})`);
    console.log(`${describeCascade('portrait cascades', report.cascade)} (the first move with its swipe: between frames max ${move.withSwipe.intervalMaxMs} ms)`);
    report.game = await screenshot(page, 'game-portrait.png', Portrait);
    // The same board with the keyboard alone (a desktop player without a mouse).
    const keys = await playMoveByKeys(page);
    check(keys.reached, `the arrow keys walk the tile indicator to the move at ${JSON.stringify(keys.before.swap.from)} (${JSON.stringify(keys.after.indicator)})`);
    check(keys.scored && keys.after.score > keys.before.score && keys.after.moves === keys.before.moves - 1,
      `a swap key makes the move: the score changes (${keys.before.score} to ${keys.after.score}) and it is counted (${keys.before.moves} to ${keys.after.moves} moves left)`);
    report.keyboardMove = { scoreBefore: keys.before.score, scoreAfter: keys.after.score };

    // 3. Leaving a level that has been played costs a life: pause, "Leave level", "Leave".
    const livesBefore = (await status(page)).player.lives;
    check(await tapButton(page, 'SettingsButton', Portrait), 'the level shows its pause button');
    check(await waitFor(page, '(game) => game.popup === "Popups/InGameSettingsPopup"', 5000), `the pause button opens the pause popup (${(await status(page)).popup})`);
    check(await tapButton(page, 'ExitButton', Portrait), 'the pause popup offers to leave the level');
    check(await waitFor(page, '(game) => game.popup === "Popups/ExitGamePopup"', 5000), `"Leave level" asks to confirm (${(await status(page)).popup})`);
    await sleep(600); // the popup's opening animation
    await screenshot(page, 'exit-portrait.png', Portrait);
    const savedBefore = (await status(page)).savedAt ?? 0;
    check(await tapButton(page, 'ExitButton', Portrait), 'the confirmation has its leave button');
    check(await waitFor(page, '(game) => game.scene === "LevelScene"', 10000), `leaving goes to the map (${(await status(page)).scene})`);
    const left = (await status(page)).player;
    check(left.lives === livesBefore - 1, `leaving cost a life (${livesBefore} before, ${left.lives} after)`);
    await sleep(1500); // the map's fade-in
    await screenshot(page, 'map-portrait.png', Portrait);
    check(await waitFor(page, `(game) => game.savedAt > ${savedBefore}`, 10000), 'the spent life reached the browser storage');

    // 3b. The map's invite goes to the share sheet or the clipboard; its coin video, a trick clip
    // watched to the end, pays the coins and then rests.
    check(await tapButton(page, 'ShareButton', Portrait), 'the map shows its invite button');
    check(await waitFor(page, '(game) => game.shared && game.shared.length === 1', 5000), 'the invite is handed over');
    const shared = (await status(page)).shared?.[0];
    report.share = shared;
    check(shared && shared.title === 'Jellomix' && shared.text.includes('#Jellomix') && (shared.via === 'sheet' || shared.via === 'clipboard'),
      `the invite went to the ${shared?.via}: "${shared?.text}"`);
    await sleep(600);
    const coinsBefore = (await status(page)).player.coins;
    check(await tapButton(page, 'RewardedAdButton', Portrait), 'the map offers the coin video');
    check(await waitFor(page, '(game) => game.popup === "Popups/TrickClipPopup"', 5000), `the trick clip plays (${(await status(page)).popup})`);
    await sleep(5000);
    await screenshot(page, 'clip-portrait.png', Portrait);
    check(await waitFor(page, '(game) => game.popup === "Popups/AlertPopup"', 15000), `watched to the end, the reward message shows (${(await status(page)).popup})`);
    const paid = (await status(page)).player.coins;
    report.coinVideo = { coinsBefore, coinsAfter: paid };
    check(paid === coinsBefore + 20, `the coins rise by the video's 20 (${coinsBefore} to ${paid})`);
    await sleep(600);
    check(await tapButton(page, 'OkButton', Portrait), 'the reward message has its Ok button');
    check(await waitFor(page, '(game) => game.popup === "" && game.buttons && !game.buttons.RewardedAdButton && game.buttons.PlayButton', 5000),
      'the coin video then rests for four hours');

    // 4. A reload keeps the store: the visit counter written at start and the spent life.
    const visits = first.visits;
    check(Number.isInteger(visits) && visits >= 1, `the visit counter reads ${visits}`);
    const reloaded = Date.now();
    await page.reload({ waitUntil: 'load', timeout: StartTimeoutMs });
    const second = await waitForFirstFrame(page);
    report.reloadWallMs = Date.now() - reloaded;
    report.reloadFirstFrameMs = Math.round(second.firstFrameMs);
    check(second.visits === visits + 1, `after a reload the visit counter reads ${second.visits} (was ${visits})`);
    check(second.player?.lives === left.lives && second.player?.nextLevel === left.nextLevel,
      `after a reload the player still has ${second.player?.lives} lives (had ${left.lives}) and next level ${second.player?.nextLevel}`);

    // 5. A hidden page pauses the game; shown again it goes on.
    const setHidden = (hidden) => page.evaluate((value) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (value ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    const pausedAt = (await status(page)).frames;
    await sleep(500);
    const paused = await status(page);
    check(paused.paused === 1 && paused.frames === pausedAt, `hidden, the game is paused (${paused.frames - pausedAt} frames in 0.5 s)`);
    await setHidden(false);
    await waitFor(page, `(game) => game.frames > ${pausedAt + 5}`, 5000);
    const resumed = await status(page);
    check(resumed.paused === 0 && resumed.frames > pausedAt + 5, 'shown again, the game runs');

    // 6. The phone turns to landscape and the layout follows: the canvas, the home scene's
    // buttons, then a level's board, which still takes a move.
    const portraitPlay = resumed.buttons?.PlayButton;
    await page.emulate({ viewport: Landscape, userAgent: await browser.userAgent() });
    await waitFor(page, '(game) => game.width === 844 * 3 && game.height === 390 * 3', 5000);
    await sleep(1000);
    const turned = await status(page);
    const landscapeScreen = { width: turned.width, height: turned.height };
    check(turned.width === 2532 && turned.height === 1170, `in landscape the game draws at ${turned.width}x${turned.height} device pixels`);
    const play = turned.buttons?.PlayButton;
    check(play && portraitPlay && Math.abs(play.x + play.width / 2 - turned.width / 2) < 2 && play.y + play.height <= turned.height &&
      JSON.stringify(play) !== JSON.stringify(portraitPlay), `the play button moves to the middle of the wide screen (${JSON.stringify(play)})`);
    report.landscape = await screenshot(page, 'home-landscape.png', Landscape);

    await page.emulate({ viewport: Portrait, userAgent: await browser.userAgent() });
    await page.goto(`${url}?seed=${Seed}&level=1`, { waitUntil: 'load', timeout: StartTimeoutMs });
    await waitForFirstFrame(page);
    check(await waitFor(page, '(game) => game.level && game.level.settled && game.level.swap && game.popup === ""', 15000), '?level=1 opens a playable level 1');
    const portraitSwap = (await status(page)).level.swap;
    await page.emulate({ viewport: Landscape, userAgent: await browser.userAgent() });
    await waitFor(page, `(game) => game.width === 2532 && game.level && game.level.swap && JSON.stringify(game.level.swap) !== '${JSON.stringify(portraitSwap)}'`, 5000);
    await sleep(500);
    const wide = (await status(page)).level;
    check(wide.swap && inside({ x: wide.swap.fromX, y: wide.swap.fromY }, landscapeScreen) && inside({ x: wide.swap.toX, y: wide.swap.toY }, landscapeScreen) &&
      JSON.stringify(wide.swap) !== JSON.stringify(portraitSwap), `in landscape the board moves with the screen (a move at ${JSON.stringify(wide.swap)})`);
    const wideCascades = await playCascades(page, Landscape, 3500);
    const wideMove = wideCascades.first;
    check(wideMove.scored, `in landscape a drag still makes a move (score ${wideMove.before.score} to ${wideMove.after.score})`);
    report.landscapeCascade = wideCascades.figures;
    console.log(describeCascade('landscape cascades', report.landscapeCascade));
    report.gameLandscape = await screenshot(page, 'game-landscape.png', Landscape);

    // 7. Boosters: a player who has reached level 12, with coins, buys lollipops in the shop, uses
    // one by touch on a candy and sees the count drop. The player's stored progress is taken from
    // the browser's storage while no game runs (the page shows a blank page of the server), moved on
    // to level 12 with 300 coins (its lollipop tutorial done), and put back, as the game would find
    // it after playing that far.
    await page.emulate({ viewport: Portrait, userAgent: await browser.userAgent() });
    await page.goto(`${new URL(url).origin}${BlankPage}`, { waitUntil: 'load', timeout: StartTimeoutMs });
    const savedFile = (write) => page.evaluate(async (bytes) => {
      const db = await new Promise((ok, fail) => { const open = indexedDB.open('/persist', 21); open.onsuccess = () => ok(open.result); open.onerror = () => fail(open.error); });
      const result = await new Promise((ok, fail) => {
        const transaction = db.transaction(['FILE_DATA'], bytes ? 'readwrite' : 'readonly');
        const files = transaction.objectStore('FILE_DATA');
        let read = null;
        if (bytes) {
          files.put({ timestamp: new Date(), mode: 0o100666, contents: new Uint8Array(bytes) }, '/persist/progress.db');
        } else {
          const request = files.get('/persist/progress.db');
          request.onsuccess = () => { read = request.result ? [...request.result.contents] : null; };
        }
        transaction.oncomplete = () => ok(read);
        transaction.onerror = () => fail(transaction.error);
      });
      db.close();
      return result;
    }, write ?? null);
    const storedProgress = await savedFile();
    check(storedProgress !== null, 'the progress store is in the browser\'s storage');
    const prepared = join(options.out, 'boosters-progress.db');
    writeFileSync(prepared, Buffer.from(storedProgress ?? []));
    // Python's own SQLite (python3 is one of the project's packages), in the store's schema.
    execFileSync('python3', ['-c', [
      'import sqlite3, sys',
      'db = sqlite3.connect(sys.argv[1])',
      'db.executemany("INSERT OR REPLACE INTO prefs VALUES (?, 0, ?, NULL)", [("next_level", 12), ("num_coins", 300), ("num_lives", 5), ("tutorial_completed_12", 1)])',
      'db.commit()',
    ].join('\n'), prepared]);
    await savedFile([...readFileSync(prepared)]);
    await page.goto(`${url}?seed=${Seed}&level=12`, { waitUntil: 'load', timeout: StartTimeoutMs });
    await waitForFirstFrame(page);
    // A candy a tap reaches (level.piece) also says the goals reminder has finished closing: while
    // it fades out it still takes presses, the booster bar's among them.
    check(await waitFor(page, '(game) => game.level && game.level.number === 12 && game.level.settled && game.popup === "" && game.level.piece', 15000),
      `?level=12 opens a playable level 12 (${JSON.stringify((await status(page)).level)})`);
    const shopFor = await status(page);
    check(shopFor.player.nextLevel === 12 && shopFor.player.boosters.Lollipop === 0 && shopFor.level.boosterBar.Lollipop === 'more',
      `the prepared player has reached level 12 with no lollipop, and the bar invites to buy one (${JSON.stringify(shopFor.level.boosterBar)})`);
    check(await tapButton(page, 'BoosterButtonLollipop', Portrait), 'the level shows the lollipop button');
    check(await waitFor(page, '(game) => game.popup === "Popups/BuyBoostersPopup"', 5000), `a tap on a used-up booster opens the shop (${(await status(page)).popup})`);
    await sleep(600); // the popup's opening animation
    check(await tapButton(page, 'BuyButton', Portrait), 'the shop offers to buy');
    const bought = await waitFor(page, `(game) => game.popup === "" && game.player.boosters.Lollipop > 0 && game.player.coins < ${shopFor.player.coins} && ` +
      'game.level.boosterBar.Lollipop === String(game.player.boosters.Lollipop)', 5000);
    const pack = (await status(page)).player;
    check(bought, `Buy spends coins (${shopFor.player.coins} to ${pack.coins}) and the bar shows the pack (${pack.boosters.Lollipop} lollipops)`);
    await sleep(600); // the button takes presses again
    check(await tapButton(page, 'BoosterButtonLollipop', Portrait), 'the lollipop button is still there');
    check(await waitFor(page, '(game) => game.level.boosterMode && game.level.piece', 5000), 'a tap on the lollipop arms it');
    await sleep(500); // the overlay fades in
    report.boosterMode = await screenshot(page, 'boosters-portrait.png', Portrait);
    const piece = (await status(page)).level.piece;
    await tap(page, piece.x / Portrait.deviceScaleFactor, piece.y / Portrait.deviceScaleFactor);
    const lollipopsLeft = pack.boosters.Lollipop - 1;
    const used = await waitFor(page, `(game) => !game.level.boosterMode && game.player.boosters.Lollipop === ${lollipopsLeft} && ` +
      `game.level.boosterBar.Lollipop === "${lollipopsLeft === 0 ? 'more' : lollipopsLeft}"`, 5000);
    check(used, `a tap on a candy uses the lollipop and the bar's count drops to ${lollipopsLeft} (${JSON.stringify((await status(page)).level.boosterBar)})`);
    // The rest of the run plays on as the player from before this step.
    await page.goto(`${new URL(url).origin}${BlankPage}`, { waitUntil: 'load', timeout: StartTimeoutMs });
    if (storedProgress) await savedFile(storedProgress);
    await page.goto(`${url}?seed=${Seed}`, { waitUntil: 'load', timeout: StartTimeoutMs });
    await waitForFirstFrame(page);

    report.framesDrawn = (await status(page)).frames;

    // 8. Installable, and playable offline.
    await page.emulate({ viewport: Portrait, userAgent: await browser.userAgent() });
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      const response = await fetch(link.href);
      const body = await response.json();
      const icons = await Promise.all(body.icons.map(async (icon) => {
        const image = new Image();
        image.src = new URL(icon.src, link.href).href;
        await image.decode();
        return { ...icon, width: image.naturalWidth, height: image.naturalHeight };
      }));
      return { ...body, icons };
    });
    report.manifest = { display: manifest.display, orientation: manifest.orientation, icons: manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose}`) };
    const icon = (size, purpose) => manifest.icons.find((entry) => entry.sizes === `${size}x${size}` && entry.purpose === purpose && entry.width === size && entry.height === size);
    check(manifest.display === 'fullscreen' && manifest.orientation === 'any' && manifest.start_url === './' && manifest.scope === './',
      `the manifest asks for full screen in any orientation, from the page's own folder (${manifest.display}, ${manifest.orientation}, ${manifest.start_url})`);
    check(icon(192, 'any') && icon(512, 'any') && icon(512, 'maskable'), `the manifest's icons load at their sizes (${report.manifest.icons.join(', ')})`);
    check(await waitFor(page, '(game) => game.offline && game.offline.state === "ready" && game.offline.controlled', 30000),
      `the offline cache serves the page (${JSON.stringify((await status(page)).offline)})`);
    const cached = await page.evaluate(async () => {
      const names = await caches.keys();
      let bytes = 0, files = 0;
      for (const name of names) {
        for (const request of await (await caches.open(name)).keys()) {
          bytes += (await (await caches.match(request, { cacheName: name })).arrayBuffer()).byteLength;
          ++files;
        }
      }
      const estimate = await navigator.storage.estimate();
      return { names, bytes, files, storageUsage: estimate.usage };
    });
    const firstBuild = (await status(page)).offline;
    report.offlineCache = { version: firstBuild.version, files: cached.files, bytes: cached.bytes, caches: cached.names.length, storageUsage: cached.storageUsage };
    check(cached.names.length === 1 && cached.files === firstBuild.files && cached.bytes === firstBuild.bytes,
      `the cache holds the whole build: ${cached.files} files, ${(cached.bytes / 1e6).toFixed(2)} MB, version ${firstBuild.version}`);

    const stored = (await status(page)).player;
    const visitsOnline = (await status(page)).visits;
    await page.setOfflineMode(true);
    site.offline = true;
    await page.goto(`${url}?seed=${Seed}`, { waitUntil: 'load', timeout: StartTimeoutMs });
    const offlineStart = await waitForFirstFrame(page);
    check(!offlineStart.fault && offlineStart.scene === 'HomeScene', `offline, a reload starts the game (${offlineStart.scene}; ${site.refused} requests reached the server, which answers none)`);
    check(offlineStart.visits === visitsOnline + 1 && offlineStart.player?.lives === stored.lives && offlineStart.player?.nextLevel === stored.nextLevel,
      `offline, the stored progress is there (visit ${offlineStart.visits}, ${offlineStart.player?.lives} lives, next level ${offlineStart.player?.nextLevel})`);
    await sleep(1000);
    check(await tapButton(page, 'PlayButton', Portrait), 'offline, the home scene shows its play button');
    const offlineLevel = await waitFor(page, '(game) => game.level && game.level.settled && game.level.swap && game.popup === ""', 20000);
    check(offlineLevel, `offline, play opens a playable level (${(await status(page)).scene})`);
    if (offlineLevel) {
      const offlineMove = await playMove(page, Portrait);
      check(offlineMove.scored, `offline, a drag makes a move (score ${offlineMove.before.score} to ${offlineMove.after.score})`);
    }
    const offlineLives = (await status(page)).player.lives;
    const offlineSaved = (await status(page)).savedAt ?? 0;
    check(await leaveLevel(page), 'offline, leaving the level goes to the map');
    check(await waitFor(page, `(game) => game.savedAt > ${offlineSaved}`, 10000), 'offline, the spent life reaches the browser storage');
    await page.goto(`${url}?seed=${Seed}`, { waitUntil: 'load', timeout: StartTimeoutMs });
    const offlineAgain = await waitForFirstFrame(page);
    check(offlineAgain.player?.lives === offlineLives - 1, `offline, another reload still has the spent life spent (${offlineLives} before, ${offlineAgain.player?.lives} after)`);
    await page.setOfflineMode(false);
    site.offline = false;

    // 9. A second build on the server. The running game keeps its build; the title screen offers
    // the new one and a tap starts it.
    const secondSite = join(options.out, 'second-site');
    rmSync(secondSite, { recursive: true, force: true });
    cpSync(options.site, secondSite, { recursive: true });
    appendFileSync(join(secondSite, 'style.css'), '/* the second build of the smoke test */\n');
    execFileSync('python3', [join(here, 'make-service-worker.py'), secondSite, join(here, '../../web/service-worker.js')]);
    site.root = secondSite;
    const beforeUpdate = (await status(page)).player;
    await page.goto(`${url}?seed=${Seed}`, { waitUntil: 'load', timeout: StartTimeoutMs });
    await waitForFirstFrame(page);
    const offered = await waitFor(page, '(game) => game.scene === "HomeScene" && game.buttons && game.buttons.UpdateButton', 30000);
    const waitingState = await status(page);
    check(offered, `the title screen offers the new version (${JSON.stringify(waitingState.offline)})`);
    check(waitingState.offline?.version === firstBuild.version, `meanwhile the old build keeps running (${waitingState.offline?.version})`);
    await sleep(800);
    await screenshot(page, 'update-offer.png', Portrait);
    const navigated = page.waitForNavigation({ waitUntil: 'load', timeout: StartTimeoutMs });
    check(await tapButton(page, 'UpdateButton', Portrait), 'the offer is a button');
    await navigated.catch(() => {});
    await waitForFirstFrame(page);
    check(await waitFor(page, `(game) => game.offline && game.offline.state === "ready" && game.offline.version && game.offline.version !== "${firstBuild.version}"`, 20000),
      `a tap starts the new build (${(await status(page)).offline?.version})`);
    const afterUpdate = await page.evaluate(async () => ({ caches: (await caches.keys()).length, style: [...document.styleSheets].length }));
    const updated = await status(page);
    check(afterUpdate.caches === 1, `the old version's cache is gone (${afterUpdate.caches} cache)`);
    check(updated.player?.lives === beforeUpdate.lives && updated.player?.nextLevel === beforeUpdate.nextLevel, `the new build has the stored progress (${updated.player?.lives} lives)`);
    check(!updated.buttons?.UpdateButton, 'the new build offers no update');
    report.secondVersion = updated.offline?.version;

    // 9. A day with a gift: a player at level 8 who has had the extra-moves chest, with the coin
    // chest due and the wheel not yet spun today. The page leaves the game for a blank page of the
    // same site while the saved game is replaced, so no running game writes over it.
    await page.emulate({ viewport: Portrait, userAgent: await browser.userAgent() });
    await page.goto(`${new URL(url).origin}${BlankPage}`, { waitUntil: 'load', timeout: StartTimeoutMs });
    const saved = savedGame(join(options.out, 'gift-day.db'), {
      next_level: 8, gift_booster_extramoves: 1, num_lives: 5, num_coins: 300, sound_enabled: 1, music_enabled: 1,
      level_stars_1: 3, level_stars_2: 2, level_stars_3: 3, level_stars_4: 1, level_stars_5: 2, level_stars_6: 3, level_stars_7: 2,
    });
    const replaced = await replaceSavedGame(page, saved);
    check(replaced === '', `the saved game of a player at level 8 is in the browser's storage${replaced ? ': ' + replaced : ''}`);
    await page.goto(`${url}?seed=${Seed}&scene=LevelScene`, { waitUntil: 'load', timeout: StartTimeoutMs });
    await waitForFirstFrame(page);
    const giftDay = (await status(page)).player;
    check(giftDay?.nextLevel === 8 && giftDay?.coins === 300, `the map opens for that player (next level ${giftDay?.nextLevel}, ${giftDay?.coins} coins)`);
    check(await waitFor(page, '(game) => game.popup === "Popups/GiftPopup"', 10000), `a chest is handed out on the map (${(await status(page)).popup})`);
    await sleep(1200); // the chest lands
    await screenshot(page, 'gift-closed.png', Portrait);
    check(await tapButton(page, 'Chest', Portrait), 'the gift popup shows its chest');
    const rose = await waitFor(page, '(game) => game.player && game.player.coins === 330', 5000);
    check(rose, `a touch opens the chest and the coins rise by 30 (${(await status(page)).player?.coins})`);
    await sleep(1200); // the lid, the sparkles and the coin rising out
    await screenshot(page, 'gift-opened.png', Portrait);
    check(await tapButton(page, 'ActionButton', Portrait), 'the opened chest offers to collect');
    check(await waitFor(page, '(game) => game.popup === "" && game.buttons && game.buttons.SpinWheelButton', 5000),
      'collected, the map shows the wheel\'s button');
    await sleep(800); // the gift popup's close and its darkening's fade, which takes the touch meanwhile
    check(await tapButton(page, 'SpinWheelButton', Portrait), 'the wheel\'s button takes a tap');
    check(await waitFor(page, '(game) => game.popup === "Popups/SpinWheelPopup"', 5000), `the daily wheel opens (${(await status(page)).popup})`);
    await sleep(1500);
    await screenshot(page, 'wheel-spinning.png', Portrait);
    const beforeSpin = (await status(page)).player.coins;
    check(await tapButton(page, 'ActionButton', Portrait), 'the wheel offers Stop');
    // It slows down for 12 seconds after reaching its stop angle, up to a turn away.
    const stopped = await waitFor(page, `(game) => game.buttons && game.buttons.ActionButton && game.player.coins >= ${beforeSpin + 10}`, 25000);
    const afterSpin = (await status(page)).player.coins;
    check(stopped, `the wheel stops and pays the day's bonus of 10 coins and its prize (${beforeSpin} to ${afterSpin})`);
    await sleep(300);
    await screenshot(page, 'wheel-stopped.png', Portrait);
    check(await tapButton(page, 'ActionButton', Portrait), 'the stopped wheel offers Claim');
    await sleep(700);
    check(await tapButton(page, 'ActionButton', Portrait), 'the claimed prize offers Continue');
    check(await waitFor(page, '(game) => game.popup === "" && game.buttons && !game.buttons.SpinWheelButton', 5000),
      'the wheel closes and its button is gone for the day');
    report.rewards = { coinsBeforeGift: giftDay?.coins, coinsAfterGift: 330, coinsBeforeSpin: beforeSpin, coinsAfterSpin: afterSpin };

    // 10. Half a deployment: the third build's worker lists a style sheet the server does not have
    // yet. Its install must fail whole, and the second build go on serving.
    const thirdSite = join(options.out, 'third-site');
    rmSync(thirdSite, { recursive: true, force: true });
    cpSync(secondSite, thirdSite, { recursive: true });
    const styleBefore = readFileSync(join(thirdSite, 'style.css'));
    appendFileSync(join(thirdSite, 'style.css'), '/* the third build of the smoke test */\n');
    execFileSync('python3', [join(here, 'make-service-worker.py'), thirdSite, join(here, '../../web/service-worker.js')]);
    writeFileSync(join(thirdSite, 'style.css'), styleBefore);
    site.root = thirdSite;
    site.requested = [];
    await page.goto(`${url}?seed=${Seed}`, { waitUntil: 'load', timeout: StartTimeoutMs });
    await waitForFirstFrame(page);
    // The new worker fetches the style sheet twice (from the HTTP cache, then past it) and gives up.
    const styleFetches = () => site.requested.filter((path) => path === `${SitePath}style.css`).length;
    for (let tries = 0; tries < 100 && styleFetches() < 2; ++tries) await sleep(100);
    const half = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      for (let tries = 0; tries < 100 && registration.installing; ++tries) await new Promise((done) => setTimeout(done, 100));
      return { waiting: !!registration.waiting, installing: !!registration.installing, caches: (await caches.keys()).length };
    });
    await sleep(500);
    const halfState = await status(page);
    check(styleFetches() >= 2 && !half.waiting && !half.installing, `a half-deployed build does not install (style sheet fetched ${styleFetches()} times, waiting: ${half.waiting})`);
    check(!halfState.buttons?.UpdateButton && halfState.offline?.version === updated.offline?.version && half.caches === 1,
      `nothing is offered and the running build keeps its cache whole (${halfState.offline?.version}, ${half.caches} cache)`);
    check(consoleErrors.length === 0, `no console errors${consoleErrors.length ? ':\n  ' + consoleErrors.join('\n  ') : ''}`);

    // 11. The packages after the start, each case in a browser of its own (no offline cache yet):
    // a player of Japanese gets the font of its script before any text shows; a package the server
    // cannot give is one line on the console, and the game goes on (English for a language without
    // its font, a level without the later package); and from when on a tap is taken.
    site.root = options.site;
    const packageCases = [
      { name: 'Japanese', languages: ['ja-JP', 'ja'], failing: [], language: 'jaJP', cjk: 'arrived', shot: 'home-japanese.png' },
      { name: 'Japanese, its font unavailable', languages: ['ja-JP', 'ja'], failing: [['cjk.data', 1000]], language: 'enUS', cjk: 'failed', shot: 'home-japanese-without-font.png' },
      // Refused once: the screen stays covered after the tap on play until the next try brings it.
      { name: 'the later package refused once', languages: ['en-US', 'en'], failing: [['later.data', 1]], language: 'enUS', play: true },
      { name: 'taps from the navigation on', languages: ['en-US', 'en'], failing: [], language: 'enUS', probe: true },
    ];
    for (const entry of packageCases) {
      const context = await browser.createBrowserContext();
      try {
        const other = await context.newPage();
        const errors = [];
        other.on('console', (message) => {
          consoleLines.push(`(${entry.name}) ${message.type()}: ${message.text()}`);
          // The browser's own line for the refused download is not the game's.
          if (message.type() === 'error' && !/^Failed to load resource/.test(message.text())) errors.push(message.text());
        });
        other.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
        await other.emulate({ viewport: Portrait, userAgent: await browser.userAgent() });
        await other.evaluateOnNewDocument((languages) => {
          Object.defineProperty(navigator, 'languages', { get: () => languages });
          Object.defineProperty(navigator, 'language', { get: () => languages[0] });
          // When each finger came down, in the page's time (for the taps from the navigation on).
          window.probeTaps = [];
          document.addEventListener('touchstart', () => window.probeTaps.push(performance.now()), true);
        }, entry.languages);
        // The page's own requests (not the offline cache's): a refused one is answered with nothing.
        const refusals = new Map(entry.failing);
        await other.setRequestInterception(true);
        other.on('request', (request) => {
          const file = new URL(request.url()).pathname.slice(SitePath.length);
          const left = refusals.get(file) ?? 0;
          if (left > 0) {
            refusals.set(file, left - 1);
            request.respond({ status: 503, contentType: 'text/plain', body: 'unavailable' });
          } else {
            request.continue();
          }
        });
        const navigated = other.goto(`${url}?seed=${Seed}`, { waitUntil: 'load', timeout: StartTimeoutMs });
        if (entry.probe) {
          // A finger on the title screen's background every 20 ms from the navigation on, until
          // the game has counted one, as an impatient player would.
          for (let tries = 0; tries < 1000; ++tries) {
            try {
              if ((await other.evaluate(() => window.jellomix?.pointerDowns ?? 0)) > 0) break;
              await other.touchscreen.tap(60, 700);
            } catch { /* the page is not there yet */ }
            await sleep(20);
          }
        }
        await navigated;
        const opened = await waitForFirstFrame(other);
        check(!opened.fault && opened.scene === 'HomeScene' && opened.language === entry.language,
          `${entry.name}: the home scene opens in ${opened.language} (${opened.scene}, the font package ${opened.packages?.cjk ?? 'not asked for'})`);
        if (entry.cjk) check(opened.packages?.cjk === entry.cjk, `${entry.name}: at the first frame the CJK font has ${opened.packages?.cjk}`);
        if (entry.shot) {
          await sleep(1500);
          await screenshot(other, entry.shot, Portrait);
        }
        if (entry.play) {
          const failed = await waitFor(other, '(game) => game.packages && game.packages.later === "failed"', 10000);
          check(await tapButton(other, 'PlayButton', Portrait), `${entry.name}: the home scene shows its play button`);
          const covered = await waitFor(other, '(game) => game.scene === "GameScene"', 3000);
          const went = await waitFor(other, '(game) => game.scene === "GameScene" && game.level && game.level.started', 30000);
          check(failed && !covered && went, `${entry.name}: a tap on play waits for the next try, then level 1 starts (${(await status(other)).scene})`);
        }
        if (entry.probe) {
          await waitFor(other, '(game) => game.pointerDowns > 0', 10000);
          await sleep(300);
          const probe = await other.evaluate(() => {
            const taps = window.probeTaps;
            const counted = window.jellomix.pointerDowns;
            const timing = (file) => performance.getEntriesByType('resource').find((item) => item.name.endsWith(file));
            const navigation = performance.getEntriesByType('navigation')[0];
            return {
              firstTakenMs: taps[Math.max(0, taps.length - counted)], counted,
              pageMs: navigation.responseEnd, scriptMs: timing('index.js')?.responseEnd, wasmMs: timing('index.wasm')?.responseEnd,
              dataMs: timing('index.data')?.responseEnd, mainMs: window.jellomix.mainMs, startMs: window.jellomix.startMs,
              videoMs: window.jellomix.videoMs,
              devicesMs: window.jellomix.devicesMs, rendererMs: window.jellomix.rendererMs, startedMs: window.jellomix.startedMs,
              firstFrameMs: window.jellomix.firstFrameMs, sceneBuildMs: window.jellomix.sceneBuildMs, firstStepMs: window.jellomix.firstStepMs,
            };
          });
          report.interactive = Object.fromEntries(Object.entries(probe).map(([key, value]) => [key, value === undefined ? null : Math.round(value)]));
          console.log(`     from the navigation: the page ${report.interactive.pageMs} ms, index.js ${report.interactive.scriptMs} ms, index.wasm ${report.interactive.wasmMs} ms, ` +
            `index.data ${report.interactive.dataMs} ms, the game's main ${report.interactive.mainMs} ms, SDL's video ${report.interactive.videoMs} ms, ` +
            `its window ${report.interactive.devicesMs} ms, its start (saved data read) ${report.interactive.startMs} ms, its renderer ${report.interactive.rendererMs} ms, the start done ${report.interactive.startedMs} ms, ` +
            `first frame ${report.interactive.firstFrameMs} ms (building the scene ${report.interactive.sceneBuildMs} ms, its first frame ${report.interactive.firstStepMs} ms); ` +
            `a tap is taken from ${report.interactive.firstTakenMs} ms on`);
          check(probe.counted > 0, `${entry.name}: a press made while the page loads is taken (from ${report.interactive.firstTakenMs} ms)`);
        }
        // Only the package's own line: the page names the file and the fault; nothing else fails.
        const expected = entry.failing.map(([file]) => new RegExp(`package ${file.replace('.', '\\.')} cannot be fetched`));
        const unexpected = errors.filter((line) => !expected.some((pattern) => pattern.test(line)));
        check(expected.every((pattern) => errors.filter((line) => pattern.test(line)).length === 1) && unexpected.length === 0,
          `${entry.name}: ${expected.length ? 'one line names the package that failed' : 'no console errors'}${errors.length ? ':\n  ' + errors.join('\n  ') : ''}`);
      } finally {
        await context.close();
      }
    }
  } finally {
    writeFileSync(join(options.out, 'console.txt'), consoleLines.join('\n') + '\n');
    await browser.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

try {
  await run();
} catch (error) {
  failures.push(error.message);
  console.log(`FAIL ${error.stack ?? error}`);
}
report.failures = failures;
mkdirSync(options.out, { recursive: true });
writeFileSync(join(options.out, 'report.json'), JSON.stringify(report, null, 2) + '\n');
console.log(`smoke-test: ${failures.length === 0 ? 'passed' : failures.length + ' failed'}; first frame ${report.firstFrameMs} ms after navigation (reload ${report.reloadFirstFrameMs} ms); ` +
  `first frame from ${report.firstFrameDownload ? megabytes(report.firstFrameDownload.gzipBytes) : '?'} MB (gzip -9), whole game ${report.wholeGame ? megabytes(report.wholeGame.bytes) : '?'} MB; ` +
  `cascade work per frame (median / 95th percentile / max, frames): portrait ${report.cascade?.workMedianMs} / ${report.cascade?.workP95Ms} / ${report.cascade?.workMaxMs} ms, ${report.cascade?.count}; ` +
  `landscape ${report.landscapeCascade?.workMedianMs} / ${report.landscapeCascade?.workP95Ms} / ${report.landscapeCascade?.workMaxMs} ms, ${report.landscapeCascade?.count}; ` +
  `screenshots and report.json in ${options.out}`);
process.exit(failures.length === 0 ? 0 : 1);

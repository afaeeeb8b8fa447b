// Browser smoke test of the web build: serves build/web/site on 127.0.0.1 and drives the system's
// Chromium (headless, through puppeteer-core: no browser is downloaded) on a phone-sized touch
// screen, 390 x 844 CSS pixels at a device-pixel ratio of 3.
//
//   node smoke-test.mjs [--site DIR] [--out DIR] [--chromium PATH]
//
// Steps, each failing the run with a clear line:
//   1. the page loads without console errors and the home scene draws its first frame at full
//      device resolution; the screenshot home-portrait.png shows more than the loading screen; a
//      tap arrives as the pointer and starts the audio
//   2. a reload counts one more visit: a value written to the preference store survives
//   3. the page hidden pauses the frames, shown again resumes them
//   4. turned to landscape, the canvas follows; the screenshot home-landscape.png
//   5. "?level=1" opens the game scene on level 1; the screenshot game-portrait.png
// The figures (time to the first frame, frames drawn) go to report.json in the output folder, the
// page's console to console.txt.
// Hooks for the playable game (tap play, swap, read the score) are at the end of the steps.

import { createServer } from 'node:http';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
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
};

function serve(root) {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(root) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end('not found');
      return;
    }
    response.writeHead(200, { 'Content-Type': ContentTypes[extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-store' });
    response.end(readFileSync(file));
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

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

const failures = [];
const report = {};
function check(condition, text) {
  console.log(`${condition ? 'ok  ' : 'FAIL'} ${text}`);
  if (!condition) failures.push(text);
  return condition;
}

async function status(page) {
  return page.evaluate(() => ({ ...window.jellomix }));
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
  // The home scene is a picture: many colours, and little of the loading screen's flat background.
  check(look.colours >= 24 && look.loadingShare < 0.5, `${name} shows the scene (${look.colours} colours, ${(look.loadingShare * 100).toFixed(1)}% loading background)`);
  return look;
}

/// Taps at a point given in CSS pixels; arrives in the game as a finger, so as the pointer.
export async function tap(page, x, y) {
  await page.touchscreen.tap(x, y);
}

async function run() {
  if (!existsSync(join(options.site, 'index.html'))) throw new Error(`no web build in ${options.site}: run make web`);
  mkdirSync(options.out, { recursive: true });
  const server = await serve(options.site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = mkdtempSync(join(tmpdir(), 'jellomix-chromium-'));
  const args = ['--headless', '--disable-gpu', '--enable-unsafe-swiftshader', '--no-first-run', '--disable-background-networking',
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
    page.on('requestfailed', (request) => consoleErrors.push(`request failed: ${request.url()} (${request.failure()?.errorText})`));
    page.on('response', (response) => { if (response.status() >= 400) consoleErrors.push(`HTTP ${response.status()}: ${response.url()}`); });
    await page.emulate({ viewport: Portrait, userAgent: await browser.userAgent() });

    // The loading bar's values, from the first moment of each page.
    await page.evaluateOnNewDocument(() => {
      window.loadingSteps = [];
      document.addEventListener('DOMContentLoaded', () => {
        const bar = document.getElementById('loading');
        new MutationObserver(() => window.loadingSteps.push(Number(bar.getAttribute('aria-valuenow'))))
          .observe(bar, { attributes: true, attributeFilter: ['aria-valuenow'] });
      });
    });

    // 1. First load.
    const started = Date.now();
    await page.goto(url, { waitUntil: 'load', timeout: StartTimeoutMs });
    const first = await waitForFirstFrame(page);
    report.firstLoadWallMs = Date.now() - started;
    report.firstFrameMs = Math.round(first.firstFrameMs);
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
    await new Promise((done) => setTimeout(done, 1500)); // the home scene's fade-in
    report.home = await screenshot(page, 'home-portrait.png', Portrait);
    // Frame rate on this machine, reported only (a headless software renderer is no phone).
    const framesBefore = (await status(page)).frames;
    await new Promise((done) => setTimeout(done, 2000));
    report.framesPerSecondPortrait = Math.round(((await status(page)).frames - framesBefore) / 2 * 10) / 10;

    // A tap reaches the game as the pointer, at the device pixels under the finger, and lets the
    // page's audio start (browsers keep it suspended until the player touches the page).
    const audioState = () => page.evaluate(() => (window.Module.SDL2 && window.Module.SDL2.audioContext ? window.Module.SDL2.audioContext.state : 'none'));
    // Headless Chromium lets audio start without a gesture: suspend it as a phone's browser would.
    await page.evaluate(() => window.Module.SDL2?.audioContext?.suspend());
    const audioBefore = await audioState();
    const tapPoint = { x: 60, y: 700 }; // the background, away from the buttons
    await tap(page, tapPoint.x, tapPoint.y);
    await page.waitForFunction(() => window.jellomix.pointerDowns > 0, { timeout: 5000 }).catch(() => {});
    const tapped = await status(page);
    check(tapped.pointerDowns === 1 && Math.abs(tapped.pointerX - tapPoint.x * 3) <= 3 && Math.abs(tapped.pointerY - tapPoint.y * 3) <= 3,
      `a tap at (${tapPoint.x}, ${tapPoint.y}) arrives as the pointer at (${tapped.pointerX}, ${tapped.pointerY}) device pixels`);
    await page.waitForFunction(() => window.Module.SDL2 && window.Module.SDL2.audioContext && window.Module.SDL2.audioContext.state === 'running', { timeout: 3000 }).catch(() => {});
    const audioAfter = await audioState();
    report.audio = { beforeTap: audioBefore, afterTap: audioAfter };
    check(audioBefore === 'suspended' && audioAfter === 'running', `the first touch starts the audio (${audioBefore} before, ${audioAfter} after)`);

    // 2. The store survives a reload: the visit counter written at start is read back one higher.
    const visits = first.visits;
    check(Number.isInteger(visits) && visits >= 1, `the visit counter reads ${visits}`);
    await page.waitForFunction(() => window.jellomix.savedAt !== undefined, { timeout: 10000 }).catch(() => {});
    check((await status(page)).savedAt !== undefined, 'the saved data reached the browser storage');
    const reloaded = Date.now();
    await page.reload({ waitUntil: 'load', timeout: StartTimeoutMs });
    const second = await waitForFirstFrame(page);
    report.reloadWallMs = Date.now() - reloaded;
    report.reloadFirstFrameMs = Math.round(second.firstFrameMs);
    check(second.visits === visits + 1, `after a reload the visit counter reads ${second.visits} (was ${visits})`);

    // 3. A hidden page pauses the game; shown again it goes on.
    const setHidden = (hidden) => page.evaluate((value) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (value ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    const pausedAt = (await status(page)).frames;
    await new Promise((done) => setTimeout(done, 500));
    const paused = await status(page);
    check(paused.paused === 1 && paused.frames === pausedAt, `hidden, the game is paused (${paused.frames - pausedAt} frames in 0.5 s)`);
    await setHidden(false);
    await page.waitForFunction((at) => window.jellomix.frames > at + 5, { timeout: 5000 }, pausedAt).catch(() => {});
    const resumed = await status(page);
    check(resumed.paused === 0 && resumed.frames > pausedAt + 5, 'shown again, the game runs');

    // 4. The phone turns to landscape and the canvas follows.
    await page.emulate({ viewport: Landscape, userAgent: await browser.userAgent() });
    await page.waitForFunction(() => window.jellomix.width === 844 * 3 && window.jellomix.height === 390 * 3, { timeout: 5000 }).catch(() => {});
    const turned = await status(page);
    check(turned.width === 2532 && turned.height === 1170, `in landscape the game draws at ${turned.width}x${turned.height} device pixels`);
    await new Promise((done) => setTimeout(done, 1000));
    report.landscape = await screenshot(page, 'home-landscape.png', Landscape);

    // 5. A level straight from the address ("?level=1", as the desktop's --level 1), in portrait.
    await page.emulate({ viewport: Portrait, userAgent: await browser.userAgent() });
    await page.goto(url + '?level=1', { waitUntil: 'load', timeout: StartTimeoutMs });
    const level = await waitForFirstFrame(page);
    check(level.scene === 'GameScene', `?level=1 opens the game scene (${level.scene})`);
    await new Promise((done) => setTimeout(done, 3500)); // the goals popup closes itself after 2.4 s
    report.game = await screenshot(page, 'game-portrait.png', Portrait);

    // When the game is playable from the home scene: tap play (tap(page, x, y)), wait for
    // window.jellomix.scene to become the game scene, swap two pieces with page.touchscreen
    // (touchStart, touchMove, touchEnd) and read the score the game reports in window.jellomix.

    report.framesDrawn = (await status(page)).frames;
    check(consoleErrors.length === 0, `no console errors${consoleErrors.length ? ':\n  ' + consoleErrors.join('\n  ') : ''}`);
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
console.log(`smoke-test: ${failures.length === 0 ? 'passed' : failures.length + ' failed'}; first frame ${report.firstFrameMs} ms after navigation (reload ${report.reloadFirstFrameMs} ms); screenshots and report.json in ${options.out}`);
process.exit(failures.length === 0 ? 0 : 1);

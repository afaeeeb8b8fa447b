// The browser's start, measured over several loads: serves build/web/site on 127.0.0.1 and opens
// it in headless Chromium as the smoke test does (a phone, 390 x 844 CSS pixels at ratio 3, on
// SwiftShader), each load in a fresh browser context (nothing cached), and prints every load's
// steps from the navigation on (window.jellomix's mainMs ... firstFrameMs) and their medians.
//
//   node start-times.mjs [--site DIR[,DIR...]] [--runs N] [--chromium PATH] [--profile FILE] [--taps 1]
//
// Several sites (two builds) are loaded in turn, each N times, so both see the same load.
// --profile FILE  writes the last load's JavaScript CPU profile (DevTools' .cpuprofile) and prints
//                 the functions that took the most time of their own before the first frame;
// --taps 1        taps the page every 20 ms from the navigation on, as an impatient player would;
// --busy 1        keeps a level of the game playing in another page of the browser meanwhile, as
//                 the smoke test's last loads have its first page still running beside them;
// --gl 1          prints, per load, what the WebGL calls and getContext took before the first frame
//                 (calls that wait for the GPU process show here: shader status, getError...), and
//                 the attributes each getContext asked for;
// --fresh 1       starts a new browser (with an empty profile) for every load, as the smoke test's
//                 first load is the first page of a just-started browser: its GPU process has
//                 made no WebGL context yet;
// --settle MS     with --fresh 1, waits this long between the browser's start and the navigation.

import { createServer } from 'node:http';
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = dirname(fileURLToPath(import.meta.url));
const options = { site: resolve(here, '../../build/web/site'), runs: '5', chromium: '/usr/bin/chromium', profile: '', taps: '0', landscape: '0', gl: '0', busy: '0', fresh: '0', settle: '0' };
for (let index = 2; index < process.argv.length; index += 2) {
  const name = process.argv[index].replace(/^--/, '');
  if (!(name in options) || index + 1 >= process.argv.length) {
    console.error(`start-times: unknown or incomplete option ${process.argv[index]}`);
    process.exit(64);
  }
  options[name] = process.argv[index + 1];
}
const sites = options.site.split(',').map((folder) => resolve(folder));
let site = sites[0];
const Steps = ['pageMs', 'scriptMs', 'wasmMs', 'dataMs', 'mainMs', 'videoMs', 'mediaMs', 'devicesMs', 'startMs', 'storeMs', 'servicesMs', 'rendererMs', 'startedMs', 'firstFrameMs', 'firstTapMs', 'threadCpuMs', 'processCpuMs'];
const ContentTypes = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css', '.png': 'image/png' };

const server = createServer((request, response) => {
  const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  const file = normalize(join(site, path === '/' ? 'index.html' : path));
  if (!file.startsWith(site) || !existsSync(file) || !statSync(file).isFile()) {
    response.writeHead(404).end('not found');
    return;
  }
  response.writeHead(200, { 'Content-Type': ContentTypes[extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-store' });
  response.end(readFileSync(file));
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const url = `http://127.0.0.1:${server.address().port}/?seed=7`;

const args = ['--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--disable-default-apps', '--mute-audio', '--autoplay-policy=user-gesture-required'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const launch = async () => {
  const profile = mkdtempSync(join(tmpdir(), 'jellomix-start-'));
  const started = await puppeteer.launch({ executablePath: options.chromium, headless: true, userDataDir: profile, args, defaultViewport: null });
  started.profile = profile;
  return started;
};
const quit = async (running) => {
  await running.close();
  rmSync(running.profile, { recursive: true, force: true });
};
let browser = await launch();
const viewport = options.landscape === '1'
  ? { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true }
  : { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false };
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const rows = sites.map(() => []);
try {
  if (options.busy === '1') {
    const busy = await browser.newPage();
    await busy.emulate({ viewport, userAgent: await browser.userAgent() });
    await busy.goto(`${url}&level=1`, { waitUntil: 'load', timeout: 60000 });
    await busy.waitForFunction(() => window.jellomix && window.jellomix.frames > 0, { timeout: 60000, polling: 50 });
  }
  for (let turn = 0; turn < Number(options.runs) * sites.length; ++turn) {
    const run = Math.floor(turn / sites.length);
    site = sites[turn % sites.length];
    if (options.fresh === '1' && turn > 0) {
      await quit(browser);
      browser = await launch();
    }
    if (options.fresh === '1') await sleep(Number(options.settle));
    // A just-started browser's first page is its default context's; later ones get a fresh context.
    const context = options.fresh === '1' ? browser.defaultBrowserContext() : await browser.createBrowserContext();
    const page = options.fresh === '1' ? (await browser.pages())[0] ?? await browser.newPage() : await context.newPage();
    await page.emulate({ viewport, userAgent: await browser.userAgent() });
    if (options.gl === '1') {
      await page.evaluateOnNewDocument(() => {
        window.glTimes = {};
        const wrap = (target, name) => {
          const original = target[name];
          target[name] = function(...args) {
            const from = performance.now();
            try { return original.apply(this, args); } finally {
              const key = window.jellomix && window.jellomix.mainMs !== undefined ? name : name + ' (page)';
              const entry = window.glTimes[key] ??= { calls: 0, ms: 0, firstAt: from };
              if (name === 'getContext') (window.glContexts ??= []).push(JSON.stringify(args));
              ++entry.calls;
              entry.ms += performance.now() - from;
            }
          };
        };
        for (const name of Object.getOwnPropertyNames(WebGLRenderingContext.prototype)) {
          const descriptor = Object.getOwnPropertyDescriptor(WebGLRenderingContext.prototype, name);
          if (typeof descriptor.value === 'function') wrap(WebGLRenderingContext.prototype, name);
        }
        wrap(HTMLCanvasElement.prototype, 'getContext');
      });
    }
    await page.evaluateOnNewDocument(() => {
      window.probeTaps = [];
      document.addEventListener('touchstart', () => window.probeTaps.push(performance.now()), { capture: true });
    });
    const profiling = options.profile && run === Number(options.runs) - 1;
    let session = null;
    if (profiling) {
      session = await page.createCDPSession();
      await session.send('Profiler.enable');
      await session.send('Profiler.setSamplingInterval', { interval: 200 });
      await session.send('Profiler.start');
    }
    const metrics = await page.createCDPSession();
    await metrics.send('Performance.enable');
    const navigated = page.goto(url, { waitUntil: 'load', timeout: 60000 });
    if (options.taps === '1') {
      for (let tries = 0; tries < 1000; ++tries) {
        try {
          if ((await page.evaluate(() => window.jellomix?.pointerDowns ?? 0)) > 0) break;
          await page.touchscreen.tap(60, 700);
        } catch { /* the page is not there yet */ }
        await sleep(20);
      }
    }
    await navigated;
    await page.waitForFunction(() => window.jellomix && (window.jellomix.frames > 0 || window.jellomix.fault), { timeout: 60000, polling: 20 });
    // The page's thread's CPU time (and the whole renderer's) to the first frame: apart from the
    // waits on the GPU process and from other programs taking the machine's cores.
    const cpu = Object.fromEntries((await metrics.send('Performance.getMetrics')).metrics.map((metric) => [metric.name, metric.value]));
    if (options.taps === '1') await page.waitForFunction(() => window.jellomix.pointerDowns > 0, { timeout: 20000, polling: 20 });
    const row = await page.evaluate(() => {
      const game = window.jellomix;
      const taps = window.probeTaps;
      const timing = (file) => performance.getEntriesByType('resource').find((item) => item.name.endsWith(file))?.responseEnd;
      return { pageMs: performance.getEntriesByType('navigation')[0].responseEnd, scriptMs: timing('index.js'), wasmMs: timing('index.wasm'), dataMs: timing('index.data'),
        ...Object.fromEntries(Object.entries(game).filter(([, value]) => typeof value === 'number')), fault: game.fault ?? null,
        firstTapMs: taps.length && game.pointerDowns ? taps[Math.max(0, taps.length - game.pointerDowns)] : undefined };
    });
    if (profiling) {
      const { profile } = await session.send('Profiler.stop');
      writeFileSync(options.profile, JSON.stringify(profile));
      // Self time per function up to the first frame (the profile's clock is microseconds).
      const byId = new Map(profile.nodes.map((node) => [node.id, node]));
      const self = new Map();
      let at = profile.startTime;
      const navigationAt = profile.startTime; // close enough: the profile starts just before the navigation
      profile.samples.forEach((id, index) => {
        at += profile.timeDeltas[index];
        if ((at - navigationAt) / 1000 > row.firstFrameMs + 200) return;
        const frame = byId.get(id).callFrame;
        const key = `${frame.functionName || '(anonymous)'} ${frame.url.split('/').pop()}:${frame.lineNumber}`;
        self.set(key, (self.get(key) ?? 0) + profile.timeDeltas[index] / 1000);
      });
      console.log('self time up to the first frame (ms):');
      [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, 25).forEach(([key, ms]) => console.log(`  ${ms.toFixed(1).padStart(7)}  ${key}`));
    }
    if (options.gl === '1') {
      const times = await page.evaluate(() => window.glTimes);
      console.log(`  getContext asked for: ${(await page.evaluate(() => window.glContexts ?? [])).join(' then ')}; in effect: ` +
        JSON.stringify(await page.evaluate(() => document.getElementById('canvas').getContext('webgl')?.getContextAttributes())));
      const total = Object.entries(times).filter(([name]) => !name.endsWith('(page)')).reduce((sum, [, entry]) => sum + entry.ms, 0);
      console.log(`  WebGL calls from main() on ${total.toFixed(1)} ms: ` + Object.entries(times).sort((a, b) => b[1].ms - a[1].ms).slice(0, 12)
        .map(([name, entry]) => `${name} ${entry.ms.toFixed(1)} ms/${entry.calls} (first at ${Math.round(entry.firstAt)})`).join(', '));
    }
    row.threadCpuMs = cpu.ThreadTime * 1000;
    row.processCpuMs = cpu.ProcessTime * 1000;
    rows[turn % sites.length].push(row);
    console.log(`${sites.length > 1 ? site + ' ' : ''}run ${run + 1}: ` + Steps.map((step) => `${step.replace(/Ms$/, '')} ${row[step] === undefined ? '-' : Math.round(row[step])}`).join(', ') +
      (row.fault ? ` (fault: ${row.fault})` : ''));
    if (options.fresh !== '1') await context.close();
  }
} finally {
  await quit(browser);
  server.close();
}
const median = (values) => {
  const sorted = values.filter((value) => value !== undefined).sort((a, b) => a - b);
  return sorted.length ? Math.round(sorted[Math.floor((sorted.length - 1) / 2)] / 2 + sorted[Math.ceil((sorted.length - 1) / 2)] / 2) : '-';
};
sites.forEach((folder, index) => console.log(`${sites.length > 1 ? folder + ' ' : ''}median of ${rows[index].length}: ` +
  Steps.map((step) => `${step.replace(/Ms$/, '')} ${median(rows[index].map((row) => row[step]))}`).join(', ')));

// The browser test of the web build: node scripts/web-test.mjs BUILD_DIR (scripts/web --test runs it).
//
// Serves BUILD_DIR on 127.0.0.1, opens it in headless Chromium (Debian's chromium, software WebGL)
// with a phone's viewport and touch screen, and checks what a player would see:
//   1. the page loads to its first frame, the canvas fills the phone's screen, a tap starts the run
//   2. ?autoplay=1&levels=2&seed=1: the bot plays two levels; the report is on window.twofoldReport
//      and in the page title; screenshots of the run and of the boss fight are real frames
//   3. a closed tab and a reload find the level and the coins the bot left
// and prints what it measured: the first frame's time, frame times of the run and of the boss
// fight, the download's size compressed. Those have aims (60 fps, 3 s, 10 MB) but do not fail the
// test: they depend on the machine. Exit 0 passed, 1 failed, 77 skipped (the reason is printed).
//
// puppeteer-core (the DevTools protocol, no browser of its own) comes from the npm registry once,
// into ${XDG_CACHE_HOME:-~/.cache}/twofold-web/npm/, keyed by its version.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const kPuppeteer = '24.9.0';  // needs node 18 or later
const kPhone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const kDesktop = { width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: false };
const kMinColours = 1000;  // a drawn frame of the game has thousands; a blank or loading page a few

const dir = path.resolve(process.argv[2] || 'build-web');
const skip = (why) => { console.log(`web-test: skipped: ${why}`); process.exit(77); };
const failures = [];
const check = (ok, what) => {
  console.log(`web-test: ${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
};

const browserPath = process.env.TWOFOLD_CHROMIUM || '/usr/bin/chromium';
if (!fs.existsSync(browserPath)) skip(`no Chromium at ${browserPath} (install Debian's chromium)`);
for (const f of ['index.html', 'index.js', 'index.wasm', 'index.data'])
  if (!fs.existsSync(path.join(dir, f))) { console.error(`web-test: ${dir}/${f} is missing: run scripts/web`); process.exit(1); }

function loadPuppeteer() {
  const cache = path.join(process.env.XDG_CACHE_HOME || path.join(os.homedir(), '.cache'), 'twofold-web', 'npm');
  const home = path.join(cache, `puppeteer-core-${kPuppeteer}`);
  const main = path.join(home, 'node_modules', 'puppeteer-core');
  if (!fs.existsSync(path.join(main, 'package.json'))) {
    console.log(`web-test: installing puppeteer-core ${kPuppeteer} into ${home}`);
    fs.rmSync(home, { recursive: true, force: true });
    fs.mkdirSync(home, { recursive: true });
    try {
      execFileSync('npm', ['install', '--prefix', home, '--no-audit', '--no-fund', '--ignore-scripts', '--no-save',
        `puppeteer-core@${kPuppeteer}`], { stdio: ['ignore', 'ignore', 'pipe'], env: { ...process.env, PUPPETEER_SKIP_DOWNLOAD: '1' } });
    } catch (e) {
      fs.rmSync(home, { recursive: true, force: true });
      skip(`npm could not install puppeteer-core ${kPuppeteer}: ${String(e.stderr || e.message).trim().split('\n').pop()}`);
    }
  }
  return createRequire(path.join(home, 'package.json'))('puppeteer-core');
}

// ---- The server: the build folder, compressed the way a web server would send it ----
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png' };
const files = new Map();
for (const name of fs.readdirSync(dir)) {
  if (!types[path.extname(name)]) continue;
  const body = fs.readFileSync(path.join(dir, name));
  files.set('/' + name, { body, gzip: zlib.gzipSync(body, { level: 9 }), type: types[path.extname(name)] });
}
const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://127.0.0.1');
  const file = files.get(url.pathname === '/' ? '/index.html' : url.pathname);
  if (!file) { res.writeHead(404); res.end(); return; }
  const gzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '');
  res.writeHead(200, { 'Content-Type': file.type, 'Cache-Control': 'no-cache', ...(gzip ? { 'Content-Encoding': 'gzip' } : {}) });
  res.end(gzip ? file.gzip : file.body);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}/`;

const download = ['/index.html', '/index.js', '/index.wasm', '/index.data'].reduce((n, f) => n + files.get(f).gzip.length, 0);
const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';
console.log(`web-test: download ${mb(download)} compressed (wasm ${mb(files.get('/index.wasm').gzip.length)}, ` +
  `data ${mb(files.get('/index.data').gzip.length)}, js ${mb(files.get('/index.js').gzip.length)}); aim < 10 MB`);

// ---- The browser ----
const puppeteer = loadPuppeteer();
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'twofold-web-test-'));
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--no-default-browser-check', '--mute-audio',
  '--autoplay-policy=user-gesture-required'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses to sandbox as root
let browser;
try {
  browser = await puppeteer.launch({ executablePath: browserPath, headless: true, userDataDir: profile, args,
    protocolTimeout: 600000 });
} catch (e) {
  skip(`Chromium does not start: ${e.message.split('\n')[0]}`);
}

const log = [];
async function openPage(viewport = kPhone) {
  const page = await browser.newPage();
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  await page.setViewport(viewport);
  return page;
}
const canvasBox = (page) => page.evaluate(() => {
  const r = document.getElementById('canvas').getBoundingClientRect();
  return { x: r.x, y: r.y, width: r.width, height: r.height, loading: getComputedStyle(document.getElementById('loading')).display };
});
const running = (page) => page.waitForFunction(() => window.twofoldFrames.part.includes(1), { timeout: 3000, polling: 100 })
  .then(() => true, () => false);
async function waitFor(page, fn, seconds, what, arg) {
  try {
    await page.waitForFunction(fn, { timeout: seconds * 1000, polling: 250 }, arg);
    return true;
  } catch {
    check(false, `${what} within ${seconds} s`);
    console.log('web-test: the page said (last lines):\n  ' + log.slice(-25).join('\n  '));
    return false;
  }
}

// Distinct colours of a screenshot, counted here: counted in the page, the work would hold up the
// frames being measured (and another tab would hide the game's, which pauses it).
async function colours(page, file) {
  return new Set(decodePng(Buffer.from(await page.screenshot({ path: file })))).size;
}

// The pixels of a PNG as 32-bit numbers: 8-bit RGB or RGBA, not interlaced (what Chromium writes).
function decodePng(png) {
  let width = 0, height = 0, channels = 0;
  const data = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at), type = png.toString('latin1', at + 4, at + 8), body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]];
      if (body[8] !== 8 || !channels || body[12] !== 0) throw new Error('web-test: a PNG of a kind this test does not read');
    } else if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data)), stride = width * channels;
  const pixels = new Uint32Array(width * height), row = new Uint8Array(stride), above = new Uint8Array(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? row[i - channels] : 0, b = above[i], c = i >= channels ? above[i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      row[i] = (line[i] + predicted) & 255;
    }
    for (let x = 0; x < width; ++x) {
      const i = x * channels;
      pixels[y * width + x] = ((row[i] << 16) | (row[i + 1] << 8) | row[i + 2] | ((channels === 4 ? row[i + 3] : 255) << 24)) >>> 0;
    }
    above.set(row);
  }
  return pixels;
}

const stats = (values) => {
  if (!values.length) return 'no frames';
  const v = [...values].sort((a, b) => a - b);
  const at = (q) => v[Math.min(v.length - 1, Math.floor(q * v.length))];
  const mean = v.reduce((a, b) => a + b, 0) / v.length;
  return `${v.length} frames, ${(1000 / mean).toFixed(1)} fps, median ${at(0.5).toFixed(1)} ms, p95 ${at(0.95).toFixed(1)} ms, ` +
    `max ${v[v.length - 1].toFixed(1)} ms`;
};

try {
  // 0. A desktop: the portrait picture in a column in the middle; the mouse is the finger. An
  //    option the program refuses is said on the page.
  let page = await openPage(kDesktop);
  await page.goto(base + '?seed=1');
  if (await waitFor(page, () => window.twofoldFirstFrame !== undefined, 60, 'the first frame on a desktop')) {
    const box = await canvasBox(page);
    const width = kDesktop.height * 9 / 16;
    check(Math.abs(box.width - width) < 1 && box.height === kDesktop.height && Math.abs(box.x - (kDesktop.width - width) / 2) < 1,
      `a desktop shows a 9:16 column in the middle (${box.width.toFixed(0)}x${box.height} at ${box.x.toFixed(0)},${box.y})`);
    let started = false;
    for (let click = 0; click < 4 && !started; ++click) {
      await page.mouse.click(kDesktop.width / 2, kDesktop.height * 0.7);
      started = await running(page);
    }
    check(started, 'a mouse click starts the run');
  }
  await page.goto(base + '?levels=none');
  if (await waitFor(page, () => window.twofoldExitCode !== undefined, 60, 'the page with a bad option'))
    check(await page.evaluate(() => window.twofoldExitCode === 2 && getComputedStyle(document.getElementById('loading')).display !== 'none' &&
      /cannot start: .*levels/.test(document.getElementById('status').textContent)), 'a bad option in the address is said on the page');
  await page.close();

  // 1. A player's first visit on a phone: loads, fills the screen, a tap starts the run (and the
  //    sound, and full screen), a hidden tab pauses the game.
  page = await openPage();
  await page.goto(base + '?seed=1');
  if (await waitFor(page, () => window.twofoldFirstFrame !== undefined, 60, 'the first frame')) {
    const first = await page.evaluate(() => window.twofoldFirstFrame);
    console.log(`web-test: first frame ${(first / 1000).toFixed(2)} s after the page was asked for; aim < 3 s`);
    const box = await canvasBox(page);
    check(box.width === kPhone.width && box.height === kPhone.height && box.x === 0 && box.y === 0,
      `the canvas fills the phone's screen (${box.width}x${box.height} at ${box.x},${box.y})`);
    check(box.loading === 'none', 'the loading bar is gone');
    const sound = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    const before = await sound();
    let started = false;
    for (let tap = 0; tap < 4 && !started; ++tap) {
      await page.touchscreen.tap(kPhone.width / 2, kPhone.height * 0.7);
      started = await running(page);
    }
    check(started, 'a tap on the screen starts the run');
    const after = await sound();
    // (Headless Chromium may let the sound run before any gesture; a phone's browser does not.)
    check(after === 'running', `the sound runs after the first tap (before it: ${before}; after: ${after})`);
    check(await page.evaluate(() => !!document.fullscreenElement), 'the first tap makes the page full screen');
    // A hidden tab: no frames; back: frames again.
    const count = () => page.evaluate(() => window.twofoldFrames.count);
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { get: () => true, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    const hiddenAt = await count();
    await new Promise((r) => setTimeout(r, 1000));
    const hiddenFrames = (await count()) - hiddenAt;
    await page.evaluate(() => {
      delete document.hidden;
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await new Promise((r) => setTimeout(r, 1000));
    check(hiddenFrames === 0 && (await count()) > hiddenAt, `a hidden tab pauses the game (${hiddenFrames} frames while hidden)`);
    // The finger steers: a slide to the side while the runner runs.
    await page.touchscreen.touchStart(kPhone.width / 2, kPhone.height * 0.7);
    for (let i = 1; i <= 10; ++i) await page.touchscreen.touchMove(kPhone.width / 2 - 8 * i, kPhone.height * 0.7);
    await page.touchscreen.touchEnd();
  }
  await page.close();

  // 2. The bot plays two levels. It plays in real time, so its prizes vary with the frame times: on
  //    some, it has been seen to stop on the fortune wheel's prize card (a fault of the bot, shown
  //    by the screenshot below); such a run is said and played once more from where it stopped.
  let runShot = false, bossShot = false;
  for (let attempt = 1; attempt <= 2; ++attempt) {
    page = await openPage();
    await page.goto(base + '?autoplay=1&levels=2&seed=1');
    const deadline = Date.now() + 200000;
    while (Date.now() < deadline && !(await page.evaluate(() => window.twofoldExitCode !== undefined))) {
      const part = await page.evaluate(() => {
        const p = window.twofoldFrames ? window.twofoldFrames.part : [];
        let ms = 0;  // time in the current part so far
        for (let i = p.length - 1; i >= 0 && p[i] === p[p.length - 1]; --i) ms += window.twofoldFrames.interval[i];
        return { part: p[p.length - 1], ms };
      });
      if (!runShot && part.part === 1 && part.ms > 1500) {
        runShot = true;
        const n = await colours(page, path.join(dir, 'test-run.png'));
        check(n >= kMinColours, `the run is drawn: ${n} colours in ${dir}/test-run.png`);
      }
      if (!bossShot && part.part === 2 && part.ms > 3000) {  // the troop forms two seconds in
        bossShot = true;
        const n = await colours(page, path.join(dir, 'test-boss.png'));
        check(n >= kMinColours, `the boss fight is drawn: ${n} colours in ${dir}/test-boss.png`);
      }
      await new Promise((r) => setTimeout(r, 250));
    }
    if (await page.evaluate(() => window.twofoldExitCode !== undefined)) break;
    await page.screenshot({ path: path.join(dir, 'test-unfinished.png') });
    console.log(`web-test: ${attempt === 1 ? 'note' : 'FAIL'} the bot did not finish within 200 s; the page as it left it: ` +
      `${dir}/test-unfinished.png; it said (last lines):\n  ` + log.slice(-30).join('\n  '));
    if (attempt === 2) failures.push('the bot finishes');
    else await page.close();
  }
  check(runShot && bossShot, 'the run and the boss fight were seen');
  const done = await page.evaluate(() => ({ code: window.twofoldExitCode, report: window.twofoldReport, title: document.title,
    progress: window.twofoldProgress, frames: window.twofoldFrames }));
  if (check(done.code === 0, `the autoplay run ends with exit code 0 (got ${done.code})`)) {
    const r = done.report;
    check(r && r.levels && r.levels.length === 2 && r.levels.every((l) => l.result === 'won' || l.result === 'lost'),
      `the report has two level results (${r ? r.won : '?'} won, ${r ? r.lost : '?'} lost)`);
    check(done.title === 'twofold report: ' + JSON.stringify(r), 'the page title is "twofold report: " and the report');
  }
  const pick = (part) => done.frames.interval.filter((_, i) => done.frames.part[i] === part);
  const work = (part) => done.frames.work.filter((_, i) => done.frames.part[i] === part);
  console.log(`web-test: the run:       ${stats(pick(1))}; the program's share median ${stats(work(1)).split('median ')[1]}`);
  console.log(`web-test: the boss fight: ${stats(pick(2))}; the program's share median ${stats(work(2)).split('median ')[1]}`);
  console.log(`web-test: render scale ${await page.evaluate(() => window.twofoldRenderScale)} canvas pixels per CSS pixel at the end ` +
    `(the screen's: ${kPhone.deviceScaleFactor}; renderer: ${await page.evaluate(() => window.twofoldRenderer)}); aim 60 fps; the machine's load ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} cores`);
  const saved = done.progress;
  await waitFor(page, () => window.twofoldSaved > 0, 20, 'the data folder saved');
  await page.close();

  // 3. A closed tab, then a reload: the level and the coins are kept.
  page = await openPage();
  await page.goto(base + '?seed=2');
  const same = (p) => p && saved && p.level === saved.level && p.coins === saved.coins;
  const wanted = saved ? `level ${saved.level}, ${saved.coins} coins` : 'the saved progress';
  if (await waitFor(page, () => window.twofoldProgress && window.twofoldProgress.coins >= 0, 60, 'the page after a closed tab'))
    check(same(await page.evaluate(() => window.twofoldProgress)), `a new tab finds ${wanted}`);
  await page.reload();
  if (await waitFor(page, () => window.twofoldProgress && window.twofoldProgress.coins >= 0, 60, 'the reloaded page'))
    check(same(await page.evaluate(() => window.twofoldProgress)), `a reload finds ${wanted}`);
  check(saved && saved.level > 1 && done.report && saved.coins === done.report.levels[1].coinsOwned,
    'the kept progress is the bot\'s: past level 1, its coins');
  // The analytics logs: each line on the console as it is written, all of them as a download on F9.
  check(log.some((l) => l.startsWith('twofold analytics analytics.ndjson: {')), 'analytics lines reach the console');
  await page.evaluate(() => {
    HTMLAnchorElement.prototype.click = function () {
      window.twofoldDownload = { name: this.download, href: this.href };
    };
  });
  await page.keyboard.press('F9');
  const download = await page.evaluate(async () => {
    const d = window.twofoldDownload;
    if (!d) return null;
    return { name: d.name, logs: JSON.parse(await (await fetch(d.href)).text()) };
  });
  check(download && download.name === 'twofold-analytics.json' && /"event"/.test(download.logs['/data/analytics.ndjson'] || ''),
    'F9 downloads the analytics logs as JSON');
  await page.close();
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

if (failures.length) {
  console.log(`web-test: ${failures.length} check(s) failed`);
  process.exit(1);
}
console.log('web-test: passed');

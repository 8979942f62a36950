// The browser test of the web build: node scripts/web-test.mjs BUILD_DIR (scripts/web --test runs it).
//
// Serves BUILD_DIR/site/ on 127.0.0.1 with the server of scripts/web --serve, opens it in headless
// Chromium (Debian's chromium, software WebGL) with a phone's viewport and touch screen, and checks
// what a player would see:
//   0. a desktop shows the portrait column; a bad option is said as a sentence, a browser without
//      WebGL 2 is told so in plain words; a phone held sideways is asked to turn
//   1. the page loads to its first frame and fills the phone's screen; the first tap, with no
//      gesture granted by the test, makes it full screen once (a player who leaves it is not asked
//      again); the run starts, a hidden tab pauses, the back gesture reaches the game
//   2. ?autoplay=1&levels=2&seed=1&utm_source=x: the bot plays two levels (the tracking field is
//      ignored); the report is on window.twofoldReport and in the page title, with the frames it
//      timed; screenshots of the run and of the boss fight are real frames
//   3. a closed tab and a reload find the level and the coins the bot left
//   4. two tabs: the second is told the game is open in another, takes over, and no progress is lost
//   5. with the server gone (offline), the address plays again to its report from the service
//      worker's copy, and a new version says "Updated" once
//   6. the bot wins level 1 and leaves the result screen alone; a reload there keeps the level's
//      coins (banked at the next launch, once)
//   7. the same swipe steers the runner as far at 30, 60, 120 and 240 frames a second (?fps=)
//   8. inside a cross-origin iframe (a portal) the bot plays a level to its report, its progress is
//      kept, full screen is asked only where the frame allows it, and nothing fails
//   (6-8 each from a first launch in a browser context of their own; each prints its time)
// and prints what it measured: the first frame's time, frame times of the run and of the boss
// fight with the program's share, the bytes stored per save, the download's size compressed.
// Those have aims (60 fps, 3 s, 10 MB, 2 ms) but do not fail the test: they depend on the machine.
// Exit 0 passed, 1 failed, 77 skipped (the reason is printed).
//
// puppeteer-core (the DevTools protocol, no browser of its own) comes from the npm registry once,
// into ${XDG_CACHE_HOME:-~/.cache}/twofold-web/npm/, keyed by its version.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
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
const site = path.join(dir, 'site');
for (const f of ['index.html', 'sw.js', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'])
  if (!fs.existsSync(path.join(site, f))) { console.error(`web-test: ${site}/${f} is missing: run scripts/web`); process.exit(1); }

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

// ---- The server: scripts/web --serve's own ----
let server = null;
async function startServer(port = 0) {
  const script = path.join(path.dirname(fileURLToPath(import.meta.url)), 'web-site.py');
  const child = spawn('python3', [script, 'serve', site, String(port)], { stdio: ['ignore', 'pipe', 'inherit'] });
  const address = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/at (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) resolve(m[1]);
    });
    child.on('exit', (code) => reject(new Error(`the server ended (exit ${code})`)));
  });
  server = child;
  return address;
}
function stopServer() {
  if (server) server.kill();
  server = null;
}
const base = await startServer();
const port = Number(new URL(base).port);
// The same address again after the offline case (the same origin: the same port).
async function serverAgain() {
  if (!server) await startServer(port);
}

// What the server sends: compressed, the program cached for long (its names change with it), the
// page revalidated.
async function head(file, encoding) {
  return new Promise((resolve, reject) => {
    http.get(base + file, { headers: { 'Accept-Encoding': encoding } }, (res) => {
      let n = 0;
      res.on('data', (d) => { n += d.length; });
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, bytes: n }));
    }).on('error', reject);
  });
}
const page0 = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
const built = JSON.parse(page0.match(/const build = (\{.*?\});/)[1]);
const program = Object.values(built.files).map((f) => f.url);
let sent = 0, plain = 0;
for (const url of program) {
  const r = await head(url, 'gzip, deflate, br');
  sent += r.bytes;
  plain += fs.statSync(path.join(site, url)).size;
  check(r.status === 200 && r.headers['content-encoding'] === 'br' && /max-age=31536000/.test(r.headers['cache-control']),
    `${url} is sent compressed (${r.headers['content-encoding']}) and cached for a year (${r.headers['cache-control']})`);
}
const pageHead = await head('', 'gzip');
check(pageHead.headers['content-encoding'] === 'gzip' && pageHead.headers['cache-control'] === 'no-cache',
  `the page is sent compressed (${pageHead.headers['content-encoding']}) and revalidated (${pageHead.headers['cache-control']})`);
const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';
console.log(`web-test: download ${mb(sent)} as sent (brotli), ${mb(plain)} uncompressed; aim < 10 MB`);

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
async function openPage(viewport = kPhone, context = browser) {
  const page = await context.newPage();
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

// A case that prints how long it took.
async function timed(name, fn) {
  const start = Date.now();
  try {
    await fn();
  } finally {
    console.log(`web-test: time: ${name}: ${((Date.now() - start) / 1000).toFixed(1)} s`);
  }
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
  if (await waitFor(page, () => window.twofoldExitCode !== undefined, 60, 'the page with a bad option')) {
    const said = await page.evaluate(() => ({ code: window.twofoldExitCode, text: window.twofoldNotice || '' }));
    check(said.code === 2 && /^Twofold cannot start: the address asks for "levels=none"/.test(said.text),
      `a bad option in the address is said on the page as a sentence ("${said.text}")`);
  }
  await page.close();

  // A browser without WebGL 2: a sentence for a player, not a terminal's advice.
  page = await openPage();
  await page.evaluateOnNewDocument(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
      return type === 'webgl2' ? null : getContext.call(this, type, ...rest);
    };
  });
  await page.goto(base + '?seed=1');
  if (await waitFor(page, () => window.twofoldNotice !== undefined, 30, 'the page without WebGL 2')) {
    const text = await page.evaluate(() => window.twofoldNotice);
    check(/^Your browser cannot draw Twofold/.test(text) && !/--|offscreen|display/.test(text),
      `without WebGL 2 the page says so in plain words ("${text.slice(0, 60)}...")`);
  }
  await page.close();

  // A phone held sideways: asked to turn it, and the game waits.
  page = await openPage({ ...kPhone, width: kPhone.height, height: kPhone.width });
  await page.goto(base + '?seed=1');
  if (await waitFor(page, () => window.twofoldFirstFrame !== undefined, 60, 'the page held sideways')) {
    const turn = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
    const before = await page.evaluate(() => window.twofoldFrames.count);
    await new Promise((r) => setTimeout(r, 1000));
    const after = await page.evaluate(() => window.twofoldFrames.count);
    check(turn === 'block' && after - before <= 1, `a phone held sideways is asked to turn (hint: ${turn}; ${after - before} frames in 1 s)`);
  }
  await page.close();

  // A notched phone: the page hands the screen's safe area (env(safe-area-inset-*)) to the game,
  // in canvas pixels, so its controls keep clear of the notch and the home bar.
  page = await openPage();
  const notch = await page.createCDPSession();
  let emulated = true;
  try {
    await notch.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34 } });
  } catch (e) {
    emulated = false;
    console.log(`web-test: this Chromium cannot pretend a notch (${e.message.split('\n')[0]}): the safe-area check is left out`);
  }
  if (emulated) {
    await page.goto(base + '?seed=1');
    if (await waitFor(page, () => window.twofoldFirstFrame !== undefined, 60, 'the notched page')) {
      await waitFor(page, () => window.twofoldSafeInsets && window.twofoldSafeInsets[1] > 0, 5, 'the notch read');
      const [l, t, r, b] = (await page.evaluate(() => window.twofoldSafeInsets)) || [0, 0, 0, 0];
      const scale = await page.evaluate(() => Module.canvas.width / Module.canvas.clientWidth);
      check(Math.abs(t - 47 * scale) < 1 && Math.abs(b - 34 * scale) < 1 && l === 0 && r === 0,
        `a notched phone's safe area reaches the game (${[l, t, r, b].map((v) => v.toFixed(0))} canvas pixels)`);
    }
  }
  await page.close();

  // 1. A player's first visit on a phone: loads, fills the screen, the first tap starts the run
  //    (and the sound, and full screen), a hidden tab pauses the game. Until the first tap the page
  //    is read through calls that grant no user gesture (puppeteer's own grant one, which would let
  //    a request on pointerdown pass where a phone refuses it).
  page = await openPage();
  const cdp = await page.createCDPSession();
  const quiet = async (expression) =>
    (await cdp.send('Runtime.evaluate', { expression, returnByValue: true, userGesture: false })).result.value;
  const quietWait = async (expression, seconds) => {
    for (const end = Date.now() + seconds * 1000; Date.now() < end; await new Promise((r) => setTimeout(r, 100)))
      if (await quiet(expression)) return true;
    return false;
  };
  await page.goto(base + '?seed=1');
  if (await quietWait('window.twofoldFirstFrame !== undefined', 60) || check(false, 'the first frame within 60 s')) {
    const first = await quiet('window.twofoldFirstFrame');
    console.log(`web-test: first frame ${(first / 1000).toFixed(2)} s after the page was asked for; aim < 3 s`);
    const atlas = log.find((line) => /sprite atlas (loaded|drawn)/.test(line)) || 'no line';
    check(/sprite atlas loaded from/.test(atlas), `the sprite atlas comes with the page's data, not drawn at start (${atlas})`);
    const box = await quiet(`(() => { const r = document.getElementById('canvas').getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height, loading: getComputedStyle(document.getElementById('loading')).display }; })()`);
    check(box.width === kPhone.width && box.height === kPhone.height && box.x === 0 && box.y === 0,
      `the canvas fills the phone's screen (${box.width}x${box.height} at ${box.x},${box.y})`);
    check(box.loading === 'none', 'the loading bar is gone');
    const soundState = "Module.twofoldSound ? Module.twofoldSound.ctx.state : 'none'";
    const before = await quiet(soundState);
    check(await quiet('!navigator.userActivation.hasBeenActive'), 'no gesture was granted before the first tap');
    await page.touchscreen.tap(kPhone.width / 2, kPhone.height * 0.7);
    check(await quietWait('!!document.fullscreenElement', 3), 'the first tap makes the page full screen');
    let started = await running(page);
    for (let tap = 1; tap < 4 && !started; ++tap) {
      await page.touchscreen.tap(kPhone.width / 2, kPhone.height * 0.7);
      started = await running(page);
    }
    check(started, 'a tap on the screen starts the run');
    const after = await quiet(soundState);
    // (Headless Chromium may let the sound run before any gesture; a phone's browser does not.)
    check(after === 'running', `the sound runs after the first tap (before it: ${before}; after: ${after})`);
    // The mix reaches the game's own worklet and plays; no deprecated ScriptProcessorNode.
    const heard = "(({ sent, received, played, dry }) => ({ sent, received, played, dry }))(Module.twofoldSound)";
    const sound0 = await quiet(heard);
    await new Promise((r) => setTimeout(r, 500));
    const sound1 = await quiet(heard);
    check(sound1.received > 0 && sound1.played > sound0.played && sound1.received <= sound1.sent,
      `the sound worklet receives and plays the mix (${JSON.stringify(sound1)}; ${sound1.played - sound0.played} frames in 0.5 s)`);
    check(!log.some((line) => /ScriptProcessor/.test(line)), 'no ScriptProcessorNode is made');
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
    const back = await quiet(soundState), played = (await quiet(heard)).played;
    await new Promise((r) => setTimeout(r, 300));
    check(back === 'running' && (await quiet(heard)).played > played, `the sound resumes with the page (${back})`);
    // The finger steers: a slide to the side while the runner runs.
    await page.touchscreen.touchStart(kPhone.width / 2, kPhone.height * 0.7);
    for (let i = 1; i <= 10; ++i) await page.touchscreen.touchMove(kPhone.width / 2 - 8 * i, kPhone.height * 0.7);
    await page.touchscreen.touchEnd();
    // The back gesture is the game's back (its Escape key), and the page stays.
    const at = page.url();
    await page.evaluate(() => history.back());
    await waitFor(page, () => window.twofoldBackPresses >= 1, 5, 'the back gesture reaching the game');
    check(page.url() === at && (await page.evaluate(() => window.twofoldBackPresses)) === 1, 'the back gesture reaches the game, the page stays');
    // A player who leaves full screen is not asked again; leaving is also the game's back.
    await quiet('document.exitFullscreen()');
    await quietWait('!document.fullscreenElement', 3);
    await page.touchscreen.tap(kPhone.width / 2, kPhone.height * 0.7);
    await new Promise((r) => setTimeout(r, 1000));
    check(!(await quiet('!!document.fullscreenElement')) && (await quiet('window.twofoldBackPresses')) === 2,
      'after leaving full screen a tap does not force it again');
  }
  await page.close();

  // 2. The bot plays two levels. It plays in real time, so its prizes vary with the frame times: on
  //    some, it has been seen to stop on the fortune wheel's prize card (a fault of the bot, shown
  //    by the screenshot below); such a run is said and played once more from where it stopped.
  let runShot = false, bossShot = false;
  for (let attempt = 1; attempt <= 2; ++attempt) {
    page = await openPage();
    await page.goto(base + '?autoplay=1&levels=2&seed=1&utm_source=test&utm_campaign=web');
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
    check(r && r.frames > 1000 && r.frameMs && r.frameMs.p50 > 0 && r.frameMs.max >= r.frameMs.p99,
      `the report counts the frames it timed as a native run's does (${r && r.frames} frames, p50 ${r && r.frameMs && r.frameMs.p50} ms)`);
  }
  const pick = (part, of = 'interval') => done.frames[of].filter((_, i) => done.frames.part[i] === part);
  const median = (values) => {
    const v = [...values].sort((a, b) => a - b);
    return v.length ? v[Math.floor(v.length / 2)].toFixed(2) : '-';
  };
  // The program's own share of a frame (its tick and the picture it hands to the GPU) is what a
  // phone runs as here; the rest of the frame is the browser and its renderer (software here).
  for (const [part, name] of [[1, 'the run:       '], [2, 'the boss fight:']])
    console.log(`web-test: ${name} ${stats(pick(part))}; the program's share median ${median(pick(part, 'work'))} ms ` +
      `(tick ${median(pick(part, 'tick'))}, picture ${median(pick(part, 'draw'))}; aim <= 2 ms), ` +
      `the browser and renderer the rest`);
  const stored = await page.evaluate(() => window.twofoldStored);
  console.log(`web-test: saving: ${stored.saves} saves stored ${(stored.bytes / 1024).toFixed(0)} KB for 2 levels ` +
    `(${(stored.bytes / Math.max(1, stored.saves) / 1024).toFixed(1)} KB a save; aim well under 64 KB a level)`);
  check(stored.saves > 0 && stored.bytes / 2 < 64 * 1024,
    `a level's saves store under 64 KB (${(stored.bytes / 2 / 1024).toFixed(1)} KB a level)`);
  // The safe area the page reads is the game's: none on this screen, so nothing is kept clear.
  const insets = await page.evaluate(() => window.twofoldSafeInsets || null);
  check(insets === null || insets.every((v) => v === 0), `no safe area where the screen has none (${insets})`);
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

  // 4. Two tabs: the first owns the saved progress; the second is told and may take over, the first
  //    then stops and says so; the progress both found is still there after both close.
  // (A tab opened later is the one in front: the first waits, hidden, as a player's would.)
  const first = await openPage();
  await first.goto(base + '?seed=3');
  let second = null;
  if (await waitFor(first, () => window.twofoldProgress && window.twofoldProgress.coins >= 0, 60, 'the first tab')) {
    second = await openPage();
    await second.goto(base + '?seed=3');
    const told = await waitFor(second, () => window.twofoldNotice !== undefined, 30, 'the second tab told');
    check(told && (await second.evaluate(() => window.twofoldNotice === 'Twofold is open in another tab' &&
      window.twofoldFirstFrame === undefined)), 'a second tab is told "Twofold is open in another tab" and does not play');
    await second.click('#notice-button');
    if (await waitFor(second, () => window.twofoldProgress && window.twofoldProgress.coins >= 0, 60, 'the tab that took over')) {
      check(same(await second.evaluate(() => window.twofoldProgress)), `the tab that took over finds ${wanted}`);
      await first.bringToFront();
      const frames = await first.evaluate(() => window.twofoldFrames.count);
      await new Promise((r) => setTimeout(r, 1000));
      check(await first.evaluate((n) => window.twofoldNotice === 'Twofold is open in another tab' && window.twofoldFrames.count === n, frames),
        'the tab taken over from stops and says the game is open in another tab');
    }
  }
  if (second) await second.close();
  await first.close();
  page = await openPage();
  await page.goto(base + '?seed=3');
  if (await waitFor(page, () => window.twofoldProgress && window.twofoldProgress.coins >= 0, 60, 'the page after two tabs'))
    check(same(await page.evaluate(() => window.twofoldProgress)), `after two tabs a new tab finds ${wanted}`);

  // 5. Offline: the service worker keeps this version; with the server gone the address plays its
  //    level to the report. A version other than the one seen before says "Updated", once.
  const kept = await waitFor(page, async (version) => {
    const reg = await navigator.serviceWorker.getRegistration();
    return !!(reg && reg.active && (await caches.has('twofold-' + version)));
  }, 30, 'the service worker keeping the files', built.version);
  check(kept, 'the service worker keeps this version\'s files');
  await page.evaluate(() => localStorage.setItem('twofold-version', 'an-older-one'));
  await page.close();
  stopServer();
  page = await openPage();
  await page.goto(base + '?autoplay=1&levels=1&seed=1&utm_source=x');
  if (await waitFor(page, () => window.twofoldExitCode !== undefined, 200, 'the offline autoplay run')) {
    const offline = await page.evaluate(() => ({ code: window.twofoldExitCode, report: window.twofoldReport,
      toast: document.getElementById('toast').textContent }));
    check(offline.code === 0 && offline.report && offline.report.levels.length === 1,
      `with the network off the page plays a level to its report (exit ${offline.code})`);
    check(offline.toast === 'Updated', `a new version says "Updated" (the page said "${offline.toast}")`);
  }
  await page.reload();
  if (await waitFor(page, () => window.twofoldFirstFrame !== undefined, 60, 'the page reloaded offline'))
    check(await page.evaluate(() => getComputedStyle(document.getElementById('toast')).display === 'none'),
      'the same version again says nothing');
  await page.close();

  // ---- The cases below each start from a first launch, in a browser context of their own (its
  // own storage), and print how long they take: the test runs in every CI. ----
  await serverAgain();

  // 6. A reload on the result screen keeps the coins: the bot wins level 1 and then leaves the
  //    screen alone (no Continue); the next launch banks the level's coins once.
  //    The bot plays in real time: a lost level (not seen so far) is said and played once more.
  await timed('a reload on the result screen', async () => {
    let context, page, result;
    for (let attempt = 1; attempt <= 2 && result !== 'won'; ++attempt) {
      if (context) await context.close();
      context = await browser.createBrowserContext();
      page = await openPage(kPhone, context);
      await page.evaluateOnNewDocument(() => {
        window.twofoldHoldBotAtResult = true;
        const debug = console.debug;
        console.debug = function (text, ...rest) {
          const line = String(text);
          if (!window.twofoldResult && /YOU (WIN|LOSE)!/.test(line)) window.twofoldResult = /WIN/.test(line) ? 'won' : 'lost';
          return debug.call(this, text, ...rest);
        };
      });
      await page.goto(base + '?autoplay=1&levels=1&seed=1');
      if (!(await waitFor(page, () => window.twofoldResult !== undefined, 200, 'level 1\'s result'))) break;
      result = await page.evaluate(() => window.twofoldResult);
      if (result !== 'won' && attempt === 1) console.log('web-test: note the bot lost level 1; it plays it once more');
    }
    if (result !== undefined) {
      if (check(result === 'won', `the bot wins level 1 (${result})`)) {
        // The level-complete screen up until its coins have counted up and its button has grown,
        // as a player reads it; then the page goes.
        await new Promise((r) => setTimeout(r, 3500));
        await page.screenshot({ path: path.join(dir, 'test-result.png') });
        const before = await page.evaluate(() => window.twofoldProgress);
        check(before.levelCoins > 0, `the level's coins wait on the result screen (${before.coins} saved, ${before.levelCoins} ` +
          `of the level; ${dir}/test-result.png)`);
        const lines = log.length;
        await page.reload();
        if (await waitFor(page, () => window.twofoldFirstFrame !== undefined && window.twofoldProgress, 60, 'the page reloaded on the result screen')) {
          const after = await page.evaluate(() => window.twofoldProgress);
          const banked = log.slice(lines).find((l) => /banked \d+ coins of a win whose Continue never came/.test(l));
          check(after.level === before.level && after.coins === before.coins + before.levelCoins,
            `a reload on the result screen keeps the level's coins (${before.coins} + ${before.levelCoins} -> ${after.coins}, level ${after.level})`);
          check(banked && banked.includes(`banked ${before.levelCoins} coins`), `the next launch says so ("${banked || 'nothing'}")`);
          await waitFor(page, () => (window.twofoldSaved || 0) > 0, 20, 'the banked coins saved');
          await page.close();
          const again = await openPage(kPhone, context);
          await again.goto(base + '?seed=1');
          if (await waitFor(again, () => window.twofoldProgress && window.twofoldProgress.coins >= 0, 60, 'the launch after'))
            check((await again.evaluate(() => window.twofoldProgress.coins)) === after.coins, 'the launch after banks nothing twice');
        }
      }
    }
    await context.close();
  });

  // 7. The same swipe at several frame rates steers the runner as far: the page's frames called on
  //    a timer at each rate (?fps=), the same finger path over the same time, the render scale held
  //    so the screen's pixels stay the same.
  await timed('the same swipe at 30, 60, 120 and 240 fps', async () => {
    const moved = {};
    for (const fps of [30, 60, 120, 240]) {
      const context = await browser.createBrowserContext();
      const page = await openPage(kPhone, context);
      await page.goto(base + `?seed=1&scale=0.5&fps=${fps}`);
      if (await waitFor(page, () => window.twofoldFirstFrame !== undefined, 60, `the page at ${fps} fps`)) {
        const x = kPhone.width / 2, y = kPhone.height * 0.7;
        let started = false;
        for (let tap = 0; tap < 4 && !started; ++tap) {
          await page.touchscreen.tap(x, y);
          started = await running(page);
        }
        if (check(started, `a tap starts the run at ${fps} fps`)) {
          // The finger is moved by the page's own timers: the test's calls to the page wait behind
          // its frames, more so at high rates, which would stretch the swipe and run the runner
          // into the level's crowds. Held a while before and after moving, so the press and the
          // last move are seen in frames of their own at every rate.
          const swipe = await page.evaluate(async (x, y) => {
            const canvas = document.getElementById('canvas');
            const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
            const touch = (type, at) => {
              const t = new Touch({ identifier: 1, target: canvas, clientX: at, clientY: y, pageX: at, pageY: y,
                screenX: at, screenY: y, radiusX: 1, radiusY: 1, force: 1 });
              const held = type === 'touchend' ? [] : [t];
              canvas.dispatchEvent(new TouchEvent(type, { touches: held, targetTouches: held, changedTouches: [t],
                bubbles: true, cancelable: true }));
            };
            const frames = window.twofoldFrames;
            await sleep(300);
            const from = { x: window.twofoldRunnerX, n: frames.interval.length };
            touch('touchstart', x);
            await sleep(150);
            for (let i = 1; i <= 10; ++i) {
              touch('touchmove', x - 2 * i);
              await sleep(25);
            }
            await sleep(150);
            touch('touchend', x - 20);
            await sleep(50);
            const intervals = frames.interval.slice(from.n);
            return { from: from.x, to: window.twofoldRunnerX, run: frames.part.at(-1) === 1,
              fps: 1000 * intervals.length / intervals.reduce((a, b) => a + b, 0) };
          }, x, y);
          moved[fps] = swipe.to - swipe.from;
          console.log(`web-test: ${fps} fps asked, ${swipe.fps.toFixed(0)} reached: a 20 px swipe moved the runner ` +
            `${moved[fps].toFixed(3)} (from ${swipe.from.toFixed(3)})${swipe.run ? '' : ' (the run ended meanwhile)'}`);
          check(swipe.run, `the runner still runs after the swipe at ${fps} fps`);
        }
      }
      await context.close();
    }
    const at60 = moved[60];
    check(at60 < -0.2, `the swipe to the left moves the runner left at 60 fps (${at60})`);
    for (const fps of [30, 120, 240])
      if (fps in moved)
        check(Math.abs(moved[fps] - at60) <= 0.03 * Math.abs(at60) + 1e-3,
          `the same swipe steers as far at ${fps} fps as at 60 (${moved[fps].toFixed(3)} vs ${at60.toFixed(3)})`);
  });

  // 8. The page inside a portal: a parent page from another origin (localhost, another port) frames
  //    it. The bot plays a level to its report and its progress is kept (in the frame's own,
  //    partitioned storage); full screen is asked only where the frame allows it; nothing fails.
  await timed('the page in a cross-origin iframe', async () => {
    const portal = http.createServer((req, res) => {
      const q = new URL(req.url, 'http://localhost').searchParams;
      const src = base + (q.get('game') || '');
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store' });
      res.end(`<!doctype html><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html, body { margin: 0; height: 100%; background: #222; } iframe { border: 0; width: 100%; height: 100%; display: block; }</style>
<iframe src="${src}" ${q.get('allow') ? `allow="${q.get('allow')}"` : ''}></iframe>`);
    });
    await new Promise((r) => portal.listen(0, '127.0.0.1', r));
    const parent = `http://localhost:${portal.address().port}/`;
    const errors = [];
    const page = await openPage();
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    const game = () => page.frames().find((f) => f.url().startsWith(base));
    const inGame = async (fn, seconds, what, arg) => {
      for (const end = Date.now() + seconds * 1000; Date.now() < end; await new Promise((r) => setTimeout(r, 250))) {
        const f = game();
        if (f) try { if (await f.evaluate(fn, arg)) return true; } catch { /* the frame is still loading */ }
      }
      check(false, `${what} within ${seconds} s`);
      console.log('web-test: the page said (last lines):\n  ' + log.slice(-25).join('\n  '));
      return false;
    };
    try {
      await page.goto(parent + '?game=' + encodeURIComponent('?autoplay=1&levels=1&seed=4'));
      let report = null;
      if (await inGame(() => window.twofoldExitCode !== undefined, 200, 'the framed bot\'s report')) {
        const r = await game().evaluate(() => ({ code: window.twofoldExitCode, report: window.twofoldReport,
          fullscreen: document.fullscreenEnabled, top: window.top !== window }));
        report = r.report;
        check(r.code === 0 && r.report && r.report.levels.length === 1 && r.top,
          `inside a cross-origin iframe the bot plays a level to its report (exit ${r.code}, ${r.report ? r.report.won : '?'} won)`);
        check(!r.fullscreen, 'a frame without allow="fullscreen" has no full screen to ask for');
        await inGame(() => (window.twofoldSaved || 0) > 0, 20, 'the framed page saved');
      }
      // The progress is kept: the portal opened again finds it, and a tap asks no full screen.
      await page.goto(parent + '?game=' + encodeURIComponent('?seed=4'));
      if (await inGame(() => window.twofoldFirstFrame !== undefined && window.twofoldProgress, 60, 'the framed page again')) {
        const p = await game().evaluate(() => window.twofoldProgress);
        const owned = report && report.levels[0].coinsOwned;
        check(report && p.coins === owned && p.level === (report.won === 1 ? 2 : 1),
          `the framed page keeps its progress (level ${p.level}, ${p.coins} coins; the report: ${owned} coins)`);
        await page.touchscreen.tap(kPhone.width / 2, kPhone.height * 0.7);
        await new Promise((r) => setTimeout(r, 1000));
        check(!(await page.evaluate(() => !!document.fullscreenElement)), 'a tap in a frame that does not allow full screen stays in the frame');
      }
      // A frame that allows it: the first tap makes the game full screen.
      await page.goto(parent + '?allow=fullscreen&game=' + encodeURIComponent('?seed=4'));
      if (await inGame(() => window.twofoldFirstFrame !== undefined, 60, 'the frame that allows full screen')) {
        check(await game().evaluate(() => document.fullscreenEnabled), 'a frame with allow="fullscreen" may ask for it');
        await page.touchscreen.tap(kPhone.width / 2, kPhone.height * 0.7);
        check(await inGame(() => !!document.fullscreenElement, 3, 'full screen in the frame that allows it'),
          'the first tap in a frame that allows full screen makes the game full screen');
      }
      check(errors.length === 0, `no errors in the portal's pages (${errors.slice(0, 3).join(' | ') || 'none'})`);
    } finally {
      await page.close();
      portal.close();
    }
  });
} finally {
  await browser.close();
  stopServer();
  fs.rmSync(profile, { recursive: true, force: true });
}

if (failures.length) {
  console.log(`web-test: ${failures.length} check(s) failed`);
  process.exit(1);
}
console.log('web-test: passed');

// The page's start on a slow phone: node scripts/web-slow-start.mjs [--runs N] [SITE_DIR...]
//
// Serves each SITE_DIR (default build-web/site, as scripts/web writes it) with scripts/web
// --serve's server and opens it in headless Chromium on a phone's viewport, each time in a fresh
// browser context (nothing cached, no service worker), with the CPU slowed 4x and the network at
// DevTools' "Fast 4G" and "Slow 3G" presets, N times each (default 2); several sites are measured
// in turn, run by run (A B A B), so a changing load falls on both alike. Prints the time to the
// first frame and the program's own start (its runtime ready to the first frame). A measurement,
// not a test: the figures depend on the machine (give its load beside them).
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const kPuppeteer = '24.9.0';  // the browser test's
const here = path.dirname(fileURLToPath(import.meta.url));
const argv = process.argv.slice(2);
let runs = 2;
const at = argv.indexOf('--runs');
if (at >= 0) runs = Number(argv.splice(at, 2)[1]);
const sites = (argv.length ? argv : [path.join(here, '..', 'build-web', 'site')]).map((d) => path.resolve(d));
for (const site of sites)
  if (!fs.existsSync(path.join(site, 'index.html'))) {
    console.error(`web-slow-start: no page in ${site}: run scripts/web`);
    process.exit(1);
  }
const cache = path.join(process.env.XDG_CACHE_HOME || path.join(os.homedir(), '.cache'), 'twofold-web', 'npm');
const home = path.join(cache, `puppeteer-core-${kPuppeteer}`);
if (!fs.existsSync(path.join(home, 'node_modules', 'puppeteer-core', 'package.json')))
  execFileSync('npm', ['install', '--prefix', home, '--no-audit', '--no-fund', '--ignore-scripts', '--no-save',
    `puppeteer-core@${kPuppeteer}`], { stdio: 'inherit', env: { ...process.env, PUPPETEER_SKIP_DOWNLOAD: '1' } });
const puppeteer = createRequire(path.join(home, 'package.json'))('puppeteer-core');

const servers = [];
async function serve(site) {
  const server = spawn('python3', [path.join(here, 'web-site.py'), 'serve', site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  servers.push(server);
  return new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/at (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) resolve(m[1]);
    });
    server.on('exit', (code) => reject(new Error(`the server ended (exit ${code})`)));
  });
}
const bases = [];
for (const site of sites) bases.push(await serve(site));

const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--no-default-browser-check', '--mute-audio'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'twofold-slow-start-'));
const browser = await puppeteer.launch({ executablePath: process.env.TWOFOLD_CHROMIUM || '/usr/bin/chromium',
  headless: true, userDataDir: profile, args, protocolTimeout: 600000 });
const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
try {
  console.log(`web-slow-start: load ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} cores`);
  for (const preset of ['Fast 4G', 'Slow 3G']) {
    for (let i = 0; i < runs * sites.length; ++i) {
      const run = Math.floor(i / sites.length) + 1, site = sites[i % sites.length], base = bases[i % sites.length];
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport(phone);
      await page.emulateCPUThrottling(4);
      await page.emulateNetworkConditions(puppeteer.PredefinedNetworkConditions[preset]);
      await page.goto(base + '?seed=1', { waitUntil: 'domcontentloaded', timeout: 300000 });
      await page.waitForFunction(() => window.twofoldFirstFrame !== undefined, { timeout: 300000, polling: 200 });
      const t = await page.evaluate(() => ({ first: window.twofoldFirstFrame, runtime: window.twofoldRuntimeAt }));
      console.log(`web-slow-start: ${site}: ${preset}, 4x CPU, run ${run}: first frame ${(t.first / 1000).toFixed(2)} s, ` +
        `the program's start ${((t.first - t.runtime) / 1000).toFixed(2)} s (load ${os.loadavg()[0].toFixed(1)})`);
      await context.close();
    }
  }
} finally {
  await browser.close();
  for (const server of servers) server.kill();
  fs.rmSync(profile, { recursive: true, force: true });
}

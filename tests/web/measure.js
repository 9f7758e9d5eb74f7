// Figures of the web build in headless Chromium (SwiftShader's WebGL 2 on the CPU, so a floor):
//   - the time from opening the page to the menu taking a touch (a tap on "Play" every 50 ms
//     from the start until level 1 starts), over several fresh browser profiles: the median;
//   - frames per second of level 12 in the window's --stats lines while the reference bot plays
//     it (?autoplay=1&runs=12&stats=1: it plays levels 1 to 12 in turn), by phase: the median
//     of the once-a-second lines.
//   node tests/web/measure.js [--dir build/web] [--starts 5]
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const args = { dir: 'build/web', starts: '5' };
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const root = path.resolve(__dirname, '..', '..');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (v) => { const s = [...v].sort((a, b) => a - b); return s.length ? s[Math.floor((s.length - 1) / 2)] : NaN; };

function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [path.join(root, 'scripts/web/serve.js'), '--dir', args.dir, '--port', '0'],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (d) => {
      const m = /serve: (http:\/\/\S+)/.exec(String(d));
      if (m) resolve({ server, base: m[1].replace(/\/$/, '') });
    });
    server.on('exit', (code) => reject(new Error('the server stopped (' + code + ')')));
  });
}

async function withBrowser(fn) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'brackwin-measure-'));
  const flags = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args: flags, userDataDir: profile });
  try {
    return await fn(browser);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function gamePage(browser, url, lines) {
  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  await page.setRequestInterception(true);
  const origin = new URL(url).origin;
  page.on('request', (req) => {
    if (req.url().startsWith(origin)) req.continue();
    else req.respond({ status: 200, contentType: 'application/json', headers: { 'Access-Control-Allow-Origin': '*' }, body: '{}' });
  });
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(url);
  return page;
}

const events = (page) => page.evaluate(() => { try { return FS.readFile('/data/events.jsonl', { encoding: 'utf8' }); } catch (e) { return ''; } });

async function timeToTouch(base) {
  return withBrowser(async (browser) => {
    const lines = [];
    const opened = Date.now();
    const page = await gamePage(browser, base + '/', lines);
    for (;;) {
      const at = Date.now();
      await page.touchscreen.tap(270, 615);
      await sleep(50);
      if (/"level_start"/.test(await events(page))) return (at - opened) / 1000;
      if (Date.now() - opened > 60000) throw new Error('the menu took no touch in 60 s');
    }
  });
}

// The bot plays the levels in order (each win stores the next); the stats lines between its
// last win of level 11 and its end of level 12 are level 12's.
async function level12(base) {
  return withBrowser(async (browser) => {
    const lines = [];
    const page = await gamePage(browser, base + '/?autoplay=1&runs=12&stats=1', lines);
    const done = () => lines.some((l) => /^run \d+ level 12 /.test(l));
    for (let i = 0; i < 9000 && !done(); ++i) await sleep(100);
    await page.close();
    const byPhase = {};
    let level = 0;
    for (const l of lines) {
      const r = /^run \d+ level (\d+) (won|lost)/.exec(l);
      if (r) level = r[2] === 'won' ? Number(r[1]) + 1 : Number(r[1]);
      const m = /Window: ([\d.]+) fps, frame ([\d.]+) ms, draw ([\d.]+) ms .*\[(\w+)\] scale ([\d.]+)/.exec(l);
      if (m && level === 12) (byPhase[m[4]] = byPhase[m[4]] || []).push({ fps: +m[1], draw: +m[3], scale: +m[5] });
    }
    return { run: lines.find((l) => /^run \d+ level 12 /.test(l)) || 'level 12 not reached', byPhase };
  });
}

(async () => {
  const { server, base } = await startServer();
  try {
    const files = ['index.html', 'brackwin.js', 'brackwin.wasm', 'brackwin.data'];
    let raw = 0, gz = 0;
    for (const f of files) {
      const b = fs.readFileSync(path.join(args.dir, f));
      raw += b.length;
      gz += require('zlib').gzipSync(b, { level: 9 }).length;
      console.log('size: ' + f + ' ' + (b.length / 1048576).toFixed(2) + ' MB');
    }
    console.log('size: all ' + (raw / 1048576).toFixed(2) + ' MB, gzipped ' + (gz / 1048576).toFixed(2) + ' MB');
    const starts = [];
    for (let i = 0; i < Number(args.starts); ++i) starts.push(await timeToTouch(base));
    console.log('touch: ' + starts.map((s) => s.toFixed(2)).join(' ') + ' s; median ' + median(starts).toFixed(2) + ' s');
    const l12 = await level12(base);
    console.log('level 12: ' + l12.run);
    for (const [phase, v] of Object.entries(l12.byPhase)) {
      console.log('level 12 ' + phase + ': ' + v.length + ' seconds, median ' + median(v.map((x) => x.fps)).toFixed(1) +
                  ' fps (min ' + Math.min(...v.map((x) => x.fps)).toFixed(1) + '), draw ' + median(v.map((x) => x.draw)).toFixed(1) +
                  ' ms, scale ' + median(v.map((x) => x.scale)).toFixed(3));
    }
  } finally {
    server.kill();
  }
})().catch((e) => { console.error('measure: ' + e.message); process.exit(1); });

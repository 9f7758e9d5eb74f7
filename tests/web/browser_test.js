// The web build in a real browser: Debian's Chromium, headless, drawing WebGL 2 with SwiftShader,
// driven with puppeteer-core. It serves build/web on 127.0.0.1 and checks what a player sees:
//   - the menu is drawn (the picture is a scene, not one colour);
//   - a touch on "Play" starts level 1;
//   - the reference bot (?autoplay=1) wins level 1 in the page;
//   - the stored level survives a reload of the page;
//   - the browser's console shows no error on any of these pages.
// Addresses outside the test server (the cross-promotion service) get an empty reply from the
// test itself: this machine has no network, and the page must not depend on one.
// Prints "N passed, N failed" and exits non-zero on a failure. The figures are measured by
// tests/web/measure.js.
//   node tests/web/browser_test.js [--dir build/web] [--shots DIR]
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const args = { dir: 'build/web', shots: '' };
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const root = path.resolve(__dirname, '..', '..');
const chromium = ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((p) => fs.existsSync(p));

const results = [];
function check(name, ok, detail) {
  results.push({ name, ok });
  console.log((ok ? 'PASS ' : 'FAIL ') + name + (detail ? ': ' + detail : ''));
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function until(what, fn, timeoutMs, stepMs = 100) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await sleep(stepMs);
  }
}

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

// The spread of the brightness over a PNG picture, worked out by the browser itself.
async function lumaSpread(browser, png) {
  const page = await browser.newPage();
  try {
    await page.setContent('<canvas id="c"></canvas>');
    return await page.evaluate(async (b64) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.getElementById('c');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, c.width, c.height).data;
      let sum = 0, sq = 0;
      const n = d.length / 4;
      for (let i = 0; i < d.length; i += 4) {
        const y = 0.2126 * d[i] + 0.7152 * d[i + 1] + 0.0722 * d[i + 2];
        sum += y;
        sq += y * y;
      }
      const mean = sum / n;
      return Math.sqrt(Math.max(0, sq / n - mean * mean));
    }, png.toString('base64'));
  } finally {
    await page.close();
  }
}

// A page of the game with its console kept; console errors are counted per page.
async function openGame(browser, url, errors) {
  const page = await browser.newPage();
  const lines = [];
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  await page.setRequestInterception(true);
  const base = new URL(url).origin;
  page.on('request', (req) => {
    if (req.url().startsWith(base) || req.url().startsWith('data:')) req.continue();
    else req.respond({ status: 200, contentType: 'application/json', headers: { 'Access-Control-Allow-Origin': '*' }, body: '{}' });
  });
  page.on('console', (m) => {
    lines.push(m.text());
    if (process.env.BRACKWIN_WEB_VERBOSE) console.log('console: ' + m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push('page error: ' + e.message));
  const opened = Date.now();
  await page.goto(url);
  return { page, lines, opened };
}

async function readDataFile(page, name) {
  return page.evaluate((n) => {
    try {
      return FS.readFile('/data/' + n, { encoding: 'utf8' });
    } catch (e) {
      return '';
    }
  }, name);
}

async function shot(page, name) {
  const png = await page.screenshot({ type: 'png' });
  if (args.shots) {
    fs.mkdirSync(args.shots, { recursive: true });
    fs.writeFileSync(path.join(args.shots, name + '.png'), png);
  }
  return png;
}

// The page's pushes of its data folder to IndexedDB are done.
async function persisted(page) {
  await until('the stored data to be written', () => page.evaluate(() => !Module.brackwinPersisting), 20000);
}

async function main() {
  if (!chromium) throw new Error('no Chromium at /usr/bin/chromium');
  const { server, base } = await startServer();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'brackwin-browser-'));
  const flags = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: flags, userDataDir: profile });
  try {
    // The menu, and a touch on "Play".
    const errorsMenu = [];
    const menu = await openGame(browser, base + '/', errorsMenu);
    const started = await until('the game to boot', () => menu.lines.some((l) => l.startsWith('[I] Player Level :')), 60000);
    let spread = 0;
    await until('the menu to be drawn', async () => {
      spread = await lumaSpread(browser, await shot(menu.page, 'menu'));
      return spread > 40;
    }, 30000, 250).catch(() => {});
    // The whole menu spreads about 67; its fade from black starts near 0.
    check('the menu is drawn (a scene, not one colour)', spread > 40, 'brightness spread ' + spread.toFixed(1));
    // "Play" sits at the middle of the screen's width, 64 % down (540 x 960 layout).
    const levelStarted = await until('a touch on Play to start level 1', async () => {
      await menu.page.touchscreen.tap(270, 615);
      await sleep(150);
      return /"level_start".*"Level ID":0/.test(await readDataFile(menu.page, 'events.jsonl'));
    }, 30000, 100).then(() => true, () => false);
    check('a touch on "Play" starts level 1', started && levelStarted);
    await sleep(1500);
    await shot(menu.page, 'level-1');
    check('no console error on the menu and level 1', errorsMenu.length === 0, errorsMenu.join(' | '));
    await persisted(menu.page);
    await menu.page.close();

    // The reference bot plays level 1 in the page.
    const errorsBot = [];
    const bot = await openGame(browser, base + '/?autoplay=1&runs=1', errorsBot);
    const run = await until('the bot to finish its run', () => bot.lines.find((l) => /^run 1 level \d+ (won|lost)/.test(l)), 240000, 250)
      .catch(() => '');
    check('the reference bot wins level 1 in the page', /^run 1 level 1 won/.test(run), run || 'no run ended');
    await until('the game to end', () => bot.lines.some((l) => l.startsWith('brackwin: ended')), 30000).catch(() => {});
    await persisted(bot.page);
    await shot(bot.page, 'bot-end');
    check('no console error while the bot plays', errorsBot.length === 0, errorsBot.join(' | '));
    await bot.page.close();

    // A reload finds the stored level: level 2 is next (the stored level counts from 0).
    const errorsReload = [];
    const again = await openGame(browser, base + '/', errorsReload);
    const level = await until('the game to boot again', () => again.lines.find((l) => l.startsWith('[I] Player Level :')), 60000)
      .catch(() => '');
    check('the stored level survives a reload of the page', level === '[I] Player Level :1', level || 'no boot');
    await sleep(1000);
    check('no console error after the reload', errorsReload.length === 0, errorsReload.join(' | '));
    await again.page.close();
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main()
  .catch((e) => check('the browser test runs to its end', false, e.message))
  .finally(() => {
    const failed = results.filter((r) => !r.ok).length;
    console.log(results.length - failed + ' passed, ' + failed + ' failed');
    process.exit(failed ? 1 : 0);
  });

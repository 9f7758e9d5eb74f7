// The web build in a real browser: Debian's Chromium, headless, drawing WebGL 2 with SwiftShader,
// driven with puppeteer-core. It serves build/web on 127.0.0.1 and checks what a player sees:
//   - the menu is drawn (the picture is a scene, not one colour);
//   - a touch on "Play" starts level 1;
//   - the reference bot (?autoplay=1) wins level 1 in the page;
//   - the stored level survives a reload of the page;
//   - the browser's console shows no error on any of these pages;
//   - without WebGL 2 the page shows its message and starts nothing, without an error;
//   - the promotion service failing (an HTTP error, garbage, a reply past the size cap, a refused
//     connection, a stall past the time-out) is logged and the game plays on, without an error;
//   - the promotion's link opens in a new tab only when it is an http or https address.
// Addresses outside the test server (the cross-promotion service) are answered by the test
// itself: this machine has no network, and the page must not depend on one.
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

const cors = { 'Access-Control-Allow-Origin': '*' };
// The promotion service's answer when a page names none: an empty reply.
const emptyReply = (req) => req.respond({ status: 200, contentType: 'application/json', headers: cors, body: '{}' });

// A page of the game with its console kept; console errors are counted per page. `answer`
// answers the requests to other addresses than the test server's; `init` runs in the page before
// its own scripts. The browser's own lines about a request that failed ("Failed to load
// resource") are the network's, not the page's: a page that expects them passes `networkErrors`.
async function openGame(browser, url, errors, { answer = emptyReply, init = null, networkErrors = false } = {}) {
  const page = await browser.newPage();
  const lines = [];
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  await page.setRequestInterception(true);
  if (init) await page.evaluateOnNewDocument(init);
  const base = new URL(url).origin;
  page.on('request', (req) => {
    if (req.url().startsWith(base) || req.url().startsWith('data:')) req.continue();
    else answer(req);
  });
  page.on('console', (m) => {
    lines.push(m.text());
    if (process.env.BRACKWIN_WEB_VERBOSE) console.log('console: ' + m.text());
    if (m.type() === 'error' && !(networkErrors && m.text().startsWith('Failed to load resource'))) errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push('page error: ' + e.message));
  page.on('dialog', (d) => {
    errors.push('dialog: ' + d.message());
    d.dismiss().catch(() => {});
  });
  const opened = Date.now();
  await page.goto(url);
  return { page, lines, opened };
}

// Taps (x, y) of the 540 x 960 page until `done` holds.
async function tapUntil(page, what, x, y, done, timeoutMs = 20000) {
  return until(what, async () => {
    await page.touchscreen.tap(x, y);
    await sleep(150);
    return done();
  }, timeoutMs, 100).then(() => true, () => false);
}

// A touch on "Play" (the middle of the screen's width, 64 % down) starts level 1.
async function playStartsLevel1(page) {
  return tapUntil(page, 'a touch on Play to start level 1', 270, 615,
                  async () => /"level_start".*"Level ID":0/.test(await readDataFile(page, 'events.jsonl')), 30000);
}

// Records the page's window.open calls in window.brackwinOpened instead of opening tabs.
function recordWindowOpen() {
  window.brackwinOpened = [];
  window.open = function () {
    window.brackwinOpened.push(Array.from(arguments));
    return null;
  };
}

// The browser without WebGL 2: no canvas hands out a "webgl2" context.
function withoutWebGL2() {
  const real = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
    return /webgl2/i.test(String(type)) ? null : real.call(this, type, ...rest);
  };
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

// Without WebGL 2 the page says so in plain words over the canvas and starts no game.
async function noWebGL2(browser, base) {
  const errors = [];
  const { page, lines } = await openGame(browser, base + '/', errors, { init: withoutWebGL2 });
  await sleep(3000);  // the wasm and the content have long arrived by then
  const note = await page.evaluate(() => {
    const n = document.getElementById('note');
    const r = n.getBoundingClientRect();
    const cover = getComputedStyle(document.getElementById('cover'));
    const onTop = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2) === n;
    return { text: n.textContent, shown: cover.display !== 'none' && cover.visibility === 'visible' && r.width > 0 &&
             r.height > 0 && r.bottom <= window.innerHeight && onTop };
  });
  await shot(page, 'no-webgl2');
  check('without WebGL 2 the page shows its message', note.shown && /needs WebGL 2/.test(note.text), note.text);
  check('without WebGL 2 no game starts', !lines.some((l) => l.startsWith('[I] Window:')), lines.slice(0, 3).join(' | '));
  check('no console error without WebGL 2', errors.length === 0, errors.join(' | '));
  await page.close();
}

// The promotion service failing in each way: its client logs the failure with its tag, the
// menu's "Play" still starts level 1, and nothing reaches the console as an error.
async function promotionFaults(browser, base) {
  // Three times the reply's 4 MB cap: the transfer is stopped while the rest still arrives.
  const big = 'x'.repeat(12 << 20);
  const faults = [
    { name: 'an HTTP error', answer: (r) => r.respond({ status: 500, headers: cors, body: 'oops' }), line: /^\[I\] CrossPromo : HTTP 500/ },
    { name: 'a reply that is not JSON', answer: (r) => r.respond({ status: 200, headers: cors, contentType: 'application/json', body: '\u0000<html>{"title":' }),
      line: /^\[I\] CrossPromo : the promotion reply is not a JSON object/,
      // The reply itself is logged as one line, its control characters escaped.
      also: /^\[I\] CrossPromo : \\x00<html>\{"title":  \(CrossPromotionScreen\)$/ },
    { name: 'a reply past the size cap', answer: (r) => r.respond({ status: 200, headers: cors, contentType: 'application/json', body: big }),
      line: /^\[I\] CrossPromo : reply larger than/ },
    { name: 'a refused connection', answer: (r) => r.abort('connectionrefused'), line: /^\[I\] CrossPromo : no reply/ },
    // Never answered: the transfer's 8 s time-out ends it.
    { name: 'a stall past the time-out', answer: () => {}, line: /^\[I\] CrossPromo : no reply/, waitMs: 20000 },
  ];
  for (const f of faults) {
    const errors = [];
    const { page, lines } = await openGame(browser, base + '/', errors, { answer: f.answer, networkErrors: true });
    const logged = await until('the promotion client to give up', () => lines.find((l) => f.line.test(l)), f.waitMs || 60000)
      .catch(() => '');
    const played = logged !== '' && (!f.also || lines.some((l) => f.also.test(l))) && await playStartsLevel1(page);
    check('the promotion service sending ' + f.name + ': logged, and "Play" starts level 1', played,
          logged || lines.filter((l) => l.includes('CrossPromo')).join(' | '));
    check('no console error with ' + f.name, errors.length === 0, errors.join(' | '));
    await page.close();
  }
}

// The promotion's panel (the promotion screen opened by ?screen=cross-promotion, its featured
// tile tapped): "PLAY NOW" opens the reply's link in a new tab only when it is http or https.
async function promotionLinks(browser, base) {
  const cases = [
    { link: 'https://games.example/brackwin-friend', opens: true },
    { link: 'javascript:alert(document.domain)', opens: false },
  ];
  for (const c of cases) {
    const errors = [];
    const answer = (r) => {
      if (r.url().includes('/api/v1/getpromo/')) {
        r.respond({ status: 200, headers: cors, contentType: 'application/json',
                    body: JSON.stringify({ title: 'A FRIEND', desc: 'Another game', game_url: c.link, image: 'friend.png' }) });
      } else {
        r.respond({ status: 404, headers: cors, body: 'no picture' });
      }
    };
    const { page, lines } = await openGame(browser, base + '/?screen=cross-promotion', errors,
                                           { answer, init: recordWindowOpen, networkErrors: true });
    // The picture's request follows the reply: once it failed, the reply's link is in effect.
    await until('the promotion reply and its picture', () => lines.some((l) => /^\[I\] CrossPromo : HTTP 404/.test(l)), 60000)
      .catch(() => {});
    const shown = await tapUntil(page, 'the featured tile to open the panel', 270, 295,
                                 () => lines.some((l) => l.includes('CrossPromo : call in show cross promo')));
    const pressed = shown && await tapUntil(page, 'a press on PLAY NOW', 270, 645,
                                            () => lines.some((l) => /WebLinks: (opening|refused)/.test(l)));
    await sleep(300);
    const opened = await page.evaluate(() => window.brackwinOpened);
    const what = c.opens ? 'opens in a new tab' : 'is refused';
    const ok = c.opens
      ? opened.length === 1 && opened[0][0] === c.link && opened[0][1] === '_blank' && /noopener/.test(opened[0][2])
      : opened.length === 0 && lines.some((l) => l.startsWith('[W] WebLinks: refused to open "' + c.link + '"'));
    check('the promotion link ' + c.link + ' ' + what, pressed && ok, JSON.stringify(opened));
    if (!c.opens) await shot(page, 'promotion-panel');
    check('no console error with the link ' + c.link, errors.length === 0, errors.join(' | '));
    await page.close();
  }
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
    const levelStarted = await playStartsLevel1(menu.page);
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

    await noWebGL2(browser, base);
    await promotionFaults(browser, base);
    await promotionLinks(browser, base);
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// However the browser or the page misbehaves, the test ends: a run takes about two minutes.
const watchdog = setTimeout(() => {
  check('the browser test ends within 15 minutes', false);
  console.log(results.filter((r) => r.ok).length + ' passed, ' + results.filter((r) => !r.ok).length + ' failed');
  process.exit(1);
}, 15 * 60 * 1000);

main()
  .catch((e) => check('the browser test runs to its end', false, e.message))
  .finally(() => {
    const failed = results.filter((r) => !r.ok).length;
    console.log(results.length - failed + ' passed, ' + failed + ' failed');
    clearTimeout(watchdog);
    process.exit(failed ? 1 : 0);
  });

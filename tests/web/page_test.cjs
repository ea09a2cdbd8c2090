// The web build in a real headless Chromium (playwright-core driving the
// system's chromium; no browser is downloaded):
//
//   NODE_PATH=<where playwright-core is> node tests/web/page_test.cjs <folder with index.html>
//
// (./test.sh runs it with scripts/web/setup.sh's playwright-core.)
//
// It serves the folder on 127.0.0.1 (a port of its own), then checks that the
// page draws (the canvas has many colours), takes clicks, keeps what the store
// saved across a reload (through IndexedDB), and logs no error. The checks
// against the juice game run once scene 0 has a GameManager; until then they
// are skipped, and say so. Environment: CHROMIUM (the browser, default
// /usr/bin/chromium), TB_WEB_SCREENSHOT (also save a picture of the page there).
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const { chromium } = require('playwright-core');

const root = path.resolve(process.argv[2] || 'build-web/app');
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';
const deadline = Date.now() + 240_000;  // the whole test, loads included

// The juice game's checks (scene 0): the first run's keys, and a tap on free
// table space (fractions of the canvas) that enters the playing state, which
// the waiting knife's KnifeScript shows as Playable 1.
const juice = {
  scene: 0,
  manager: 'GameManager',
  firstRunKeys: ['first', 'LevCount'],  // in the store (an int or a text) after the first run
  startTap: { x: 0.5, y: 0.73 },
  player: 'KnifeScript',
  isPlaying: (f) => f.Playable === 1,
};

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

let failures = 0, passes = 0, skips = 0;
function check(ok, what) {
  if (ok) passes++;
  else failures++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
}
function skip(what) {
  skips++;
  console.log(`skip ${what}`);
}

async function dump(page) {
  return page.evaluate(() => JSON.parse(UTF8ToString(Module._tbDumpState())));
}

// Loads the page and waits until the world has run `frames` frames.
async function load(page, url, frames = 10) {
  await page.goto(url, { timeout: Math.max(1000, deadline - Date.now()) });
  await page.waitForFunction(
    (n) => typeof Module !== 'undefined' && Module._tbDumpState && Module.calledRun &&
      JSON.parse(UTF8ToString(Module._tbDumpState())).frame >= n,
    frames, { timeout: Math.max(1000, deadline - Date.now()), polling: 100 });
  return dump(page);
}

// Distinct colours of a PNG, counted in the page (no image library here).
async function colours(page, png) {
  return page.evaluate(async (b64) => {
    const blob = await (await fetch('data:image/png;base64,' + b64)).blob();
    const bmp = await createImageBitmap(blob);
    const c = new OffscreenCanvas(bmp.width, bmp.height);
    const g = c.getContext('2d');
    g.drawImage(bmp, 0, 0);
    const px = g.getImageData(0, 0, bmp.width, bmp.height).data;
    const counts = new Map();
    for (let i = 0; i < px.length; i += 4) {
      const k = (px[i] << 16) | (px[i + 1] << 8) | px[i + 2];
      counts.set(k, (counts.get(k) || 0) + 1);
    }
    return { distinct: counts.size, top: Math.max(...counts.values()) / (px.length / 4) };
  }, png.toString('base64'));
}

function storeInts(state) { return (state.store && state.store.ints) || {}; }
// Ints and texts together: the game's keys may be either.
function storeValues(state) { return Object.assign({}, (state.store && state.store.texts) || {}, storeInts(state)); }
function errorsIn(state) { return (state.log || []).filter((e) => e.level === 'error').map((e) => e.message); }

// A write-out is due within 250 ms and its copy to IndexedDB takes little
// more: 15 s is a broken sync, not a slow machine.
const syncWait = () => Math.max(1000, Math.min(15_000, deadline - Date.now()));

async function waitForSync(page, syncsBefore) {
  await page.waitForFunction((n) => (Module.tbSyncs || 0) > n, syncsBefore, { timeout: syncWait(), polling: 100 });
}

// Waits past the store's write interval (250 ms), then for the copy to
// IndexedDB to finish: what the game changed before the call is then saved.
async function settle(page) {
  await page.waitForTimeout(600);
  await page.waitForFunction(() => !Module.tbSyncPending, null, { timeout: syncWait(), polling: 50 });
}

async function main() {
  if (!fs.existsSync(path.join(root, 'index.html'))) throw new Error(`no web build in ${root}`);
  const server = await serve(root);
  const base = `http://127.0.0.1:${server.address().port}/index.html`;
  const browser = await chromium.launch({
    executablePath: browserPath,
    headless: true,
    // WebGL on the CPU: a headless machine has no GPU.
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=no-user-gesture-required'],
  });
  const consoleErrors = [];
  try {
    const context = await browser.newContext({ viewport: { width: 450, height: 800 } });
    const page = await context.newPage();
    page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
    page.on('pageerror', (e) => consoleErrors.push(String(e)));

    // 1. The showcase draws.
    const t0 = Date.now();
    let state = await load(page, `${base}?scene=2&pref=webProbe=7`);
    console.log(`     first frames after ${Date.now() - t0} ms`);
    check(state.scene === 2, 'the page runs the showcase (build index 2)');
    const canvas = page.locator('#canvas');
    await page.waitForTimeout(500);  // sprites and text settle
    const png = await canvas.screenshot();
    if (process.env.TB_WEB_SCREENSHOT) await page.screenshot({ path: process.env.TB_WEB_SCREENSHOT });
    const c = await colours(page, png);
    check(c.distinct >= 32 && c.top < 0.95, `the canvas is drawn (${c.distinct} colours, the commonest on ${(c.top * 100).toFixed(0)}%)`);

    // 2. A click lands where it was aimed: the showcase's "Fill" button (left
    // of the row under the level bar) sets the bar to 0.9.
    const box = await canvas.boundingBox();
    const before = state.frame;
    const level = (s) => {
      const o = s.objects.find((x) => x.path === 'Canvas/Level');
      const slider = o && o.components.find((k) => k.type === 'Slider');
      return slider ? slider.fields.value : undefined;
    };
    check(Math.abs(level(state) - 0.6) < 1e-6, `the level bar starts at 0.6 (${level(state)})`);
    await page.mouse.click(box.x + box.width * 0.167, box.y + box.height * 0.614);
    await page.waitForTimeout(300);
    state = await dump(page);
    check(Math.abs(level(state) - 0.9) < 1e-6, `a click on "Fill" sets the level bar to 0.9 (${level(state)})`);
    check(state.frame > before + 5, `frames go on after the click (${before} -> ${state.frame})`);

    // 3. What the store wrote out survives a reload (IndexedDB).
    check(storeInts(state).webProbe === 7, 'the store holds the value given on the page address');
    const syncs = await page.evaluate(() => Module.tbSyncs || 0);
    if (syncs === 0) await waitForSync(page, 0);
    check((await page.evaluate(() => Module.tbSyncs || 0)) > 0, 'a write-out was synced to IndexedDB');
    state = await load(page, `${base}?scene=2`);
    check(storeInts(state).webProbe === 7, 'after a reload the store still holds it');
    check(errorsIn(state).length === 0, `the engine logged no error (${errorsIn(state).join(' | ')})`);

    // 4. The juice game (scene 0), once it is there.
    state = await load(page, `${base}?scene=${juice.scene}`);
    const managers = state.objects.flatMap((o) => o.components.filter((k) => k.type === juice.manager));
    if (managers.length === 0) {
      skip(`the juice game's checks: scene ${juice.scene} has no ${juice.manager} yet`);
    } else {
      await page.waitForTimeout(500);
      state = await dump(page);
      for (const key of juice.firstRunKeys)
        check(key in storeValues(state), `the first run saved "${key}"`);
      const cb = await canvas.boundingBox();
      await page.mouse.click(cb.x + cb.width * juice.startTap.x, cb.y + cb.height * juice.startTap.y);
      await page.waitForTimeout(1000);
      state = await dump(page);
      const knives = state.objects.flatMap((o) => o.components.filter((k) => k.type === juice.player));
      check(knives.some((k) => juice.isPlaying(k.fields)), 'a tap starts a level: the knife is playable');
      await settle(page);
      const saved = storeValues(await dump(page));
      state = await load(page, `${base}?scene=${juice.scene}`);
      for (const key of juice.firstRunKeys)
        check(key in saved && storeValues(state)[key] === saved[key], `after a reload "${key}" is still ${saved[key]}`);
    }
    check(consoleErrors.length === 0, `no error in the console${consoleErrors.length ? ': ' + consoleErrors.join(' | ') : ''}`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().then(
  () => {
    console.log(`${passes} passed, ${failures} failed, ${skips} skipped`);
    process.exit(failures ? 1 : 0);
  },
  (e) => {
    console.log(`FAIL ${e && e.stack ? e.stack : e}`);
    console.log(`${passes} passed, ${failures + 1} failed, ${skips} skipped`);
    process.exit(1);
  });

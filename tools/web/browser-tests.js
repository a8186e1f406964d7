// The web build's tests in a real browser: Debian's Chromium, headless, driven by puppeteer-core.
// usage: node tools/web/browser-tests.js URL [--shots DIR]
// Each test prints "ok" or "FAIL" with its time; the last line is "N passed, M failed".
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const address = process.argv[2];
const shotsIndex = process.argv.indexOf('--shots');
const shotsDir = shotsIndex > 0 ? process.argv[shotsIndex + 1] : null;
if (!address) {
  console.error('usage: node tools/web/browser-tests.js URL [--shots DIR]');
  process.exit(2);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A page of the game with its console kept: lines, errors, and waits for a line to appear.
class GamePage {
  constructor(page) {
    this.page = page;
    this.lines = [];
    this.errors = [];
    page.on('console', (message) => {
      const text = message.text();
      this.lines.push(text);
      if (message.type() === 'error') this.errors.push('console error: ' + text);
      if (process.env.SLOWSTRIKE_WEB_TEST_VERBOSE) console.log('    | ' + text);
    });
    page.on('pageerror', (error) => this.errors.push('page error: ' + error.message));
    page.on('requestfailed', (request) => this.errors.push('request failed: ' + request.url()));
    page.on('response', (response) => {
      if (response.status() >= 400) this.errors.push(`HTTP ${response.status()}: ${response.url()}`);
    });
  }

  static async open(browser, query = '') {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 540, height: 960 });
    const game = new GamePage(page);
    game.context = context;
    game.response = await page.goto(address + query, { waitUntil: 'load' });
    return game;
  }

  count(pattern) {
    return this.lines.filter((line) => (pattern instanceof RegExp ? pattern.test(line) : line.includes(pattern)))
      .length;
  }

  // Waits until `pattern` has been logged more than `after` times; returns that line.
  async waitForLine(pattern, timeoutMs, after = 0) {
    const deadline = Date.now() + timeoutMs;
    while (Date.now() < deadline) {
      const matching = this.lines.filter((line) =>
        pattern instanceof RegExp ? pattern.test(line) : line.includes(pattern));
      if (matching.length > after) return matching[after];
      if (this.errors.some((error) => error.startsWith('page error'))) break;
      if (this.lines.some((line) => line.startsWith('[AutoPlay] done:')) && !String(pattern).includes('AutoPlay'))
        break;
      await sleep(50);
    }
    throw new Error(`"${pattern}" was not logged within ${timeoutMs / 1000} s` +
      (this.errors.length ? ` (${this.errors[0]})` : '') + `; last line: "${this.lines.at(-1) || ''}"`);
  }

  async canvasShot(file) {
    const canvas = await this.page.$('#canvas');
    const png = await canvas.screenshot(file ? { path: file } : {});
    return Buffer.from(png);
  }

  async close() {
    await this.context.close();
  }
}

// Colour statistics of a PNG, decoded by the browser itself (no image library needed here).
async function pictureStats(browser, png) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  try {
    return await page.evaluate(async (base64) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + base64;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const { data } = context.getImageData(0, 0, image.width, image.height);
      const counts = new Map();
      let sum = 0, sumSquares = 0;
      for (let i = 0; i < data.length; i += 4) {
        const key = (data[i] >> 3) << 10 | (data[i + 1] >> 3) << 5 | data[i + 2] >> 3;
        counts.set(key, (counts.get(key) || 0) + 1);
        const luminance = 0.299 * data[i] + 0.587 * data[i + 1] + 0.114 * data[i + 2];
        sum += luminance;
        sumSquares += luminance * luminance;
      }
      const pixels = data.length / 4;
      const mean = sum / pixels;
      return {
        width: image.width, height: image.height, colours: counts.size,
        commonest: Math.max(...counts.values()) / pixels,
        luminanceDeviation: Math.sqrt(Math.max(sumSquares / pixels - mean * mean, 0)),
      };
    }, png.toString('base64'));
  } finally {
    await context.close();
  }
}

function checkRealFrame(stats) {
  const problems = [];
  if (stats.colours < 200) problems.push(`only ${stats.colours} colours`);
  if (stats.commonest > 0.6) problems.push(`one colour covers ${(stats.commonest * 100).toFixed(0)}%`);
  if (stats.luminanceDeviation < 12) problems.push(`flat (deviation ${stats.luminanceDeviation.toFixed(1)})`);
  if (problems.length) throw new Error('the canvas is not a real frame: ' + problems.join(', '));
}

// The posing handle the game reports, in page coordinates (the canvas is scaled to the page).
async function handleOnPage(game) {
  return game.page.evaluate(() => {
    const out = Module._malloc(16);
    try {
      if (!Module._slowstrike_posing_handle(out)) return null;
      const [x, y, width, height] = Array.from(Module.HEAPF32.subarray(out >> 2, (out >> 2) + 4));
      const box = Module.canvas.getBoundingClientRect();
      return { x: box.left + x / width * box.width, y: box.top + (1 - y / height) * box.height };
    } finally {
      Module._free(out);
    }
  });
}

function assert(condition, message) {
  if (!condition) throw new Error(message);
}

const tests = [];
const test = (name, body) => tests.push({ name, body });
const shared = {};

test('the page loads with no console error, cross-origin isolated', async (browser) => {
  const game = await GamePage.open(browser);
  shared.plain = game;
  const headers = game.response.headers();
  assert(headers['cross-origin-opener-policy'] === 'same-origin', 'no COOP header');
  assert(headers['cross-origin-embedder-policy'] === 'require-corp', 'no COEP header');
  assert(await game.page.evaluate(() => window.crossOriginIsolated), 'the page is not cross-origin isolated');
  await game.waitForLine('[GameManager.CoStartLevel] Level:0', 60000);
  await sleep(1500);
  assert(await game.page.evaluate(() => !!document.getElementById('canvas').getContext), 'no canvas');
  assert(game.errors.length === 0, game.errors.join('; '));
});

test('a screenshot of the canvas in a posing phase is a real frame', async (browser) => {
  const game = shared.plain;
  assert(game, 'needs the page of the first test');
  try {
    await game.waitForLine('[Level.CoSetIk]', 60000);
    await sleep(150);
    const png = await game.canvasShot(shotsDir && path.join(shotsDir, 'posing.png'));
    const stats = await pictureStats(browser, png);
    assert(stats.width >= 500 && stats.height >= 900, `the canvas is ${stats.width}x${stats.height}`);
    checkRealFrame(stats);
    console.log(`    ${stats.colours} colours, commonest ${(stats.commonest * 100).toFixed(0)}%, ` +
      `luminance deviation ${stats.luminanceDeviation.toFixed(1)}`);
  } finally {
    await game.close();
  }
});

test('a pointer drag in a posing phase moves a handle', async (browser) => {
  const game = await GamePage.open(browser);
  try {
    await game.waitForLine('[Level.CoSetIk]', 60000);
    let start = null;
    for (let tries = 0; !start && tries < 100; ++tries) {
      start = await handleOnPage(game);
      if (!start) await sleep(20);
    }
    assert(start, 'no posing handle on screen');
    const grabbed = game.count('[PlayerIkUi.JustPointerDown]');
    const blows = game.count('[Level.Attack]');
    const mouse = game.page.mouse;
    await mouse.move(start.x, start.y);
    await mouse.down();
    // A foot, sideways and up; the posing phase lasts about a second of wall time on a software
    // renderer.
    const goal = { x: start.x + 100, y: start.y - 80 };

    let moved = null;
    for (let step = 1; step <= 12; ++step) {
      await mouse.move(start.x + (goal.x - start.x) * step / 12, start.y + (goal.y - start.y) * step / 12);
      await sleep(80);
      const now = await handleOnPage(game);
      if (process.env.SLOWSTRIKE_WEB_TEST_VERBOSE) console.log('    handle at ' + JSON.stringify(now));
      if (now) moved = now;
    }
    await mouse.up();
    assert(game.count('[PlayerIkUi.JustPointerDown]') > grabbed, 'the game saw no handle taken');
    const distance = moved ? Math.hypot(moved.x - start.x, moved.y - start.y) : 0;
    const blow = game.count('[Level.Attack]') > blows;
    console.log(`    handle moved ${distance.toFixed(0)} px from ${start.x.toFixed(0)},${start.y.toFixed(0)}` +
      (blow ? ', and the limb landed a blow' : ''));
    // A limb dragged into the enemy lands a blow, which ends the posing phase at once.
    assert(distance > 20 || blow, `the handle moved only ${distance.toFixed(1)} px and landed no blow`);
    assert(game.errors.length === 0, game.errors.join('; '));
  } finally {
    await game.close();
  }
});

test('autoplay clears level 1, and the replay\'s 保存 downloads a WebM', async (browser) => {
  const game = await GamePage.open(browser, '?autoplay=1');
  shared.autoplay = game;
  // The browser's own frame pacing, measured beside the game's work per frame.
  await game.page.evaluate(() => {
    window.frameIntervals = [];
    let last = performance.now();
    const tick = (now) => {
      window.frameIntervals.push(now - last);
      last = now;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  await game.waitForLine('[Level.Attack]', 90000);
  await sleep(250);
  if (shotsDir) await game.canvasShot(path.join(shotsDir, 'blow.png'));
  // The level's last enemy goes down, the level is cleared and its replay plays for a while.
  await game.waitForLine('[Enemy.SetKilled]', 90000, 1);
  await sleep(5000);
  if (shotsDir) await game.canvasShot(path.join(shotsDir, 'replay.png'));
  // The replay's "保存" (top right of the 540x960 screen) records it with the browser's recorder.
  await game.page.evaluate(() => {
    Module.onReplaySaved = (name, bytes) => { window.replaySaved = { name, bytes }; };
  });
  const box = await (await game.page.$('#canvas')).boundingBox();
  await game.page.mouse.click(box.x + 470 / 540 * box.width, box.y + 108 / 960 * box.height);
  const done = await game.waitForLine('[AutoPlay] done:', 120000);
  assert(/1 of 1 attempts, 1 cleared, 0 failed/.test(done), done);
  const saved = await game.page.waitForFunction(() => window.replaySaved, { timeout: 30000 })
    .then((handle) => handle.jsonValue(), () => null);
  assert(saved && saved.bytes > 0 && /\.webm$/.test(saved.name), 'the replay was not saved as a WebM');
  console.log(`    replay saved as ${saved.name} (${saved.bytes} bytes)`);
  const exitStatus = await game.page.evaluate(() => window.slowstrikeExitStatus);
  assert(exitStatus === 0, `the game ended with status ${exitStatus}`);
  const intervals = await game.page.evaluate(() => window.frameIntervals.slice(5));
  const mean = intervals.reduce((a, b) => a + b, 0) / Math.max(intervals.length, 1);
  const sorted = [...intervals].sort((a, b) => a - b);
  const p95 = sorted[Math.floor(sorted.length * 0.95)] || 0;
  for (const line of game.lines.filter((l) => l.startsWith('[web] frame time'))) console.log('    ' + line);
  console.log(`    frame time in the browser: mean ${mean.toFixed(1)} ms (${(1000 / mean).toFixed(0)} fps), ` +
    `95th percentile ${p95.toFixed(1)} ms over ${intervals.length} frames`);
  console.log('    ' + game.lines.find((l) => l.startsWith('[AutoPlay] attempt 1')));
  assert(game.errors.length === 0, game.errors.join('; '));
});

test('progress saved before a reload is there after it', async (browser) => {
  const game = shared.autoplay;
  assert(game, 'needs the page of the autoplay test');
  // Every write-back of the data folder to IndexedDB has finished.
  await game.page.waitForFunction(() => Module.storageWrites > 0 && !Module.storageBusy(), { timeout: 20000 });
  game.lines.length = 0;
  await game.page.goto(address, { waitUntil: 'load' });
  const started = await game.waitForLine('[GameManager.CoStartLevel]', 60000);
  assert(started.includes('Level:1'), `after the reload the game started "${started}", not the second level`);
  assert(game.errors.length === 0, game.errors.join('; '));
  await game.close();
});

(async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'slowstrike-chromium-'));
  const args = [
    '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=user-gesture-required', `--user-data-dir=${profile}`,
  ];
  // Chromium's sandbox cannot start as root; everyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args,
    protocolTimeout: 240000,
  });
  let passed = 0, failed = 0;
  try {
    for (const { name, body } of tests) {
      const started = Date.now();
      try {
        await body(browser);
        ++passed;
        console.log(`ok    ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
      } catch (error) {
        ++failed;
        console.log(`FAIL  ${name} (${((Date.now() - started) / 1000).toFixed(1)} s): ${error.message}`);
      }
    }
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})().catch((error) => {
  console.error('browser tests: ' + error.message);
  console.log(`0 passed, ${tests.length} failed`);
  process.exit(1);
});

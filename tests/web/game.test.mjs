// The browser build played in Debian's headless chromium, as a player:
// taps where the game draws its controls, the save read from the page's
// local storage, the picture compared with the desktop's software renderer.
// Run by scripts/test-web, which builds and serves the game and sets
//   VELUNE_WEB_URL        the served page
//   VELUNE_DESKTOP        the desktop program (velune-card) of this checkout
//   VELUNE_SHOTS          where the pictures and the contact sheet go
//   VELUNE_ASSETS         the shipped content (its master tables)
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdirSync, readFileSync, writeFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {join} from 'node:path';
import {after, describe, test} from 'node:test';

import {canvasShot, freshProfile, holdAt, letGo, openBrowser, removeProfile, savedSettings, startGame, tapAt} from './browser.mjs';
import {comparePictures, contactSheet} from './pictures.mjs';

const base = process.env.VELUNE_WEB_URL;
const desktop = process.env.VELUNE_DESKTOP;
const shots = process.env.VELUNE_SHOTS;
const assets = process.env.VELUNE_ASSETS;
mkdirSync(shots, {recursive: true});

// The game's wall clock at start, the same for both programs.
const CLOCK = 1800000000;
// Pictures of the same state: at most this share of pixels may differ by
// more than 40 of 255 in a channel (text is drawn by stb_truetype in the
// page and FreeType on the desktop; edges of scaled pictures round apart).
const PIXEL_TOLERANCE = 0.03;

// The first start as a player taps it (design grid points, each tap's
// finger down after that many game steps, as the desktop's scripts tap), to
// the field; then a song composed and played live (the card fed with it).
const TO_THE_FIELD = [
  [60, [180, 170]],   // the welcome dialog's OK
  [390, [163, 100]],  // decide: draw
  [810, [161, 205]],  // a card
  [840, [260, 145]],  // keep it
  [1040, [160, 200]], [1100, [160, 200]], [1160, [160, 200]],  // the field's tutorial
];
const COMPOSE = [
  [1220, [120, 80]],  // the compose tab
  [1300, [160, 200]], [1360, [160, 200]], [1420, [160, 200]],  // its tutorial
  [1480, [181, 433]],  // one microphone (the first score's recipe)
  [1520, [160, 200]],  // the level tutorial
  [1560, [181, 372]],  // one guitar
  [1600, [160, 165]],  // compose
  [1800, [183, 178]],  // the new song's OK
  [1840, [170, 70]],   // close its detail
];
const FEED = [
  [1900, [40, 80]],    // the stage tab: the field
  [1980, [35, 140]],   // live: the song strip
  [2060, [160, 430]], [2100, [32, 245]],  // its tutorial
  [2140, [32, 245]],   // the first song, played live
];

async function play(page, taps) {
  for (const [frame, point] of taps) await tapAt(page, frame, point);
}

// The same taps as a desktop script that ends after `end` steps.
function scriptOf(taps, end) {
  let lines = '';
  let at = 0;
  for (const [frame, [x, y]] of taps) {
    lines += `frames ${frame - at}\ntap ${x} ${y}\n`;
    at = frame + 2;
  }
  return lines + `frames ${end - at}\n`;
}

// The desktop program's software-rendered shot of the same run.
const desktopShot = (name, taps, end) =>
  runDesktop(join(shots, 'desktop-' + name, 'data'), scriptOf(taps, end), join(shots, name + '-desktop.png'));

// Runs the desktop program headless on a data folder; its shot when `png` is given.
function runDesktop(dataDir, script, png) {
  mkdirSync(dataDir, {recursive: true});
  const scriptFile = join(dataDir, '..', 'script-' + Date.now() + '.txt');
  writeFileSync(scriptFile, script);
  execFileSync(desktop, ['--headless', '--renderer', 'software', '--size', '640x960', '--clock', String(CLOCK),
    '--data-dir', dataDir, '--script', scriptFile, ...(png ? ['--screenshot', png] : [])], {stdio: 'ignore'});
  return png ? readFileSync(png) : null;
}

// The desktop's SQLite save as the page's JSON object, and back (the typed
// values map one to one: integers to numbers, texts to strings).
const sqliteToJson = (dataDir) =>
  execFileSync('sqlite3', [join(dataDir, 'settings.sqlite3'), 'SELECT json_group_object(key, value) FROM settings'],
      {encoding: 'utf8'}).trim();
function jsonToSqlite(json, dataDir) {
  mkdirSync(dataDir, {recursive: true});
  writeFileSync(join(dataDir, 'save.json'), json);
  execFileSync('sqlite3', [join(dataDir, 'settings.sqlite3'),
    'CREATE TABLE settings(key TEXT PRIMARY KEY, value); ' +
    `INSERT INTO settings SELECT key, value FROM json_each(readfile('${join(dataDir, 'save.json')}'))`]);
}

// A returning player who has every card and the last tutorial behind them:
// the info scene's clear button fetches the clear code.
function clearReadySave() {
  const history = [];
  ['n', 'hn', 'r', 'sr'].forEach((rarity, index) => {
    const master = readFileSync(join(assets, 'csv', `chara_master_${rarity}.csv`), 'utf8');
    for (const line of master.split('\n'))
      if (line.trim()) history.push(`${line.split(',')[0]}_${index + 1}==S_${CLOCK}+`);
  });
  return {
    SAVED_KEY_CURRENT_PLAYER_LV: 5, SAVED_KEY_CURRENT_MONEY: 2000, SAVED_KEY_CURRENT_PURCHASE_ITEM: 10,
    SAVED_KEY_REVIEW_FLAG: 1, SAVED_KEY_CHARA_STATE: 'charaId==I_1+rareLv==I_4+exp==I_0+',
    SAVED_KEY_CHARA_EVOLVE_HISTORY: history.join(''),
    SAVED_KEY_TUTORIAL1: 1, SAVED_KEY_TUTORIAL2: 1, SAVED_KEY_TUTORIAL33: 1,
  };
}

// Puts a save in the page's local storage before the game starts.
async function seedSave(page, save) {
  await page.route('**/seed', (route) => route.fulfill({contentType: 'text/html', body: '<!doctype html>'}));
  await page.goto(new URL('seed', base).href);
  await page.evaluate((s) => window.localStorage.setItem('velune-card.settings', JSON.stringify(s)), save);
}

const sheet = [];
after(async () => {
  if (!sheet.length) return;
  const profile = freshProfile();
  const {context} = await openBrowser(profile);
  writeFileSync(join(shots, 'contact-sheet.png'),
      await contactSheet(context, sheet, {titles: ['desktop (software)', 'browser (WebGL)']}));
  await context.close();
  removeProfile(profile);
});

describe('the game in a browser', () => {
  test('the first start draws the welcome and the first card draw as the desktop does, sounds after the first touch, without a console error', async () => {
    const profile = freshProfile();
    const {context, page, seen} = await openBrowser(profile);
    try {
      await startGame(page, base, 'clock=' + CLOCK);
      const cases = [['welcome', [], 60], ['card-draw', TO_THE_FIELD.slice(0, 1), 392]];
      const sound = () => page.evaluate(() => {
        const audio = Module.veluneAudio;
        return {context: audio.context ? audio.context.state : 'none', music: !!audio.music};
      });
      for (const [name, taps, end] of cases) {
        await play(page, taps);
        await holdAt(page, end);
        // No sound before the player's first touch (the music waits), then the music plays.
        if (taps.length) await page.waitForFunction(() => !!Module.veluneAudio.music, null, {timeout: 10000});
        assert.deepEqual(await sound(), taps.length ? {context: 'running', music: true} : {context: 'none', music: false});
        const browserShot = await canvasShot(page, join(shots, name + '-browser.png'));
        const desktopPicture = desktopShot(name, taps, end);
        sheet.push({name, pictures: [desktopPicture, browserShot]});
        const apart = await comparePictures(context, desktopPicture, browserShot);
        assert.ok(apart.sameSize, `${name}: sizes ${apart.sizes}`);
        console.log(`${name}: ${(apart.differingShare * 100).toFixed(2)} % of pixels apart, mean ${apart.meanDifference.toFixed(2)}`);
        assert.ok(apart.differingShare <= PIXEL_TOLERANCE, `${name}: ${(apart.differingShare * 100).toFixed(2)} % apart`);
      }
      assert.deepEqual(seen.errors, []);
    } finally {
      await context.close();
      removeProfile(profile);
    }
  });

  test('taps reach the field, compose a song and feed it; the save shows it after a reload and a closed browser', async () => {
    const profile = freshProfile();
    let browser = await openBrowser(profile);
    try {
      await startGame(browser.page, base, 'clock=' + CLOCK);
      await play(browser.page, TO_THE_FIELD);
      await holdAt(browser.page, 1200);
      const field = await savedSettings(browser.page);
      assert.equal(field.SAVED_KEY_TUTORIAL1, 1);
      assert.match(field.SAVED_KEY_CHARA_STATE, /exp==I_0\+/);
      assert.doesNotMatch(field.SAVED_KEY_CHARA_STATE, /charaId==I_0\+/, 'a card was kept');
      sheet.push({name: 'field', pictures: [null, await canvasShot(browser.page, join(shots, 'field-browser.png'))]});

      await play(browser.page, COMPOSE);
      await holdAt(browser.page, 1880);
      const composed = await savedSettings(browser.page);
      assert.equal(composed.SAVED_KEY_FOUND_PRODUCT_LIST1, 1, 'the first song is composed');
      assert.equal(composed.SAVED_KEY_MATERIAL_STOCKS1, 19);
      assert.equal(composed.SAVED_KEY_MATERIAL_STOCKS2, 19);

      await play(browser.page, FEED);
      await holdAt(browser.page, 2300);
      const fed = await savedSettings(browser.page);
      // The experience of the first song, as the shipped product master gives it.
      const firstSong = readFileSync(join(assets, 'csv', 'products_info.csv'), 'utf8').split('\n')[0].split(',');
      assert.match(fed.SAVED_KEY_CHARA_STATE, new RegExp(`exp==I_${firstSong[6]}\\+`),
                   `the live show fed the card the first song's ${firstSong[6]} experience`);
      assert.equal(fed.SAVED_KEY_MATERIAL_STOCKS1, 18);
      sheet.push({name: 'live', pictures: [null, await canvasShot(browser.page, join(shots, 'live-browser.png'))]});

      // A reload is the same player going on: nothing of the first start again.
      await browser.page.reload();
      await browser.page.waitForFunction(() => window.veluneFirstFrameMs !== undefined);
      await letGo(browser.page);
      await browser.page.waitForFunction(() => Module._velune_frame_count() > 120);
      assert.deepEqual(pick(await savedSettings(browser.page)), pick(fed));
      assert.deepEqual(browser.seen.errors, []);
      await browser.context.close();

      // So is a closed browser started again on the same profile.
      browser = await openBrowser(profile);
      await startGame(browser.page, base);
      await letGo(browser.page);
      await browser.page.waitForFunction(() => Module._velune_frame_count() > 120);
      assert.deepEqual(pick(await savedSettings(browser.page)), pick(fed));
      assert.deepEqual(browser.seen.errors, []);
    } finally {
      await browser.context.close();
      removeProfile(profile);
    }
  });

  test('a desktop save moved into the page goes on there, drawn as the desktop draws it, and back', async () => {
    const dir = join(shots, 'moved-save');
    runDesktop(join(dir, 'desktop'), scriptOf(TO_THE_FIELD, 1200));
    const moved = sqliteToJson(join(dir, 'desktop'));
    const desktopField = runDesktop(join(dir, 'desktop'), 'frames 60\n', join(shots, 'moved-field-desktop.png'));
    const profile = freshProfile();
    const {context, page, seen} = await openBrowser(profile);
    try {
      await seedSave(page, JSON.parse(moved));
      await startGame(page, base, 'clock=' + CLOCK);
      await holdAt(page, 60);
      const browserField = await canvasShot(page, join(shots, 'moved-field-browser.png'));
      sheet.push({name: 'moved save', pictures: [desktopField, browserField]});
      const apart = await comparePictures(context, desktopField, browserField);
      console.log(`moved save's field: ${(apart.differingShare * 100).toFixed(2)} % of pixels apart, mean ${apart.meanDifference.toFixed(2)}`);
      assert.ok(apart.differingShare <= PIXEL_TOLERANCE, `${(apart.differingShare * 100).toFixed(2)} % apart`);
      const card = JSON.parse(moved).SAVED_KEY_CHARA_STATE;
      assert.equal((await savedSettings(page)).SAVED_KEY_CHARA_STATE, card);

      // And back: the page's save as a SQLite file the desktop goes on with.
      const back = join(dir, 'back');
      jsonToSqlite(await page.evaluate(() => window.localStorage.getItem('velune-card.settings')), back);
      runDesktop(back, 'frames 2\n');
      assert.equal(execFileSync('sqlite3', [join(back, 'settings.sqlite3'),
        "SELECT value FROM settings WHERE key = 'SAVED_KEY_CHARA_STATE'"], {encoding: 'utf8'}).trim(), card);
      assert.deepEqual(seen.errors, []);
    } finally {
      await context.close();
      removeProfile(profile);
    }
  });

  test('a missing picture is one console line and the game goes on', async () => {
    const profile = freshProfile();
    const {context, page, seen} = await openBrowser(profile);
    try {
      const missing = 'Images/util/button_tape/tape_button_ok.png';
      await startGame(page, base, 'clock=' + CLOCK + '&missing=' + missing);
      await holdAt(page, 120);
      const lines = seen.lines.filter((line) => line.includes(missing));
      assert.equal(lines.length, 1, lines.join('\n'));
      assert.match(lines[0], /missing/);
      assert.deepEqual(seen.errors, []);
    } finally {
      await context.close();
      removeProfile(profile);
    }
  });

  test('without WebGL the page says so and the log says why', async () => {
    const profile = freshProfile();
    const {context, page, seen} = await openBrowser(profile);
    try {
      await page.addInitScript(() => { HTMLCanvasElement.prototype.getContext = () => null; });
      await page.goto(base);
      await page.waitForFunction(() => document.getElementById('status').textContent.includes('WebGL'));
      assert.ok(seen.lines.includes('no WebGL context on the canvas; the game cannot draw'), seen.lines.join('\n'));
      assert.deepEqual(seen.errors, []);
    } finally {
      await context.close();
      removeProfile(profile);
    }
  });

  test('a damaged save is logged once, kept aside, and the game starts afresh', async () => {
    const profile = freshProfile();
    const {context, page, seen} = await openBrowser(profile);
    try {
      await seedSave(page, {});
      await page.evaluate(() => window.localStorage.setItem('velune-card.settings', '{"SAVED_KEY_CURRENT_MONEY": 12'));
      await startGame(page, base, 'clock=' + CLOCK);
      await holdAt(page, 60);
      assert.equal(seen.lines.filter((line) => line.includes('damaged')).length, 1, seen.lines.join('\n'));
      assert.equal(await page.evaluate(() => window.localStorage.getItem('velune-card.settings.damaged')),
          '{"SAVED_KEY_CURRENT_MONEY": 12');
      assert.equal((await savedSettings(page)).SAVED_KEY_CURRENT_MONEY, 2000, 'the first start\'s defaults');
      assert.deepEqual(seen.errors, []);
    } finally {
      await context.close();
      removeProfile(profile);
    }
  });

  test('the clear button fetches the clear code from the event server, refuses one over the size cap, and keeps a good one', async () => {
    const asked = [];
    const events = createServer((request, response) => {
      asked.push(request.url);
      const cors = {'Access-Control-Allow-Origin': '*', 'Cross-Origin-Resource-Policy': 'cross-origin'};
      if (request.url.startsWith('/pretag_create.php') && asked.length === 1) {
        // First an answer over the size cap, streamed without a length.
        response.writeHead(200, {...cors, 'Content-Type': 'text/plain; charset=utf-8'});
        response.write('VC-TOO-LONG\n');
        response.end('x'.repeat(6000));
      } else if (request.url.startsWith('/pretag_create.php')) {
        response.writeHead(200, {...cors, 'Content-Type': 'text/plain; charset=utf-8'}).end('VC-7Q2X\nmore\n');
      } else {
        response.writeHead(404, cors).end();
      }
    });
    await new Promise((resolve) => events.listen(0, '127.0.0.1', resolve));
    const eventBase = `http://127.0.0.1:${events.address().port}/`;
    const profile = freshProfile();
    const {context, page, seen} = await openBrowser(profile);
    try {
      await seedSave(page, clearReadySave());
      await startGame(page, base, `clock=${CLOCK}&events=${encodeURIComponent(eventBase)}`);
      await tapAt(page, 60, [183, 187]);   // the review thanks' OK
      await tapAt(page, 120, [280, 80]);   // the info tab
      const newTab = context.waitForEvent('page');
      await tapAt(page, 200, [160, 200]);  // the latest news: a new tab
      assert.ok(seen.lines.some((line) => /execOpenURL https:\/\/\S+ \(a new tab\)/.test(line)));
      await (await newTab).close();
      await tapAt(page, 260, [292, 400]);  // the clear prize: too long an answer
      await holdAt(page, 330);
      assert.ok(seen.lines.some((line) => /GET \S+pretag_create\.php failed: body larger than 4096 bytes/.test(line)),
          seen.lines.join('\n'));
      assert.equal((await savedSettings(page)).SAVED_KEY_CLEAR_CODE, undefined);
      await canvasShot(page, join(shots, 'clear-code-refused-browser.png'));
      await tapAt(page, 330, [180, 178]);  // the failure message's OK
      await tapAt(page, 400, [292, 400]);  // the clear prize again
      const fetched = Date.now();
      await holdAt(page, 440);
      await page.waitForFunction(() => JSON.parse(localStorage.getItem('velune-card.settings')).SAVED_KEY_CLEAR_CODE);
      const saved = await savedSettings(page);
      assert.equal(saved.SAVED_KEY_CLEAR_CODE, 'VC-7Q2X');
      console.log(`clear code stored ${Date.now() - fetched} ms after the tap`);
      assert.equal(asked.filter((url) => url.startsWith('/pretag_create.php')).length, 2, asked.join(' '));
      await holdAt(page, 500);
      sheet.push({name: 'clear-code', pictures: [null, await canvasShot(page, join(shots, 'clear-code-browser.png'))]});
      assert.deepEqual(seen.errors.filter((e) => !e.includes('banner_android.php')), []);
    } finally {
      await context.close();
      removeProfile(profile);
      events.close();
    }
  });

  test('a lost WebGL context comes back and the same screen is drawn again', async () => {
    const profile = freshProfile();
    const {context, page, seen} = await openBrowser(profile);
    try {
      await startGame(page, base, 'clock=' + CLOCK);
      await holdAt(page, 60);
      const before = await canvasShot(page);
      await page.evaluate(async () => {
        const lose = document.getElementById('game').getContext('webgl').getExtension('WEBGL_lose_context');
        const restored = new Promise((resolve) => document.getElementById('game').addEventListener(
            'webglcontextrestored', () => setTimeout(resolve, 0), {once: true}));
        lose.loseContext();
        await new Promise((resolve) => setTimeout(resolve, 100));
        lose.restoreContext();
        await restored;
      });
      await holdAt(page, 61);
      const after = await canvasShot(page, join(shots, 'context-restored-browser.png'));
      assert.ok(seen.lines.some((line) => /GL: new context: shaders built, \d+ cached textures uploaded again/.test(line)),
          seen.lines.join('\n'));
      const apart = await comparePictures(context, before, after);
      assert.ok(apart.differingShare <= PIXEL_TOLERANCE, `${(apart.differingShare * 100).toFixed(2)} % apart`);
      assert.deepEqual(seen.errors, []);
    } finally {
      await context.close();
      removeProfile(profile);
    }
  });

  test('a resize and a finer pixel ratio re-lay the canvas at the game\'s shape and draw the same screen', async () => {
    const profile = freshProfile();
    const {context, page, seen} = await openBrowser(profile, {width: 640, height: 960});
    let before;
    try {
      await startGame(page, base, 'clock=' + CLOCK);
      await holdAt(page, 60);
      before = await canvasShot(page);
      await page.setViewportSize({width: 900, height: 600});
      await page.waitForFunction(() => document.getElementById('game').width === 400);
      const box = await page.locator('#game').boundingBox();
      assert.deepEqual([box.x, box.y, box.width, box.height], [250, 0, 400, 600]);
      await holdAt(page, 61);
      const after = await canvasShot(page, join(shots, 'resized-browser.png'));
      // The same screen, drawn anew at the smaller size (not a stretched copy).
      const apart = await comparePictures(context, before, after, {scaleFirst: true});
      console.log(`resized: ${(apart.differingShare * 100).toFixed(2)} % of pixels apart, mean ${apart.meanDifference.toFixed(2)}`);
      assert.ok(apart.differingShare <= PIXEL_TOLERANCE, `${(apart.differingShare * 100).toFixed(2)} % apart`);
      assert.ok(seen.lines.includes('drawing at 400 x 600 device pixels'), seen.lines.join('\n'));
      assert.deepEqual(seen.errors, []);
    } finally {
      await context.close();
      removeProfile(profile);
    }
    const sharp = await openBrowser(freshProfile(), {width: 640, height: 960, scale: 2});
    try {
      await startGame(sharp.page, base, 'clock=' + CLOCK);
      await holdAt(sharp.page, 60);
      assert.ok(sharp.seen.lines.includes('drawing at 1280 x 1920 device pixels'), sharp.seen.lines.join('\n'));
      assert.ok(sharp.seen.lines.includes('game frame: 1280 x 1920 pixels'), 'laid out for the finer screen');
      // Drawn at twice the pixels: scaled back down it is the same screen.
      const fine = await canvasShot(sharp.page, join(shots, 'ratio-2-browser.png'));
      const apart = await comparePictures(sharp.context, fine, before, {scaleFirst: true});
      console.log(`pixel ratio 2: ${(apart.differingShare * 100).toFixed(2)} % of pixels apart, mean ${apart.meanDifference.toFixed(2)}`);
      assert.ok(apart.differingShare <= PIXEL_TOLERANCE, `${(apart.differingShare * 100).toFixed(2)} % apart`);
    } finally {
      await sharp.context.close();
    }
  });
});

// The keys a later start must not change (the clock keys move with time).
function pick(save) {
  const kept = {};
  for (const key of ['SAVED_KEY_CHARA_STATE', 'SAVED_KEY_CHARA_EVOLVE_HISTORY', 'SAVED_KEY_FOUND_PRODUCT_LIST1',
    'SAVED_KEY_MATERIAL_STOCKS1', 'SAVED_KEY_MATERIAL_STOCKS2', 'SAVED_KEY_TUTORIAL1', 'SAVED_KEY_CURRENT_MONEY'])
    kept[key] = save[key];
  return kept;
}

// What the browser tests share: Debian's chromium (found on the path, never
// downloaded) driven by playwright-core, the served build, and a player who
// taps the page where the game draws its controls.
import {createRequire} from 'node:module';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';

const modules = process.env.VELUNE_NODE_MODULES;
if (!modules) throw new Error('VELUNE_NODE_MODULES is the folder holding playwright-core (scripts/test-web sets it)');
const {chromium} = createRequire(join(resolve(modules), 'x.js'))('playwright-core');

// The game frame (hosts/web/page.js) and the design grid the game is laid
// out on: 320 x 480 units, origin bottom left (as the desktop's scripts tap).
export const GAME = {width: 640, height: 960};
export const designToPage = ([x, y], box = {x: 0, y: 0, width: GAME.width, height: GAME.height}) => {
  const scale = box.width / 320;
  return [box.x + x * scale, box.y + box.height - y * scale];
};

export function chromiumPath() {
  if (process.env.VELUNE_CHROMIUM) return process.env.VELUNE_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
    } catch {
      // next name
    }
  }
  throw new Error('no chromium on the path (install Debian\'s chromium, or set VELUNE_CHROMIUM)');
}

const flags = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];

// A browser on a profile folder of its own; the same folder again is the same
// player coming back (a closed browser keeps its local storage there).
export async function openBrowser(profile, {width = GAME.width, height = GAME.height, scale = 1} = {}) {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    args: flags,
    viewport: {width, height},
    deviceScaleFactor: scale,
  });
  const page = context.pages()[0] || await context.newPage();
  const seen = {lines: [], errors: []};
  page.on('console', (message) => {
    const text = message.text();
    seen.lines.push(text);
    if (message.type() === 'error') seen.errors.push(text);
  });
  page.on('pageerror', (error) => seen.errors.push(String(error)));
  return {context, page, seen};
}

export function freshProfile() {
  return mkdtempSync(join(tmpdir(), 'velune-web-'));
}

export function removeProfile(profile) {
  rmSync(profile, {recursive: true, force: true});
}

// Opens the game held before its first step (tests let it run with holdAt)
// and waits for its first drawn frame.
export async function startGame(page, base, query = '') {
  await page.goto(base + '?hold=0' + (query ? '&' + query : ''));
  await page.waitForFunction(() => window.veluneFirstFrameMs !== undefined, null, {timeout: 60000});
}

export const framesRun = (page) => page.evaluate(() => Module._velune_frame_count());

// Lets the game run to exactly `count` steps in all and waits there (the
// page holds it: WebProgram::holdAt).
export async function holdAt(page, count) {
  await page.evaluate((n) => Module._velune_hold_at(n), count);
  await page.waitForFunction((n) => Module._velune_frame_count() === n, count, {timeout: 120000, polling: 20});
}

// The game goes on at its own pace.
export const letGo = (page) => page.evaluate(() => Module._velune_hold_at(-1));

// A tap as the desktop's scripts make one: the finger goes down after
// `frame` steps and up after the next.
export async function tapAt(page, frame, design) {
  const box = await page.locator('#game').boundingBox();
  const [x, y] = designToPage(design, box);
  await holdAt(page, frame);
  await page.mouse.move(x, y);
  await page.mouse.down();
  await holdAt(page, frame + 1);
  await page.mouse.up();
}

// The canvas as the player sees it (the host's web-view links hidden).
export async function canvasShot(page, path) {
  await page.addStyleTag({content: '.web-view { visibility: hidden !important; }'});
  const shot = await page.locator('#game').screenshot(path ? {path} : {});
  await page.addStyleTag({content: '.web-view { visibility: visible !important; }'});
  return shot;
}

// The saved settings object (LocalStorageSettingsStore).
export const savedSettings = (page) =>
  page.evaluate(() => JSON.parse(window.localStorage.getItem('velune-card.settings') || '{}'));

// The browser build's figures, in Debian's headless chromium (SwiftShader
// WebGL, no GPU): what a player downloads (as served, gzip), the time from
// the page's start to its first drawn frame, and the time the page's frame
// calls take on an animated screen (the first card draw's carousel).
// Run by scripts/bench-web (VELUNE_WEB_URL, VELUNE_NODE_MODULES).
import {get} from 'node:http';

import {freshProfile, letGo, openBrowser, removeProfile, startGame, tapAt, holdAt} from '../../tests/web/browser.mjs';

const base = process.env.VELUNE_WEB_URL;
const starts = Number(process.env.VELUNE_BENCH_STARTS || 5);

// Bytes on the wire with and without gzip.
function served(path, gzip) {
  return new Promise((resolve, reject) => {
    get(new URL(path, base), {headers: gzip ? {'Accept-Encoding': 'gzip'} : {}}, (response) => {
      let size = 0;
      response.on('data', (chunk) => (size += chunk.length));
      response.on('end', () => resolve(size));
    }).on('error', reject);
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kib = (bytes) => (bytes / 1024).toFixed(0) + ' KiB';

console.log('download (as served: gzip / raw)');
let wire = 0;
let raw = 0;
for (const file of ['index.html', 'page.js', 'game.js', 'game.wasm', 'game.data']) {
  const [zipped, plain] = [await served(file, true), await served(file, false)];
  wire += zipped;
  raw += plain;
  console.log(`  ${file.padEnd(10)} ${kib(zipped).padStart(9)} / ${kib(plain)}`);
}
console.log(`  ${'all'.padEnd(10)} ${kib(wire).padStart(9)} / ${kib(raw)}`);

const firstFrames = [];
for (let i = 0; i < starts; ++i) {
  const profile = freshProfile();
  const {context, page} = await openBrowser(profile);
  await page.goto(base);
  await page.waitForFunction(() => window.veluneFirstFrameMs !== undefined, null, {timeout: 60000});
  firstFrames.push(await page.evaluate(() => window.veluneFirstFrameMs));
  await context.close();
  removeProfile(profile);
}
console.log(`start to first drawn frame: median ${median(firstFrames).toFixed(0)} ms of ${starts} fresh starts ` +
    `(${firstFrames.map((t) => t.toFixed(0)).join(', ')})`);

const profile = freshProfile();
const {context, page} = await openBrowser(profile);
await startGame(page, base);
await tapAt(page, 60, [180, 170]);  // the welcome's OK: the card draw turns its cards
await holdAt(page, 400);
await page.evaluate(() => Module._velune_frame_times_reset());
const begun = Date.now();
await letGo(page);
await page.waitForFunction(() => Module._velune_frame_count() >= 1000, null, {timeout: 120000, polling: 100});
const seconds = (Date.now() - begun) / 1000;
const [p50, p95, p100] = await page.evaluate(
    () => [0.5, 0.95, 1].map((q) => Module._velune_frame_milliseconds(q)));
console.log(`steady frame (card draw, 600 steps in ${seconds.toFixed(1)} s): ` +
    `median ${p50.toFixed(2)} ms, 95th ${p95.toFixed(2)} ms, slowest ${p100.toFixed(2)} ms per frame call`);
await context.close();
removeProfile(profile);

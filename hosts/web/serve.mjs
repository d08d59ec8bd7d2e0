// Serves the browser build (index.html, page.js, game.js, game.wasm,
// game.data) on 127.0.0.1: each file compressed with gzip when the browser
// takes it, never cached (a rebuild is seen at the next reload), with the
// cross-origin isolation headers a threaded build would need. Prints its
// address, then serves until stopped.
//   node hosts/web/serve.mjs BUILD_DIR [--port N]   (N 0: any free port)
import {createServer} from 'node:http';
import {readFile} from 'node:fs/promises';
import {extname, join, normalize, sep} from 'node:path';
import {gzipSync} from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
};

const args = process.argv.slice(2);
const root = normalize(args.find((a) => !a.startsWith('--')) || '.');
const portIndex = args.indexOf('--port');
const port = portIndex >= 0 ? Number(args[portIndex + 1]) : 8027;
const compressed = new Map();  // path -> {mtime, body}

async function gzipped(path, bytes) {
  const kept = compressed.get(path);
  if (kept && kept.bytes.equals(bytes)) return kept.body;
  const body = gzipSync(bytes, {level: 9});
  compressed.set(path, {bytes, body});
  return body;
}

const server = createServer(async (request, response) => {
  const url = new URL(request.url, 'http://127.0.0.1');
  let path = decodeURIComponent(url.pathname);
  if (path.endsWith('/')) path += 'index.html';
  const file = normalize(join(root, path));
  const headers = {
    'Cache-Control': 'no-cache',
    'Cross-Origin-Opener-Policy': 'same-origin',
    'Cross-Origin-Embedder-Policy': 'require-corp',
    'Cross-Origin-Resource-Policy': 'same-origin',
  };
  if (!file.startsWith(root + sep) && file !== root) {
    response.writeHead(403, headers).end();
    return;
  }
  let bytes;
  try {
    bytes = await readFile(file);
  } catch {
    response.writeHead(404, {...headers, 'Content-Type': 'text/plain'}).end('not found\n');
    return;
  }
  headers['Content-Type'] = types[extname(file)] || 'application/octet-stream';
  let body = bytes;
  if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
    body = await gzipped(file, bytes);
    headers['Content-Encoding'] = 'gzip';
  }
  headers['Content-Length'] = body.length;
  response.writeHead(200, headers);
  response.end(request.method === 'HEAD' ? undefined : body);
});

server.listen(port, '127.0.0.1', () => {
  const address = server.address();
  console.log(`velune-card web: http://127.0.0.1:${address.port}/`);
});

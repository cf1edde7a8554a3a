// A static file server for the web page on 127.0.0.1, for the browser test and scripts/play --web.
//   node serve.mjs FOLDER [PORT]   (PORT 0 or none: any free port; prints the address)
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.json': 'application/json', '.data': 'application/octet-stream',
  '.png': 'image/png',
};

// Serves FOLDER; resolves with the server once it listens. For the tests' fallbacks, paths added
// to the server's `unavailable` set answer 503, as a server that is down would, and those in
// `stalled` never answer, as one that hangs.
export function serve(folder, port = 0) {
  const root = path.resolve(folder);
  const unavailable = new Set();
  const stalled = new Set();
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    if (stalled.has(url.pathname)) {
      request.on('close', () => response.destroy());
      return;
    }
    if (unavailable.has(url.pathname)) {
      response.writeHead(503, { 'Content-Type': 'text/plain' }).end('unavailable');
      return;
    }
    let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
    // Nothing outside the folder, whatever the address says.
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    if (file === root || url.pathname.endsWith('/')) file = path.join(file, 'index.html');
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      response.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      });
      response.end(body);
    });
  });
  server.unavailable = unavailable;
  server.stalled = stalled;
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  const server = await serve(folder, Number(port || 0));
  console.log(`velora: the page is at http://127.0.0.1:${server.address().port}/`);
}

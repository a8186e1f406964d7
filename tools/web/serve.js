// Serves the web build's folder on the loopback address only, with the headers a page needs to be
// cross-origin isolated (COOP/COEP: SharedArrayBuffer, precise timers) and the right type for wasm.
// usage: node tools/web/serve.js FOLDER [PORT]   (PORT defaults to 8080; 0 picks a free one)
// Prints "serving http://127.0.0.1:PORT/" once it listens.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const root = path.resolve(process.argv[2] || '.');
const port = Number(process.argv[3] ?? 8080);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.png': 'image/png', '.css': 'text/css; charset=utf-8', '.ico': 'image/x-icon',
};

function send(response, status, headers, body) {
  response.writeHead(status, {
    'Cross-Origin-Opener-Policy': 'same-origin',
    'Cross-Origin-Embedder-Policy': 'require-corp',
    'Cross-Origin-Resource-Policy': 'same-origin',
    'Cache-Control': 'no-cache',
    ...headers,
  });
  response.end(body);
}

const server = http.createServer((request, response) => {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    send(response, 405, { 'Content-Type': 'text/plain' }, 'method not allowed\n');
    return;
  }
  let relative;
  try {
    relative = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
  } catch {
    send(response, 400, { 'Content-Type': 'text/plain' }, 'bad address\n');
    return;
  }
  if (relative.endsWith('/')) relative += 'index.html';
  // Only files inside the served folder: a path climbing out of it is not found.
  const file = path.resolve(root, '.' + path.posix.normalize(relative));
  if (file !== root && !file.startsWith(root + path.sep)) {
    send(response, 404, { 'Content-Type': 'text/plain' }, 'not found\n');
    return;
  }
  fs.stat(file, (error, stats) => {
    if (error || !stats.isFile()) {
      send(response, 404, { 'Content-Type': 'text/plain' }, 'not found\n');
      return;
    }
    const type = types[path.extname(file)] || 'application/octet-stream';
    response.on('error', () => {});
    if (request.method === 'HEAD') {
      send(response, 200, { 'Content-Type': type, 'Content-Length': stats.size });
      return;
    }
    fs.readFile(file, (readError, body) => {
      if (readError) send(response, 500, { 'Content-Type': 'text/plain' }, 'cannot read\n');
      else send(response, 200, { 'Content-Type': type, 'Content-Length': body.length }, body);
    });
  });
});

server.on('error', (error) => {
  console.error(`serve: cannot listen on 127.0.0.1:${port}: ${error.message}`);
  process.exit(1);
});
server.listen(port, '127.0.0.1', () => {
  console.log(`serving http://127.0.0.1:${server.address().port}/`);
});
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => server.close(() => process.exit(0)));

// Asks a running `./run --web` what a browser would: the page, the wasm and the headers that
// make the page cross-origin isolated; a path outside the served folder must not be found.
// usage: node tools/web/check-server.js http://127.0.0.1:PORT
'use strict';
const http = require('http');

const base = (process.argv[2] || '').replace(/\/$/, '');
const get = (path) => new Promise((done, fail) => {
  http.get(base + path, (response) => {
    response.resume();
    done(response);
  }).on('error', fail);
});

(async () => {
  const page = await get('/');
  const wasm = await get('/slowstrike.wasm');
  const outside = await get('/../CMakeCache.txt');
  const problems = [];
  if (page.statusCode !== 200) problems.push(`index.html: HTTP ${page.statusCode}`);
  if (page.headers['cross-origin-opener-policy'] !== 'same-origin') problems.push('no COOP header');
  if (page.headers['cross-origin-embedder-policy'] !== 'require-corp') problems.push('no COEP header');
  if (wasm.statusCode !== 200 || wasm.headers['content-type'] !== 'application/wasm')
    problems.push(`slowstrike.wasm: HTTP ${wasm.statusCode}, ${wasm.headers['content-type']}`);
  if (outside.statusCode !== 404) problems.push('a path outside the served folder was answered');
  console.log(problems.length ? 'check-server: ' + problems.join('; ') : 'check-server: page, wasm and headers as expected');
  process.exit(problems.length ? 1 : 0);
})().catch((error) => {
  console.log('check-server: ' + error.message);
  process.exit(1);
});

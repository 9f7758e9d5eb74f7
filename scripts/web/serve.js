// A plain static server for the web build: serves one folder (build/web by default) on
// 127.0.0.1, or on the address given, and prints the address to open.
//   node scripts/web/serve.js [--dir build/web] [--host 127.0.0.1] [--port 8080]
// Port 0 takes any free port. Only files inside the folder are served.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const opts = { dir: 'build/web', host: '127.0.0.1', port: '8080' };
for (let i = 2; i < process.argv.length; i += 2) {
  const key = process.argv[i].replace(/^--/, '');
  if (!(key in opts) || process.argv[i + 1] === undefined) {
    console.error('serve: unknown or incomplete option ' + process.argv[i]);
    process.exit(2);
  }
  opts[key] = process.argv[i + 1];
}
const root = path.resolve(opts.dir);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
};

const server = http.createServer((req, res) => {
  let rel;
  try {
    rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  } catch (e) {
    res.writeHead(400).end('bad address');
    return;
  }
  if (rel.endsWith('/')) rel += 'index.html';
  const file = path.resolve(root, '.' + rel);
  if (file !== root && !file.startsWith(root + path.sep)) {
    res.writeHead(403).end('outside the served folder');
    return;
  }
  fs.stat(file, (err, st) => {
    if (err || !st.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    res.writeHead(200, {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Content-Length': st.size,
      'Cache-Control': 'no-cache',
    });
    if (req.method === 'HEAD') { res.end(); return; }
    fs.createReadStream(file).pipe(res);
  });
});
server.listen(Number(opts.port), opts.host, () => {
  const a = server.address();
  console.log('serve: http://' + (a.family === 'IPv6' ? '[' + a.address + ']' : a.address) + ':' + a.port + '/');
  if (opts.host === '0.0.0.0') {
    // Every address of this machine: a phone on the same network opens one of these.
    for (const list of Object.values(require('os').networkInterfaces()))
      for (const n of list || [])
        if (n.family === 'IPv4' && !n.internal) console.log('serve: on the network: http://' + n.address + ':' + a.port + '/');
  }
});

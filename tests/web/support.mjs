// What the browser tests share: the site served on the loopback address, Debian's headless
// Chromium (found on PATH, nothing downloaded), the program's trace read from the page, and
// the checks that print what they saw.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

export const CHROMIUM_ARGS = ['--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

export function chromiumPath() {
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.ttf': 'font/ttf' };

// Serves the files under `root` on 127.0.0.1 at a free port (resolves to the server).
// `answer(req, res, url)` may answer a request itself first, returning true; with `cache`
// the files carry validators and a second visit is answered "not modified", as a web
// server answers a warm cache.
export function serve(root, { answer = null, cache = false } = {}) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    if (answer && answer(req, res, url)) return;
    const rel = path.normalize(decodeURIComponent(url.pathname)).replace(/^\/+/, '') || 'index.html';
    const file = path.join(root, rel);
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' };
    if (cache) {
      const stat = fs.statSync(file);
      const tag = `"${stat.size}-${stat.mtimeMs}"`;
      if (req.headers['if-none-match'] === tag) {
        res.writeHead(304);
        res.end();
        return;
      }
      Object.assign(headers, { ETag: tag, 'Cache-Control': 'max-age=3600' });
    }
    res.writeHead(200, headers);
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The trace the page's program has written so far (a run started with "?trace").
export async function traceEvents(page) {
  return page.evaluate(() => {
    try {
      return FS.readFile('/trace.jsonl', { encoding: 'utf8' }).split('\n').filter(Boolean);
    } catch (e) {
      return [];
    }
  });
}

// Waits for a trace event of the kind that `match` accepts, counting from `after` events
// on; answers the count of events up to it, for the next wait to start from.
export async function until(page, ev, match = () => true, after = 0, timeoutMs = 30000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const events = await traceEvents(page);
    for (let i = after; i < events.length; i++) {
      const e = JSON.parse(events[i]);
      if (e.ev === ev && match(e)) return i + 1;
    }
    if (Date.now() > deadline) throw new Error(`no ${ev} event within ${timeoutMs} ms`);
    await page.waitForTimeout(100);
  }
}

// For until: an event of that name.
export function named(name) {
  return (e) => e.name === name;
}

export function check(condition, what) {
  if (!condition) throw new Error(what);
  console.log('ok ' + what);
}

// What a page raised, as the last check of a run.
export function checkNoPageErrors(errors) {
  check(errors.length === 0, 'the page raised no error' + (errors.length ? ': ' + errors.join('; ') : ''));
}

// One test program run in a Chromium of its own: a fresh profile, the club's stage size and
// `options` (touch, pixel ratio). `body(context, profile)` makes the checks; the first that
// fails ends the run. The browser, `cleanup()` and the profile are put away whatever happens,
// then the summary line is printed and the process exits with the result.
export async function runInChromium(name, options, body, cleanup = () => {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `pirulanda-${name}-`));
  const context = await chromium.launchPersistentContext(profile, { executablePath: chromiumPath(),
    headless: true, args: CHROMIUM_ARGS, viewport: { width: 1088, height: 680 }, ...options });
  let failed = 0;
  try {
    await body(context, profile);
  } catch (e) {
    failed = 1;
    console.log('FAIL ' + e.message);
  } finally {
    await context.close();
    await cleanup();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`${name}: ${failed ? 0 : 1} passed, ${failed} failed`);
  process.exit(failed);
}

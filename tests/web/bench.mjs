// Side by side in one run, the browser build against the desktop program, on this machine:
// - a full render and an idle frame of the map at 1088 x 680 (the desktop's
//   bench/worldmap_bench BM_IdleFrame, and the same measures in the page after the first
//   day's script has left the club on the map);
// - the time from asking for the page to the title's music (the title a child can press),
//   with the browser's cache warm (the second load);
// - the download, gzipped;
// - the memory the tab holds after the first day (WebAssembly memory and JavaScript heap).
//
// Usage: node bench.mjs SITE_DIR DESKTOP_BUILD_DIR
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { CHROMIUM_ARGS, chromiumPath, serve } from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const siteDir = path.resolve(process.argv[2]);
const desktop = path.resolve(process.argv[3]);

async function titleAfterLoad(page, url) {
  const asked = Date.now();
  await page.goto(url);
  for (;;) {
    const up = await page.evaluate(() => {
      try {
        return FS.readFile('/trace.jsonl', { encoding: 'utf8' }).includes('"name":"MusicHouse"');
      } catch (e) {
        return false;
      }
    });
    if (up) return Date.now() - asked;
    if (Date.now() - asked > 60000) throw new Error('no title within 60 s');
    await page.waitForTimeout(20);
  }
}

async function main() {
  // The desktop program's measures.
  const out = execFileSync(path.join(desktop, 'bench/worldmap_bench'),
    ['--benchmark_filter=BM_IdleFrame/0/0/', '--benchmark_format=json'], { encoding: 'utf8' });
  // Its median over its repeats, where it repeats.
  const runs = JSON.parse(out).benchmarks;
  const b = runs.find((r) => r.aggregate_name === 'median') || runs[0];
  const nativeIdle = b.real_time * (b.time_unit === 'us' ? 1e-3 : b.time_unit === 'ns' ? 1e-6 : 1);

  const server = await serve(siteDir, { cache: true });
  const base = `http://127.0.0.1:${server.address().port}/index.html`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pirulanda-bench-'));
  const context = await chromium.launchPersistentContext(profile, { executablePath: chromiumPath(),
    headless: true, viewport: { width: 1088, height: 680 },
    args: [...CHROMIUM_ARGS, '--enable-precise-memory-info'] });
  try {
    const page = await context.newPage();
    const cold = await titleAfterLoad(page, base + '?trace');
    const warm = await titleAfterLoad(page, base + '?trace');

    const run = await context.newPage();
    await run.goto(base + '?automation');
    const script = fs.readFileSync(path.join(repo, 'tests/e2e/club/first_day.txt'), 'utf8')
      .replace(/\nquit\s*$/, '\n');
    const result = await run.evaluate((request) => window.pirulandaRun(request),
      { script, seed: 7, storage: {}, bench: true });
    const memory = await run.evaluate(() => ({ wasm: HEAP8.length,
      js: performance.memory ? performance.memory.usedJSHeapSize : 0 }));

    // The download by part: the page (index.html, pirulanda.js), the program's script
    // (club.js), the wasm, the packed application folder (club.data) and the fonts. Of the
    // two programs, the one this browser loads (club-simd.wasm, with SIMD).
    const partOf = (name) => name.endsWith('.ttf') ? 'fonts' : name === 'club.js' ? 'script'
      : name.endsWith('.wasm') ? 'wasm' : name.endsWith('.data') ? 'data' : 'page';
    const parts = {};
    let raw = 0, gzipped = 0;
    const other = fs.existsSync(path.join(siteDir, 'club-simd.wasm')) ? 'club.wasm' : '';
    const walk = (dir) => {
      for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
        const p = path.join(dir, e.name);
        if (e.isDirectory()) walk(p);
        else if (dir === siteDir && e.name === other) continue;
        else {
          const bytes = fs.readFileSync(p);
          const packed = zlib.gzipSync(bytes, { level: 9 }).length;
          const part = (parts[partOf(e.name)] ||= { raw: 0, gzipped: 0 });
          part.raw += bytes.length;
          part.gzipped += packed;
          raw += bytes.length;
          gzipped += packed;
        }
      }
    };
    walk(siteDir);
    const mb = (n) => (n / 1048576).toFixed(2) + ' MB';
    const byPart = ['page', 'script', 'wasm', 'data', 'fonts'].filter((k) => parts[k])
      .map((k) => `${k} ${mb(parts[k].raw)} (${mb(parts[k].gzipped)})`).join(', ');
    const w = result.bench;
    console.log(`full render of the map, 1088 x 680: browser ${w.fullMs.toFixed(2)} ms, desktop ${b.full_ms.toFixed(2)} ms (${(w.fullMs / b.full_ms).toFixed(2)} x)`);
    console.log(`idle frame of the map, 1088 x 680: browser ${w.idleMs.toFixed(3)} ms (logic ${w.logicMs.toFixed(3)} ms), desktop ${nativeIdle.toFixed(3)} ms (logic ${b.logic_ms.toFixed(3)} ms) (${(w.idleMs / nativeIdle).toFixed(2)} x)`);
    console.log(`page asked for to the title: ${cold} ms with a cold cache, ${warm} ms with a warm one`);
    console.log(`download: ${mb(raw)}, gzipped ${mb(gzipped)}: ${byPart}`);
    console.log(`the tab after the first day: WebAssembly memory ${mb(memory.wasm)}, JavaScript heap ${mb(memory.js)}`);
    console.log(`the first day's script: browser ${result.ms.toFixed(0)} ms (exit code ${result.code})`);
  } finally {
    await context.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});

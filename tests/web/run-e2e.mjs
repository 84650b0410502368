// The end-to-end scripts of tests/e2e in headless Chromium against the desktop program:
// each script runs headless in the desktop program and in the page (the automation
// contract: the script, the seed and an empty storage folder in; the exit code, the trace
// and the files the script wrote out), and the two must give the same exit code, the same
// trace byte for byte, the same dumps byte for byte but for reals that differ in their last
// digit (named in the output: see nearlySameDump), and screenshots that differ only at the
// edges of text (see SCREENSHOT_TOLERANCE). A script that has a starting folder of its own
// (a damaged save, a read-only one, a member with photos...) starts from it, written by the
// desktop build's starting_folder tool as the desktop tests make it; any other starts from
// the first of an empty folder and a member past the tutorial with which the desktop
// program plays it through; a script that fails from both is reported and skipped.
//
// Usage: node run-e2e.mjs SITE_DIR NATIVE_PROGRAM [SCRIPT...] (default: every script)
// Chromium is Debian's, found on PATH; nothing is downloaded.
import { chromium } from 'playwright-core';
import { PNG } from 'pngjs';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { CHROMIUM_ARGS, chromiumPath, serve } from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const [siteDir, nativeArg, ...only] = process.argv.slice(2);
const nativeProgram = nativeArg && path.resolve(nativeArg);
if (!siteDir || !nativeProgram) {
  console.error('usage: run-e2e.mjs SITE_DIR NATIVE_PROGRAM [SCRIPT...]');
  process.exit(2);
}
const SEED = 7;
// A screenshot matches when no more than this share of its pixels differ by more than
// CHANNEL_SLACK in some channel: the canvas and Pango rasterise glyph edges differently.
const SCREENSHOT_TOLERANCE = 0.02;
const CHANNEL_SLACK = 8;

function scripts() {
  if (only.length) return only.map((s) => path.resolve(s));
  const out = [];
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const p = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(p);
      else if (entry.name.endsWith('.txt')) out.push(p);
    }
  };
  walk(path.join(repo, 'tests/e2e'));
  return out.sort();
}

function readTree(root, skip = []) {
  const out = {};
  const walk = (dir, prefix) => {
    if (!fs.existsSync(dir)) return;
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const rel = prefix + entry.name;
      if (skip.includes(rel)) continue;
      const p = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(p, rel + '/');
      else out[rel] = fs.readFileSync(p);
    }
  };
  walk(root, '');
  return out;
}

// Runs a program to its end: its exit status and what it wrote.
function run(program, args, options) {
  return new Promise((resolve) => {
    const child = spawn(program, args, { ...options, stdio: ['ignore', 'pipe', 'pipe'] });
    let stdout = '', stderr = '';
    child.stdout.on('data', (d) => { stdout += d; });
    child.stderr.on('data', (d) => { stderr += d; });
    child.on('error', (error) => resolve({ status: null, stdout, stderr: stderr + String(error) }));
    child.on('close', (status) => resolve({ status, stdout, stderr }));
  });
}

function writeTree(root, files) {
  for (const [name, bytes] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(root, name)), { recursive: true });
    fs.writeFileSync(path.join(root, name), bytes);
  }
}

// The files of a folder that nobody may write (their owner's write bit off).
function readOnlyFiles(root) {
  return Object.keys(readTree(root)).filter((name) => !(fs.statSync(path.join(root, name)).mode & 0o200));
}

// A superuser writes through any file mode: a run from a folder with read-only files then
// gives its rights up, and everything else of its folder is left writable to anyone.
const asSuperuser = process.getuid && process.getuid() === 0;
function dropRights(dir) {
  const open = (p) => {
    const st = fs.lstatSync(p);
    if (st.isSymbolicLink()) return;
    if (st.isDirectory()) {
      fs.chmodSync(p, 0o777);
      for (const name of fs.readdirSync(p)) open(path.join(p, name));
    } else if (st.mode & 0o200) {
      fs.chmodSync(p, 0o666);
    } else {
      fs.chmodSync(p, 0o444);
    }
  };
  open(dir);
  return ['setpriv', ['--reuid=65534', '--regid=65534', '--clear-groups']];
}

async function runNative(text, storage = {}, readOnly = []) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pirulanda-native-'));
  fs.writeFileSync(path.join(dir, 'script.txt'), text);
  fs.mkdirSync(path.join(dir, 'storage'));
  writeTree(path.join(dir, 'storage'), storage);
  for (const name of readOnly) fs.chmodSync(path.join(dir, 'storage', name), 0o444);
  // The same relative names as in the page, so that the traces name the same folders.
  fs.symlinkSync(path.join(path.dirname(nativeProgram), 'app'), path.join(dir, 'app'));
  const args = ['--headless', '--app', 'app', '--script', 'script.txt',
    '--trace', 'trace.jsonl', '--storage', 'storage', '--seed', String(SEED)];
  let [program, prefix] = [nativeProgram, []];
  if (readOnly.length && asSuperuser) {
    const [wrapper, wrapperArgs] = dropRights(dir);
    [program, prefix] = [wrapper, [...wrapperArgs, nativeProgram]];
  }
  const started = process.hrtime.bigint();
  const r = await run(program, [...prefix, ...args], { cwd: dir,
    env: { ...process.env, HOME: dir, XDG_DATA_HOME: dir } });
  const ms = Number(process.hrtime.bigint() - started) / 1e6;
  // The run's folder has another name in the page (/run).
  const local = (text) => text.split(dir).join('/run');
  const trace = fs.existsSync(path.join(dir, 'trace.jsonl'))
    ? local(fs.readFileSync(path.join(dir, 'trace.jsonl'), 'utf8')) : '';
  const files = readTree(dir, ['script.txt', 'trace.jsonl', 'storage', 'app']);
  const after = readTree(path.join(dir, 'storage'));
  for (const [name, bytes] of Object.entries(files))
    if (!name.endsWith('.png')) files[name] = Buffer.from(local(bytes.toString('utf8')));
  fs.rmSync(dir, { recursive: true, force: true });
  return { code: r.status, trace, files, storage: after, ms, stderr: r.stderr };
}

// A member with an avatar who is past the tutorial (every place of the map answers): a
// first start makes the player, then the rows are added (as the desktop tests do).
async function memberPastTutorial() {
  const start = await runNative(fs.readFileSync(path.join(repo, 'tests/e2e/club/startup.txt'), 'utf8'));
  if (start.code !== 0) throw new Error('startup.txt fails in the desktop program');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pirulanda-member-'));
  writeTree(dir, start.storage);
  const sql = "INSERT INTO useravatar (user_id, avatar_id, color) VALUES (1, 9, '0xFABFAC'), " +
    "(1, 21, '0xffbb17'), (1, 15, '0x3a7bd5'), (1, 16, NULL), (1, 25, NULL); " +
    'INSERT INTO usertutorial (user_id, tutorial_stage) VALUES (1, 3);';
  execFileSync('python3', ['-c', 'import sqlite3, sys; db = sqlite3.connect(sys.argv[1]); ' +
    'db.executescript(sys.argv[2]); db.commit(); db.close()', path.join(dir, 'pirulanda.db'), sql]);
  const files = readTree(dir);
  fs.rmSync(dir, { recursive: true, force: true });
  return files;
}

// The starting folder of a script of its own, written by the desktop build's tool (see
// tests/e2e/club/StartingFolders.h), or null when the script has none.
const folderTool = path.join(path.dirname(nativeProgram), 'tests', 'starting_folder');
async function ownStartingFolder(script) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pirulanda-start-'));
  try {
    const storage = path.join(dir, 'storage');
    const r = await run(folderTool, [path.basename(script), storage], { cwd: dir,
      env: { ...process.env, HOME: dir, XDG_DATA_HOME: dir } });
    if (r.status === 3) return null;
    if (r.status !== 0) throw new Error(`starting_folder ${path.basename(script)}: ${r.stderr || r.error}`);
    return { name: 'its own', files: readTree(storage), readOnly: readOnlyFiles(storage) };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

function comparePng(a, b) {
  const x = PNG.sync.read(a), y = PNG.sync.read(b);
  if (x.width !== y.width || x.height !== y.height)
    return { ok: false, why: `size ${x.width}x${x.height} against ${y.width}x${y.height}` };
  let differing = 0;
  for (let i = 0; i < x.data.length; i += 4) {
    for (let c = 0; c < 4; c++) {
      if (Math.abs(x.data[i + c] - y.data[i + c]) > CHANNEL_SLACK) {
        differing++;
        break;
      }
    }
  }
  const share = differing / (x.width * x.height);
  return { ok: share <= SCREENSHOT_TOLERANCE, share };
}

// Dumps whose only differences are reals that agree to 1e-12 of their size: the C
// libraries' sin and cos (glibc's on the desktop, musl's in the browser) may round the
// last binary digit of a result differently, which shows in the 16th digit of a position
// worked out from a rotation. Answers how many such reals differ, or -1 when anything else
// does.
function nearlySameDump(a, b) {
  const number = /-?\d+(?:\.\d+)?(?:[eE][+-]?\d+)?/g;
  if (a.replace(number, '#') !== b.replace(number, '#')) return -1;
  const x = a.match(number) || [], y = b.match(number) || [];
  let differing = 0;
  for (let i = 0; i < x.length; i++) {
    if (x[i] === y[i]) continue;
    const p = Number(x[i]), q = Number(y[i]);
    if (Math.abs(p - q) > 1e-12 * Math.max(Math.abs(p), Math.abs(q))) return -1;
    differing++;
  }
  return differing;
}

// The two differences allowed in a trace or a dump: the run's folder (mapped in
// runNative) and the moment a damaged save was set aside, which names its copy after the
// wall clock's second ("pirulanda.db.danificado-20270103-093104"): the two runs are not
// made in the same second.
function timeless(text) {
  return text.replace(/(\.danificado-)\d{8}-\d{6}/g, '$1AAAAMMDD-HHMMSS');
}

function firstDifference(a, b) {
  const la = a.split('\n'), lb = b.split('\n');
  for (let i = 0; i < Math.max(la.length, lb.length); i++)
    if (la[i] !== lb[i]) return `line ${i + 1}:\n  desktop: ${la[i]}\n  browser: ${lb[i]}`;
  return '';
}

// Plays one script in the desktop program and in a page of its own: what it came to
// ("ok", "fail" or "skip") and the line that reports it.
async function playScript(context, base, storages, script) {
  const name = path.relative(repo, script);
  const text = fs.readFileSync(script, 'utf8');
  let native, storage;
  const own = script.includes(`${path.sep}club${path.sep}`) ? await ownStartingFolder(script) : null;
  for (const s of own ? [own] : await storages()) {
    native = await runNative(text, s.files, s.readOnly);
    storage = s;
    if (native.code === 0) break;
  }
  if (native.code !== 0)
    return ['skip', `skip ${name}: the desktop program ends it with ${native.code} from every folder`];
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  if (process.env.PIRULANDA_WEB_KEEP) page.on('console', (m) => console.log('  page: ' + m.text()));
  await page.goto(base);
  const start = Object.fromEntries(Object.entries(storage.files)
    .map(([file, bytes]) => [file, bytes.toString('base64')]));
  const web = await page.evaluate((request) => window.pirulandaRun(request),
    { script: text, seed: SEED, storage: start, readOnly: storage.readOnly || [] });
  await page.close();
  if (process.env.PIRULANDA_WEB_KEEP) {
    const keep = path.join(process.env.PIRULANDA_WEB_KEEP, path.basename(script, '.txt'));
    fs.mkdirSync(keep, { recursive: true });
    fs.writeFileSync(path.join(keep, 'desktop-trace.jsonl'), native.trace);
    fs.writeFileSync(path.join(keep, 'browser-trace.jsonl'), web.trace);
    fs.writeFileSync(path.join(keep, 'storage.txt'), `desktop: ${Object.keys(native.storage).sort().join(' ')}\n` +
      `browser: ${Object.keys(web.storage).sort().join(' ')}\n`);
    for (const [file, bytes] of Object.entries(native.files)) fs.writeFileSync(path.join(keep, 'desktop-' + file), bytes);
    for (const [file, b64] of Object.entries(web.files)) fs.writeFileSync(path.join(keep, 'browser-' + file), Buffer.from(b64, 'base64'));
  }
  const faults = [...errors];
  if (web.code !== native.code) faults.push(`exit code ${web.code}, desktop ${native.code}`);
  native.trace = timeless(native.trace);
  web.trace = timeless(web.trace);
  if (web.trace !== native.trace) faults.push('trace differs at ' + firstDifference(native.trace, web.trace));
  // The storage folder holds the same files after both runs (photos are named after the
  // wall clock's milliseconds, a set-aside copy after its second).
  const names = (files) => Object.keys(files).map((n) => timeless(n).replace(/\/\d+\.png$/, '/#.png'))
    .sort().join(' ');
  if (names(web.storage) !== names(native.storage))
    faults.push(`the storage holds ${names(web.storage)}; desktop ${names(native.storage)}`);
  const shots = [];
  for (let [file, bytes] of Object.entries(native.files)) {
    if (!(file in web.files)) {
      faults.push(`${file} is missing`);
      continue;
    }
    let other = Buffer.from(web.files[file], 'base64');
    if (!file.endsWith('.png')) {
      bytes = Buffer.from(timeless(bytes.toString('utf8')));
      other = Buffer.from(timeless(other.toString('utf8')));
    }
    if (file.endsWith('.png')) {
      const c = comparePng(bytes, other);
      shots.push(`${file} ${(100 * (c.share || 0)).toFixed(2)}%`);
      if (!c.ok) faults.push(`${file}: ${c.why || (100 * c.share).toFixed(2) + '% of the pixels differ'}`);
    } else if (!bytes.equals(other)) {
      const near = nearlySameDump(bytes.toString(), other.toString());
      if (near < 0) faults.push(`${file} differs at ` + firstDifference(bytes.toString(), other.toString()));
      else shots.push(`${file}: ${near} real(s) differ in the last digit`);
    }
  }
  const timing = `desktop ${native.ms.toFixed(0)} ms, browser ${web.ms.toFixed(0)} ms`;
  if (faults.length) return ['fail', `FAIL ${name} (${timing})\n  ${faults.join('\n  ')}`];
  return ['ok', `ok ${name} (${storage.name} folder; ${timing}${shots.length ? '; ' + shots.join(', ') : ''})`];
}

// Scripts run this many at a time (each a desktop run, then a page of its own): the
// scripts keep virtual time, so what runs beside them changes nothing they do.
const AT_ONCE = Math.max(1, Number(process.env.PIRULANDA_WEB_AT_ONCE) || 2);

async function main() {
  const server = await serve(path.resolve(siteDir));
  const base = `http://127.0.0.1:${server.address().port}/index.html?automation`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pirulanda-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), headless: true, args: CHROMIUM_ARGS,
    viewport: { width: 1088, height: 680 },
  });
  const counts = { ok: 0, fail: 0, skip: 0 };
  // The member's folder is made once, when a script first needs it.
  let member = null;
  const storages = async () => {
    member ||= memberPastTutorial();
    return [{ name: 'empty', files: {} }, { name: 'member past the tutorial', files: await member }];
  };
  try {
    const queue = scripts();
    const reports = new Array(queue.length);
    let next = 0, printed = 0;
    const worker = async () => {
      while (next < queue.length) {
        const i = next++;
        reports[i] = await playScript(context, base, storages, queue[i]);
        counts[reports[i][0]]++;
        // Reported in the scripts' order.
        while (printed < queue.length && reports[printed]) console.log(reports[printed++][1]);
      }
    };
    await Promise.all(Array.from({ length: AT_ONCE }, worker));
  } finally {
    await context.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`browser: ${counts.ok} passed, ${counts.fail} failed, ${counts.skip} skipped`);
  process.exit(counts.fail ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});

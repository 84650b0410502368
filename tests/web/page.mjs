// The page itself, played as a child would in headless Chromium: the title comes up
// (the time from the page's load is printed), a mouse press on "Jogar" opens the avatar
// creation, a skin is chosen and the avatar finished with touch taps, the map greets the
// new member; after a reload the member and the avatar are still in the browser's storage
// and the title leads to the map, and a second tab shows the second-copy message.
//
// The page runs with "?trace", so the test waits on the trace's events (as a script's
// `until` does) instead of guessing how long a screen takes.
//
// Usage: node page.mjs SITE_DIR
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { check, checkNoPageErrors, named, runInChromium, serve, until } from './support.mjs';

const siteDir = path.resolve(process.argv[2] || '');
// Stage points of the controls (the viewport is the stage's size, so CSS pixels are stage
// units), from the desktop program's dumps of the same screens.
const PLAY = [544, 451], SKIN = [785, 125.75], FINISH = [1020, 609], OK = [544, 532];

async function main() {
  const server = await serve(siteDir);
  const url = `http://127.0.0.1:${server.address().port}/index.html?trace&seed=7`;
  await runInChromium('page', { hasTouch: true }, async (context, profile) => {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    // The program files each page asks for, by page.
    const programs = new Map();
    const watchPrograms = (p) => {
      programs.set(p, []);
      p.on('request', (r) => {
        const name = new URL(r.url()).pathname.split('/').pop();
        if (name.endsWith('.wasm')) programs.get(p).push(name);
      });
    };
    watchPrograms(page);
    const loaded = Date.now();
    await page.goto(url);
    let at = await until(page, 'sound', named('MusicHouse'));
    console.log(`the title is up ${Date.now() - loaded} ms after the page was asked for`);
    check(programs.get(page).join() === 'club-simd.wasm',
      `a browser with WebAssembly SIMD loads its program (${programs.get(page).join()})`);
    await page.waitForTimeout(1500);
    await page.mouse.click(...PLAY);
    at = await until(page, 'state', named('AvatarGameState'), at);
    check(true, 'a mouse press on "Jogar" opens the avatar creation');
    // The game's clock follows the frames the browser gives, fewer on a busy machine: the
    // taps wait for the screen's events (its activation, the skin's tap sound).
    at = await until(page, 'minigame', named('AvatarGame'), at);
    await page.waitForTimeout(1000);
    await page.touchscreen.tap(...SKIN);
    at = await until(page, 'sound', named('EffectTap'), at);
    await page.touchscreen.tap(...FINISH);
    at = await until(page, 'scene', named('WorldMap'), at);
    check(true, 'touch taps choose a skin and finish the avatar: the map comes');
    // The avatar was saved before the map came; the page flushed it after that frame.
    await page.waitForTimeout(1000);
    await page.reload();
    at = await until(page, 'sound', named('MusicHouse'));
    const saved = await page.evaluate(() => FS.readdir('/storage'));
    check(saved.includes('pirulanda.db'), 'after a reload the database is back from the browser\'s storage');
    const db = await page.evaluate(() => Array.from(FS.readFile('/storage/pirulanda.db')));
    const copy = path.join(profile, 'saved.db');
    fs.writeFileSync(copy, Buffer.from(db));
    const avatar = execFileSync('python3', ['-c', 'import sqlite3, sys; db = sqlite3.connect(sys.argv[1]); ' +
      'print(db.execute("SELECT COUNT(*) FROM useravatar").fetchone()[0])', copy], { encoding: 'utf8' });
    check(Number(avatar) > 0, `after a reload the avatar is kept (${avatar.trim()} pieces)`);
    await page.waitForTimeout(1500);
    await page.mouse.click(...PLAY);
    await until(page, 'scene', named('WorldMap'), at);
    check(true, 'after a reload "Jogar" leads to the map, not to a new avatar');

    const second = await context.newPage();
    await second.goto(url);
    await second.waitForFunction(() => window.Module && Module.pirulandaPage.storageBusy,
      null, { timeout: 30000 });
    await until(second, 'log', undefined, 0);
    check(true, 'a second tab finds the storage owned by the first');
    await second.screenshot({ path: path.join(profile, 'second.png') });

    // A browser without SIMD: its validation of the page's SIMD probe fails.
    await second.close();
    await page.close();
    const plain = await context.newPage();
    plain.on('pageerror', (e) => errors.push(String(e)));
    watchPrograms(plain);
    await plain.addInitScript(() => {
      const validate = WebAssembly.validate;
      WebAssembly.validate = (bytes) => !bytes.includes(253) && validate(bytes);
    });
    await plain.goto(url);
    at = await until(plain, 'sound', named('MusicHouse'));
    await plain.waitForTimeout(1500);
    await plain.mouse.click(...PLAY);
    await until(plain, 'scene', named('WorldMap'), at);
    check(programs.get(plain).join() === 'club.wasm',
      `without SIMD the page loads the plain program (${programs.get(plain).join()}), and "Jogar" leads to the map`);
    checkNoPageErrors(errors);
  }, () => server.close());
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});

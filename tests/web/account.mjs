// The adult's account window in the page, against a real club server (scripts/club-server:
// PostgreSQL in a folder of its own, the server on loopback, allowing the page's origin):
// the page is opened with "?server=URL", the window takes real key presses through the
// page's typing field (focused only while a field waits), a wrong password is refused by
// the server and said, and the right one, typed with a slip mended by backspace, logs in;
// then the typing field lets the focus go.
//
// Usage: node account.mjs SITE_DIR
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { check, checkNoPageErrors, named, runInChromium, serve, until } from './support.mjs';

const siteDir = path.resolve(process.argv[2] || '');
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const folder = path.join(root, 'build/web/club-server');
const clubServer = (...args) =>
  execFileSync(path.join(root, 'scripts/club-server'), args, { cwd: root, encoding: 'utf8' });

// The account window's own texts.
const LOGIN_PROMPT = 'Adulto: entre com a conta do clube da criança.';
const WRONG = 'Nome ou senha incorretos.';

async function register(club, login, password) {
  const body = new URLSearchParams({ service: 'register', login, password, name: 'Lia' });
  const response = await fetch(club + 'model/login/register.php', { method: 'POST', body });
  const reply = await response.json();
  if (reply.status !== 'success') throw new Error('no account: ' + JSON.stringify(reply));
}

const typingFocused = (page) =>
  page.evaluate(() => document.activeElement && document.activeElement.id === 'club-typing');

async function main() {
  const site = await serve(siteDir);
  const origin = `http://127.0.0.1:${site.address().port}`;
  const started = Date.now();
  clubServer('stop', folder);
  const club = clubServer('start', folder, '--', '--allow-origin', origin, '--fast-hashes')
    .trim().split('\n').pop().trim();
  console.log(`the club server is up at ${club} in ${Date.now() - started} ms`);
  const login = 'lia' + Date.now().toString(36);
  const password = 'maçã azul';
  await register(club, login, password);

  await runInChromium('account', { hasTouch: true }, async (context) => {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(`${origin}/index.html?trace&seed=7&server=${encodeURIComponent(club)}`);
    const said = (text) => (e) => e.class === 'WindowAccount' && e.text === text;
    let at = await until(page, 'window', said(LOGIN_PROMPT));
    check(await typingFocused(page), 'while the account window waits, the typing field has the focus');
    // A press on the card (not on a field) leaves the focus where the typing goes; a tap
    // gives it to the typing field afresh, inside the tap (a tablet's keyboard comes up).
    await page.mouse.click(544, 120);
    check(await typingFocused(page), 'a press on the canvas keeps the focus on the typing field');
    await page.evaluate(() => {
      window.typingFocusedAfresh = 0;
      document.getElementById('club-typing').addEventListener('focus', () => window.typingFocusedAfresh++);
    });
    await page.touchscreen.tap(544, 120);
    check(await typingFocused(page) && await page.evaluate(() => window.typingFocusedAfresh) === 1,
      'a tap on the canvas focuses the typing field afresh');

    // The name, enter to the next field, a wrong password, enter: the server's refusal.
    const typingKind = () => page.evaluate(() => document.getElementById('club-typing').type);
    check(await typingKind() === 'text', 'the name is typed as text');
    await page.keyboard.type(login, { delay: 20 });
    await page.keyboard.press('Enter');
    check(await typingKind() === 'password', 'the password is typed as a password (no suggestions)');
    await page.keyboard.type('errada!', { delay: 20 });
    await page.keyboard.press('Enter');
    at = await until(page, 'window', said(WRONG), at);
    check(true, `typed keys reach the fields and the server's answer is said: "${WRONG}"`);

    // The right password (a space and accented letters in it), with a slip mended.
    await page.keyboard.type(password + 'x', { delay: 20 });
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Enter');
    at = await until(page, 'sound', named('EffectSucess'), at);
    check(true, 'the right password, a slip mended with backspace, logs in through the window');
    await page.waitForFunction(() => !document.activeElement || document.activeElement.id !== 'club-typing',
      null, { timeout: 10000 });
    check(true, 'once logged in, the typing field lets the focus go (the keyboard is lowered)');
    checkNoPageErrors(errors);
  }, () => {
    site.close();
    clubServer('stop', folder);
  });
}

main().catch((e) => {
  console.error(e);
  try {
    clubServer('stop', folder);
  } catch (stopping) {
    // the server was never started
  }
  process.exit(1);
});

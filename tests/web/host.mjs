// The page's host in headless Chromium, beyond its defaults: a window of device pixel ratio
// 2 that is then resized (the canvas follows and presses still land on their controls), the
// sound heard on the page's audio graph (held until the first tap, which frees it; after it
// the title's music has real samples, the sound switch off gives silence, on again gives
// sound, and the voice's own channel carries signal when it speaks), the club's HTTP client over fetch answered by a loopback server (a JSON reply, a
// posted form, a reply that is not JSON and an address nobody answers), and the back key,
// which ends the club: the page goes quiet and offers it again.
//
// Usage: node host.mjs SITE_DIR
import http from 'node:http';
import path from 'node:path';
import { check, checkNoPageErrors, runInChromium, serve, until } from './support.mjs';

const siteDir = path.resolve(process.argv[2] || '');
// Stage points of the title's controls, from the desktop program's dumps of the title.
const PLAY = [544, 451], MUTE = [1040, 47], SKIN = [785, 125.75], FINISH = [1020, 609];
// Louder than this counts as sound (a full-scale sample is 1); silence is exactly 0.
const HEARD = 0.01;

// The services the probes ask for under /svc/ (true when the request was one of them).
function services(req, res, url) {
  if (process.env.PIRULANDA_WEB_KEEP) console.log('  asked: ' + req.method + ' ' + req.url);
  if (!url.pathname.startsWith('/svc/')) return false;
  let body = '';
  req.on('data', (chunk) => { body += chunk; });
  req.on('end', () => {
    if (url.pathname === '/svc/record') {
      res.writeHead(200, { 'Content-Type': 'application/json' });
      res.end(JSON.stringify({ status: 'ok', cmd: 'probe', data: { stars: 12 } }));
    } else if (url.pathname === '/svc/echo') {
      res.writeHead(200, { 'Content-Type': 'application/json' });
      res.end(JSON.stringify({ status: 'ok', data: { method: req.method, type: req.headers['content-type'], body } }));
    } else {
      res.writeHead(500, { 'Content-Type': 'text/html' });
      res.end('<h1>Erro interno</h1>');
    }
  });
  return true;
}

// A loopback port that nothing answers: bound, then let go.
function closedPort() {
  return new Promise((resolve) => {
    const s = http.createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// The loudest sample of half a second on the page's sound output, or on the channel of
// the voice that plays now (null when none does).
function peak(page, which) {
  return page.evaluate(async (which) => {
    const audio = Module.pirulandaAudio, sound = Module.pirulandaSound;
    let node = sound.output;
    if (which === 'voice') {
      const entry = [...sound.playing.values()].find((e) => e.source && /\/voice\//.test(e.name));
      if (!entry) return null;
      node = entry.gain;
    }
    if (!node) return null;
    const analyser = audio.createAnalyser();
    analyser.fftSize = 2048;
    node.connect(analyser);
    const samples = new Float32Array(analyser.fftSize);
    let loudest = 0;
    for (let i = 0; i < 10; i++) {
      await new Promise((resolve) => setTimeout(resolve, 50));
      analyser.getFloatTimeDomainData(samples);
      for (const v of samples) loudest = Math.max(loudest, Math.abs(v));
    }
    try {
      node.disconnect(analyser);
    } catch (e) {
      // the channel ended and left the graph meanwhile
    }
    return loudest;
  }, which);
}

// Waits until the output's loudness is as `wanted` says, giving the graph a few tries.
async function peakUntil(page, which, wanted, tries = 10) {
  let level = null;
  for (let i = 0; i < tries; i++) {
    level = await peak(page, which);
    if (wanted(level)) return level;
  }
  return level;
}

// A service call of the club's HTTP client (ConnectManager over fetch) from the page, with
// the application folder's configuration pointing at `host` and the root "svc": the reply
// record of `host`/svc/`uri`.
function probe(page, host, uri, form = '') {
  return page.evaluate(async ({ host, uri, form }) => {
    const file = '/app/JSON/config.json';
    const config = JSON.parse(FS.readFile(file, { encoding: 'utf8' }));
    config.connection.host = host;
    config.connection.root = 'svc';
    FS.writeFile(file, JSON.stringify(config));
    window.probes = (window.probes || 0) + 1;
    const id = window.probes;
    const reply = new Promise((resolve) => {
      const before = Module.pirulandaProbeReply;
      Module.pirulandaProbeReply = (which, record) => {
        if (which === id) resolve(record);
        else if (before) before(which, record);
      };
    });
    const u = allocateUTF8(uri), f = allocateUTF8(form);
    const started = Module._pirulanda_service_probe(id, u, f);
    Module._free(u);
    Module._free(f);
    if (!started) throw new Error('the probe did not start');
    return reply;
  }, { host, uri, form });
}

async function main() {
  const server = await serve(siteDir, { answer: services });
  const origin = `http://127.0.0.1:${server.address().port}`;
  const url = `${origin}/index.html?trace&seed=7`;
  await runInChromium('host', { deviceScaleFactor: 2 }, async (context) => {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(url);
    let at = await until(page, 'sound', (e) => e.name === 'MusicHouse');
    const size = () => page.evaluate(() => [document.getElementById('club').width, document.getElementById('club').height]);
    let [w, h] = await size();
    check(w === 2176 && h === 1360, `at device pixel ratio 2 the canvas has 2176 x 1360 pixels (${w} x ${h})`);

    // Headless Chromium lets a page's sound start at once; a browser holds it (suspended)
    // until the first tap. Held here as such a browser would, the first tap must free it.
    const before = await page.evaluate(async () => {
      await Module.pirulandaAudio.suspend();
      return Module.pirulandaAudio.state;
    });
    check(before === 'suspended', `held before the first tap, the page's sound waits (${before})`);
    // The first tap, on no control, lets the page's sound start.
    await page.waitForTimeout(1500);
    await page.mouse.click(5, 670);
    await page.waitForFunction(() => Module.pirulandaAudio.state === 'running', null, { timeout: 10000 });
    let level = await peakUntil(page, 'output', (l) => l > HEARD);
    check(level > HEARD, `after the first tap the title's music reaches the audio graph (peak ${level.toFixed(3)})`);
    // Each press of the switch answers with its tap (the trace's EffectTap) first.
    await page.mouse.click(...MUTE);
    at = await until(page, 'sound', (e) => e.name === 'EffectTap', at);
    level = await peakUntil(page, 'output', (l) => l === 0 || l === null);
    check(!level, `the sound switch off gives silence (peak ${level})`);
    await page.mouse.click(...MUTE);
    at = await until(page, 'sound', (e) => e.name === 'EffectTap', at);
    level = await peakUntil(page, 'output', (l) => l > HEARD);
    check(level > HEARD, `the sound switch on again gives sound (peak ${level.toFixed(3)})`);

    // The window shrinks: the canvas follows, and a press lands where the control now is.
    await page.setViewportSize({ width: 816, height: 510 });
    await page.waitForFunction(() => document.getElementById('club').width === 1632, null, { timeout: 10000 });
    [w, h] = await size();
    check(w === 1632 && h === 1020, `resized to 816 x 510 at ratio 2, the canvas has 1632 x 1020 pixels (${w} x ${h})`);
    await page.mouse.click(PLAY[0] * 0.75, PLAY[1] * 0.75);
    at = await until(page, 'state', (e) => e.name === 'AvatarGameState' && e.phase === 'activate', at);
    check(true, 'in the smaller window a press on "Jogar" opens the avatar creation');
    // The game's clock follows the frames the browser gives, fewer on a busy machine: the
    // presses wait for the screen's events, not for a guess at how long it takes.
    await page.waitForTimeout(1000);
    await page.mouse.click(SKIN[0] * 0.75, SKIN[1] * 0.75);
    at = await until(page, 'sound', (e) => e.name === 'EffectTap', at);
    await page.mouse.click(FINISH[0] * 0.75, FINISH[1] * 0.75);
    at = await until(page, 'scene', (e) => e.name === 'WorldMap', at);
    // The map greets the new member aloud.
    at = await until(page, 'voice', () => true, at);
    level = await peakUntil(page, 'voice', (l) => l > HEARD, 4);
    check(level > HEARD, `the voice speaks on its own channel with real samples (peak ${level && level.toFixed(3)})`);

    // The club's HTTP client over fetch.
    let reply = await probe(page, origin, 'record');
    check(reply.status === 'ok' && reply.data.stars === 12 && typeof reply.loader === 'number',
      'a service call over fetch gets its JSON reply: ' + JSON.stringify(reply));
    reply = await probe(page, origin, 'echo', JSON.stringify({ nome: 'Ana Lú', estrelas: 3 }));
    check(reply.data.method === 'POST' && /x-www-form-urlencoded/.test(reply.data.type) &&
      /nome=Ana(%20|\+)L%C3%BA/.test(reply.data.body) && /estrelas=3/.test(reply.data.body),
      'a posted record arrives as form fields: ' + JSON.stringify(reply.data));
    reply = await probe(page, origin, 'broken');
    check(reply.status === 'error' && reply.message === 'Error parsing JSON: <h1>Erro interno</h1>',
      'a reply that is not JSON gives the parse error: ' + reply.message);
    const nobody = `http://127.0.0.1:${await closedPort()}`;
    reply = await probe(page, nobody, 'record');
    check(reply.status === 'error' && reply.message === `Impossble to connect at URL: ${nobody}/svc/record`,
      'an address nobody answers gives the connection error: ' + reply.message);

    // The back key (Escape in a browser) reaches the club.
    await page.keyboard.press('Escape');
    await until(page, 'log', (e) => /Tecla voltar/.test(e.text || ''), at, 10000);
    check(true, 'Escape is the device back key');
    // The club ended: the page goes quiet and offers it again, and the offer starts it.
    const again = await page.waitForSelector('#club-ended button', { timeout: 10000 });
    check(await again.textContent() === 'Jogar de novo', 'the ended page offers "Jogar de novo"');
    const after = await peakUntil(page, 'output', (l) => l === 0 || l === null);
    check(after === 0 || after === null, `the ended club is silent (peak ${after})`);
    const box = await again.boundingBox();
    check(box.width >= 50 && box.height >= 50, `its button is big enough (${box.width} x ${box.height})`);
    await Promise.all([page.waitForEvent('load'), again.click()]);
    await until(page, 'state', (e) => e.phase === 'activate', 0, 30000);
    check(await page.$('#club-ended') === null, 'a press on it starts the club again');
    checkNoPageErrors(errors);
  }, () => server.close());
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});

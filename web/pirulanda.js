// The page of the club: loads the fonts, the player's storage and the program, sizes the
// canvas to the window, forwards the mouse, touch, keys and (while a field of the club waits)
// typed text, and drives the frames from requestAnimationFrame. "?server=URL" in the address
// plays online with the club's server at URL, as --server does on the desktop. With
// "?automation" in the address it starts nothing and offers window.pirulandaRun instead: the
// automation contract's run of a script (the script, the seed and the starting storage, with
// the names of its read-only files, in; the exit code, the trace and the files the script
// wrote out).
'use strict';

(function () {
  const automation = new URLSearchParams(location.search).has('automation');
  const canvas = document.getElementById('club');
  const context = canvas.getContext('2d', { alpha: false });

  // ----- fonts: the families the program uses, with their own ascent and descent -----
  const FONTS = [
    { family: 'Liberation Sans', weight: 'normal', file: 'fonts/LiberationSans-Regular.ttf' },
    { family: 'Liberation Sans', weight: 'bold', file: 'fonts/LiberationSans-Bold.ttf' },
    { family: 'DejaVu Sans', weight: 'normal', file: 'fonts/DejaVuSans.ttf' },
    { family: 'DejaVu Sans', weight: 'bold', file: 'fonts/DejaVuSans-Bold.ttf' },
  ];
  const metrics = {}; // family -> [ascent, descent] per pixel of size

  // The ascent and descent a font's tables give (as the desktop's FreeType reads them):
  // the horizontal header's, or OS/2's typographic ones when the font asks for them.
  function fontMetrics(buffer) {
    const view = new DataView(buffer);
    const tables = {};
    const count = view.getUint16(4);
    for (let i = 0; i < count; i++) {
      const at = 12 + i * 16;
      const tag = String.fromCharCode(view.getUint8(at), view.getUint8(at + 1),
        view.getUint8(at + 2), view.getUint8(at + 3));
      tables[tag] = view.getUint32(at + 8);
    }
    const unitsPerEm = view.getUint16(tables.head + 18);
    let ascent = view.getInt16(tables.hhea + 4);
    let descent = -view.getInt16(tables.hhea + 6);
    if (tables['OS/2'] !== undefined) {
      const os2 = tables['OS/2'];
      const useTypo = (view.getUint16(os2 + 62) & 0x80) !== 0;
      if (useTypo || (ascent === 0 && descent === 0)) {
        ascent = view.getInt16(os2 + 68);
        descent = -view.getInt16(os2 + 70);
      }
    }
    return [ascent / unitsPerEm, descent / unitsPerEm];
  }

  async function loadFonts() {
    await Promise.all(FONTS.map(async (font) => {
      const buffer = await (await fetch(font.file)).arrayBuffer();
      if (font.weight === 'normal') metrics[font.family] = fontMetrics(buffer);
      const face = new FontFace(font.family, buffer, { weight: font.weight });
      await face.load();
      document.fonts.add(face);
    }));
  }

  // ----- text: measured and drawn by the canvas -----
  const measuring = document.createElement('canvas').getContext('2d');
  const drawing = document.createElement('canvas');
  const drawingContext = drawing.getContext('2d', { willReadFrequently: true });
  function setFont(ctx, font, spacing) {
    ctx.font = font;
    ctx.fontKerning = 'normal';
    ctx.letterSpacing = spacing + 'px';
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
  }
  const text = {
    width(font, s, spacing) {
      setFont(measuring, font, spacing);
      return measuring.measureText(s).width;
    },
    ink(font, s, spacing) {
      setFont(measuring, font, spacing);
      const m = measuring.measureText(s);
      return [m.actualBoundingBoxLeft, m.actualBoundingBoxRight, m.actualBoundingBoxAscent,
        m.actualBoundingBoxDescent];
    },
    metric(family, which) {
      const m = metrics[family] || metrics['DejaVu Sans'] || [0.9, 0.2];
      return m[which];
    },
    hasFamily(family) {
      return metrics[family] !== undefined;
    },
    draw(font, lines, spacing, rgb, scale, width, height, out) {
      if (drawing.width !== width || drawing.height !== height) {
        drawing.width = width;
        drawing.height = height;
      } else {
        drawingContext.setTransform(1, 0, 0, 1, 0, 0);
        drawingContext.clearRect(0, 0, width, height);
      }
      drawingContext.setTransform(scale, 0, 0, scale, 0, 0);
      setFont(drawingContext, font, spacing);
      drawingContext.fillStyle = '#' + (rgb & 0xffffff).toString(16).padStart(6, '0');
      for (const line of lines) drawingContext.fillText(line.t, line.x, line.y);
      out.set(drawingContext.getImageData(0, 0, width, height).data);
    },
  };

  // ----- the canvas and the frames -----
  let frames = false;
  const page = {
    storageBusy: false,
    canvasSize(width, height) {
      canvas.width = width;
      canvas.height = height;
    },
    put(rgba, x, y, width, height) {
      context.putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), x, y);
    },
    cursor(shape) {
      canvas.style.cursor = shape;
    },
    startFrames() {
      if (frames) return;
      frames = true;
      resize();
      const step = (now) => {
        Module._pirulanda_animation_frame(now);
        flushStorage();
        if (!ended) requestAnimationFrame(step);
      };
      requestAnimationFrame(step);
    },
    // A field of the club waits for typing (or is done): see the typing section.
    textInput(active) {
      if (!typing.field) return; // the club has not started
      typing.active = active;
      if (active) {
        typing.field.value = '';
        typing.field.focus({ preventScroll: true });
      } else {
        typing.field.blur();
        typing.field.value = '';
        if (document.activeElement === document.body) canvas.focus({ preventScroll: true });
      }
    },
    // The waiting field takes a password: the typing field is one too, so that a tablet's
    // keyboard neither suggests nor learns what is typed.
    textSecret(secret) {
      if (typing.field) typing.field.type = secret ? 'password' : 'text';
    },
    // The club ended (the back key): a page cannot close, so it goes quiet, keeps what was
    // saved and offers the club again.
    ended(code) {
      ended = true;
      page.textInput(false);
      for (const entry of sound.playing.values()) {
        if (entry.source) entry.source.stop();
      }
      sound.playing.clear();
      flushStorage();
      showEndCard(code);
    },
  };
  let ended = false;

  function showEndCard(code) {
    const card = document.createElement('div');
    card.id = 'club-ended';
    card.setAttribute('role', 'dialog');
    card.innerHTML = '<p>Até logo!</p><button type="button">Jogar de novo</button>';
    document.body.appendChild(card);
    const again = card.querySelector('button');
    again.addEventListener('click', () => {
      again.classList.add('pressed');
      pop();
      // The storage is flushed before the page starts again, so nothing saved is lost.
      const restart = () => (storageDirty || syncing ? setTimeout(restart, 20) : location.reload());
      setTimeout(restart, 150);
    });
    again.focus();
    console.log('pirulanda: the club ended (code ' + code + '); "Jogar de novo" starts it again');
  }

  // A short pop for the page's own button, through the club's output.
  function pop() {
    if (!audio) return;
    unlockSound();
    const tone = audio.createOscillator();
    const gain = audio.createGain();
    tone.frequency.setValueAtTime(660, audio.currentTime);
    tone.frequency.exponentialRampToValueAtTime(990, audio.currentTime + 0.08);
    gain.gain.setValueAtTime(0.3, audio.currentTime);
    gain.gain.exponentialRampToValueAtTime(0.001, audio.currentTime + 0.12);
    tone.connect(gain).connect(sound.output || audio.destination);
    tone.start();
    tone.stop(audio.currentTime + 0.12);
  }

  function resize() {
    const rect = canvas.getBoundingClientRect();
    Module._pirulanda_resize(rect.width, rect.height, window.devicePixelRatio || 1);
  }

  // ----- typing: a hidden text field of the page takes what is typed while a field of the
  // club waits. Focused, it raises a tablet's on-screen keyboard; what it takes goes to the
  // program as text (backspace and enter as keys, as the desktop's window gives them) and
  // the field stays empty. Its own look is none: the club draws its fields. -----
  const typing = { active: false, field: null, composing: false };
  function makeTypingField() {
    const field = document.createElement('input');
    field.type = 'text';
    field.id = 'club-typing';
    // Focused, it is what a screen reader announces: the field of the club being typed in.
    field.setAttribute('aria-label', 'Campo do clube');
    field.tabIndex = -1;
    for (const [name, value] of [['autocomplete', 'off'], ['autocorrect', 'off'],
      ['autocapitalize', 'off'], ['spellcheck', 'false'], ['enterkeyhint', 'next']])
      field.setAttribute(name, value);
    // Out of sight but focusable (a field with display none takes no focus); 16 px keeps a
    // phone's browser from zooming into it.
    Object.assign(field.style, { position: 'fixed', left: '0', bottom: '0', width: '1px',
      height: '1px', opacity: '0', border: '0', padding: '0', margin: '0', fontSize: '16px',
      color: 'transparent', background: 'transparent', caretColor: 'transparent',
      pointerEvents: 'none' });
    document.body.appendChild(field);
    typing.field = field;
    const sendText = (text) => {
      if (!text || !typing.active) return;
      const address = Module.stringToNewUTF8 ? Module.stringToNewUTF8(text) : allocateUTF8(text);
      Module._pirulanda_text(address);
      Module._free(address);
    };
    const pressKey = (code) => {
      Module._pirulanda_key(1, code, 0);
      Module._pirulanda_key(0, code, 0);
    };
    field.addEventListener('beforeinput', (e) => {
      // What an input method composes is taken whole at the composition's end.
      if (e.isComposing || e.inputType.includes('Composition')) return;
      e.preventDefault();
      if (!typing.active) return;
      if (e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph') {
        pressKey(13);
      } else if (e.inputType.startsWith('delete') && e.inputType.endsWith('Backward')) {
        // An on-screen keyboard's backspace that came without a key of its own.
        pressKey(8);
      } else if (e.inputType.startsWith('insert')) {
        sendText(e.data !== null ? e.data
          : e.dataTransfer ? e.dataTransfer.getData('text/plain') : '');
      }
    });
    field.addEventListener('compositionstart', () => { typing.composing = true; });
    field.addEventListener('compositionend', (e) => {
      typing.composing = false;
      sendText(e.data);
      field.value = '';
    });
    field.addEventListener('input', () => {
      if (!typing.composing) field.value = '';
    });
  }
  // A press on the canvas while a field waits gives the focus back to the typing field,
  // inside the press itself: a tablet raises its keyboard only for a press (so a touch
  // focuses it afresh even when it has the focus, its keyboard lowered).
  function focusForTyping(afresh) {
    if (!typing.active) return;
    if (afresh) typing.field.blur();
    if (document.activeElement !== typing.field) typing.field.focus({ preventScroll: true });
  }

  // ----- input -----
  let touching = null; // the identifier of the newest touch: the pointer
  function position(e) {
    const rect = canvas.getBoundingClientRect();
    return [e.clientX - rect.left, e.clientY - rect.top];
  }
  function installInput() {
    canvas.addEventListener('mousedown', (e) => {
      if (e.button !== 0) return;
      unlockSound();
      Module._pirulanda_pointer(0, ...position(e));
      if (typing.active) {
        e.preventDefault(); // the press does not take the focus from the typing field
        focusForTyping();
      } else {
        canvas.focus();
      }
    });
    window.addEventListener('mousemove', (e) => Module._pirulanda_pointer(1, ...position(e)));
    window.addEventListener('mouseup', (e) => {
      if (e.button === 0) Module._pirulanda_pointer(2, ...position(e));
      focusForTyping();
    });
    canvas.addEventListener('touchstart', (e) => {
      e.preventDefault();
      unlockSound();
      const t = e.changedTouches[e.changedTouches.length - 1];
      // A new finger takes over: the press of the one before ends without a release.
      if (touching !== null) Module._pirulanda_pointer(3, 0, 0);
      touching = t.identifier;
      Module._pirulanda_pointer(1, ...position(t));
      Module._pirulanda_pointer(0, ...position(t));
    }, { passive: false });
    canvas.addEventListener('touchmove', (e) => {
      e.preventDefault();
      for (const t of e.changedTouches)
        if (t.identifier === touching) Module._pirulanda_pointer(1, ...position(t));
    }, { passive: false });
    const end = (kind) => (e) => {
      e.preventDefault();
      for (const t of e.changedTouches) {
        if (t.identifier !== touching) continue;
        touching = null;
        Module._pirulanda_pointer(kind, ...position(t));
      }
      focusForTyping(true);
    };
    canvas.addEventListener('touchend', end(2), { passive: false });
    canvas.addEventListener('touchcancel', end(3), { passive: false });
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());

    const BACK = 0x01000016;
    const codes = { Backspace: 8, Tab: 9, Enter: 13, NumpadEnter: 13, Escape: BACK, Space: 32,
      ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, BrowserBack: BACK,
      ContextMenu: 0x01000012 };
    const key = (down) => (e) => {
      let code = codes[e.code];
      const character = e.key.length === 1 ? e.key.codePointAt(0) : 0;
      if (code === undefined) code = character ? e.key.toLowerCase().codePointAt(0) : 0;
      if (!code) return;
      // While a field waits, a space is typed (its text comes from the typing field); tab,
      // backspace and enter are the club's alone.
      if (typing.active ? code === 8 || code === 9 || code === 13 || code === BACK
        : code === BACK || code === 8 || code === 32) e.preventDefault();
      if (down && e.repeat && code === BACK) return;
      Module._pirulanda_key(down ? 1 : 0, code, character);
    };
    window.addEventListener('keydown', key(true));
    window.addEventListener('keyup', key(false));
    window.addEventListener('resize', resize);
    document.addEventListener('visibilitychange', () =>
      Module._pirulanda_active(document.hidden ? 0 : 1));
  }

  // ----- sound: Web Audio, which browsers let start only after a tap -----
  let audio = null;
  function unlockSound() {
    if (!audio) return;
    if (audio.state === 'suspended') audio.resume();
  }

  // The program's sounds by id: decoded buffers (and their files' names), and the sources
  // that play them, all through one output node on the way to the speakers.
  const sound = {
    buffers: new Map(),
    names: new Map(),
    playing: new Map(),
    output: null,
    load(id, bytes, name) {
      sound.names.set(id, name);
      const pending = audio.decodeAudioData(bytes).then((buffer) => {
        if (sound.buffers.has(id)) sound.buffers.set(id, buffer);
        return buffer;
      }, () => null);
      sound.buffers.set(id, pending);
    },
    forget(id) {
      sound.buffers.delete(id);
      sound.names.delete(id);
    },
    play(channel, id, startMs, plays, volume, pan) {
      // The channel's clock starts now, decoded or not: a sound still decoding starts late
      // into itself, in step with the game.
      const begun = audio.currentTime;
      const entry = { source: null, name: sound.names.get(id), gain: audio.createGain(),
        panner: audio.createStereoPanner() };
      entry.gain.gain.value = volume;
      entry.panner.pan.value = Math.max(-1, Math.min(1, pan));
      if (!sound.output) {
        sound.output = audio.createGain();
        sound.output.connect(audio.destination);
      }
      entry.gain.connect(entry.panner).connect(sound.output);
      sound.playing.set(channel, entry);
      Promise.resolve(sound.buffers.get(id)).then((buffer) => {
        if (!buffer || sound.playing.get(channel) !== entry) return;
        const source = audio.createBufferSource();
        source.buffer = buffer;
        const length = buffer.duration;
        const late = audio.currentTime - begun;
        let offset = startMs / 1000 + late;
        const total = plays * length - startMs / 1000;
        if (late >= total) return;
        if (plays > 1) {
          source.loop = true;
          source.start(0, offset % length, total - late);
        } else {
          source.start(0, offset);
        }
        source.connect(entry.gain);
        source.onended = () => {
          if (sound.playing.get(channel) === entry) sound.playing.delete(channel);
          sound.release(entry);
        };
        entry.source = source;
      });
    },
    stop(channel) {
      const entry = sound.playing.get(channel);
      if (!entry) return;
      sound.playing.delete(channel);
      if (entry.source) entry.source.stop();
      sound.release(entry);
    },
    // A channel's nodes leave the graph when it ends: a long session does not pile them up.
    release(entry) {
      entry.gain.disconnect();
      entry.panner.disconnect();
    },
    set(channel, volume, pan) {
      const entry = sound.playing.get(channel);
      if (!entry) return;
      entry.gain.gain.value = volume;
      entry.panner.pan.value = Math.max(-1, Math.min(1, pan));
    },
  };

  // ----- storage: the player's folder in the browser's persistent storage -----
  let storageDirty = false, syncing = false;
  function flushStorage() {
    if (!storageDirty || syncing) return;
    storageDirty = false;
    syncing = true;
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) console.error('pirulanda: the storage could not be saved', error);
    });
  }
  // Every change under /storage marks it for the flush after the frame (the program's
  // system calls go through these functions of its file system).
  function watchStorage() {
    const mark = (path) => { if (String(path).startsWith('/storage')) storageDirty = true; };
    const watch = (name, paths) => {
      const original = FS[name];
      FS[name] = function (...args) {
        const result = original.apply(this, args);
        for (const p of paths(...args)) mark(p);
        return result;
      };
    };
    watch('write', (stream) => [stream && stream.path]);
    watch('truncate', (path) => [typeof path === 'string' ? path : '']);
    watch('ftruncate', (fd) => { const s = FS.getStream(fd); return [s && s.path]; });
    watch('rename', (from, to) => [from, to]);
    watch('unlink', (path) => [path]);
    watch('rmdir', (path) => [path]);
    watch('mkdir', (path) => [path]);
    watch('symlink', (target, path) => [path]);
  }

  // The file system as POSIX has it where emscripten's differs: a file open for writing
  // may be truncated through its descriptor whatever its mode says (SQLite creates the
  // shared-memory file of a read-only database with the database's own mode, then sizes
  // it through the descriptor it opened for writing).
  function posixFiles() {
    FS.ftruncate = function (fd, length) {
      const stream = FS.getStream(fd);
      if (!stream) throw new FS.ErrnoError(8 /* EBADF */);
      if ((stream.flags & 3 /* O_ACCMODE */) === 0 /* O_RDONLY */ || length < 0)
        throw new FS.ErrnoError(28 /* EINVAL */);
      const node = stream.node;
      if (!FS.isFile(node.mode)) throw new FS.ErrnoError(28 /* EINVAL */);
      node.node_ops.setattr(node, { size: length, timestamp: Date.now() });
    };
  }

  // One tab owns the storage: the others show the second-copy message.
  function takeStorageLock() {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise((resolve) => {
      navigator.locks.request('pirulanda-storage', { ifAvailable: true }, (lock) => {
        resolve(lock !== null);
        if (lock === null) return undefined;
        return new Promise(() => {}); // held as long as the tab lives
      });
    });
  }

  // ----- the page's functions, called by the program's bridge -----
  function callPage(name, argument) {
    let target = window, owner = window;
    for (const part of name.replace(/\(\)$/, '').split('.')) {
      if (target === undefined || target === null) return;
      owner = target;
      target = target[part];
    }
    if (typeof target === 'function') target.call(owner, argument);
  }

  // ----- HTTP: the program's requests as fetches -----
  const fetches = new Map();
  function answer(id, status, url, bytes) {
    const size = bytes ? bytes.length : 0;
    const body = Module._malloc(Math.max(1, size));
    if (size) HEAPU8.set(bytes, body);
    const address = Module.stringToNewUTF8 ? Module.stringToNewUTF8(url) : allocateUTF8(url);
    Module._pirulanda_fetch_answer(id, status, address, body, size);
    Module._free(address);
    Module._free(body);
  }
  function pirulandaFetch(id, method, url, headers, body, timeoutMs) {
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), timeoutMs);
    fetches.set(id, abort);
    fetch(url, { method, headers, body: body === null ? undefined : body, signal: abort.signal,
      redirect: 'follow', credentials: 'omit' })
      .then(async (response) => {
        const bytes = new Uint8Array(await response.arrayBuffer());
        if (fetches.get(id) === abort) answer(id, response.status, response.url, bytes);
      })
      .catch((error) => {
        if (fetches.get(id) === abort) answer(id, 0, String(error && error.message || error), null);
      })
      .finally(() => {
        clearTimeout(timer);
        if (fetches.get(id) === abort) fetches.delete(id);
      });
  }
  function pirulandaFetchAbort(id) {
    const abort = fetches.get(id);
    fetches.delete(id);
    if (abort) abort.abort();
  }

  // ----- the program -----
  // Two builds of one program, with one script (club.js): club-simd.wasm draws with
  // WebAssembly's 128-bit SIMD and loads where the browser validates a SIMD instruction
  // (Chrome and Edge 91, Firefox 89, Safari 16.4 on); club.wasm runs everywhere else.
  const SIMD_PROBE = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3,
    2, 1, 0, 10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11]); // () -> v128: i8x16.splat, popcnt
  let simd = false;
  try {
    simd = WebAssembly.validate(SIMD_PROBE);
  } catch (e) {
    simd = false;
  }
  let ready;
  const whenReady = new Promise((resolve) => { ready = resolve; });
  window.Module = {
    noInitialRun: true,
    locateFile: (name, prefix) => prefix + (name === 'club.wasm' && simd ? 'club-simd.wasm' : name),
    canvas,
    pirulandaText: text,
    pirulandaPage: page,
    pirulandaSound: sound,
    pirulandaCallPage: callPage,
    pirulandaFetch,
    pirulandaFetchAbort,
    print: (s) => console.log(s),
    printErr: (s) => console.error(s),
    onRuntimeInitialized: () => ready(),
  };

  async function startClub() {
    const [, , owner] = await Promise.all([loadFonts(), whenReady, takeStorageLock()]);
    page.storageBusy = !owner;
    posixFiles();
    FS.mkdir('/storage');
    FS.mount(IDBFS, {}, '/storage');
    await new Promise((resolve) => FS.syncfs(true, resolve));
    watchStorage();
    try {
      audio = new AudioContext();
      Module.pirulandaAudio = audio;
    } catch (e) {
      audio = null;
    }
    installInput();
    makeTypingField();
    const args = [];
    const params = new URLSearchParams(location.search);
    if (params.get('seed')) args.push('--seed', params.get('seed'));
    // "?server=URL": the club's server (see the README's "Playing online").
    if (params.get('server')) args.push('--server', params.get('server'));
    // "?trace": the trace of the automation contract, in /trace.jsonl of the program's files,
    // for tests that play the page itself.
    if (params.has('trace')) args.push('--trace', '/trace.jsonl');
    Module.callMain(args);
  }

  // The automation contract: one run of a script in a fresh memory file system.
  function encode(bytes) {
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }
  function decode(text64) {
    const s = atob(text64);
    const bytes = new Uint8Array(s.length);
    for (let i = 0; i < s.length; i++) bytes[i] = s.charCodeAt(i);
    return bytes;
  }
  function writeTree(root, files) {
    for (const [name, content] of Object.entries(files || {})) {
      const path = root + '/' + name;
      const parts = path.split('/').slice(1, -1);
      let dir = '';
      for (const part of parts) {
        dir += '/' + part;
        if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
      }
      FS.writeFile(path, decode(content));
    }
  }
  function readTree(root, skip) {
    const out = {};
    const walk = (dir, prefix) => {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = dir + '/' + name;
        const rel = prefix + name;
        if (skip.includes(rel)) continue;
        if (FS.isDir(FS.stat(path).mode)) walk(path, rel + '/');
        else out[rel] = encode(FS.readFile(path));
      }
    };
    if (FS.analyzePath(root).exists) walk(root, '');
    return out;
  }
  let runs = 0;
  window.pirulandaRun = async function (request) {
    await Promise.all([loadFontsOnce(), whenReady]);
    if (runs++ > 0) throw new Error('one run per page load');
    posixFiles();
    FS.mkdir('/run');
    writeTree('/run', { 'script.txt': btoa(unescape(encodeURIComponent(request.script))) });
    writeTree('/run/storage', request.storage);
    // Files of the starting folder that nobody may write.
    for (const name of request.readOnly || []) FS.chmod('/run/storage/' + name, 0o444);
    FS.symlink('/app', '/run/app');
    FS.chdir('/run');
    // Names relative to the run's folder, as the desktop program is given them.
    const args = ['--headless', '--app', 'app', '--script', 'script.txt', '--trace',
      'trace.jsonl', '--storage', 'storage'];
    if (request.seed !== undefined) args.push('--seed', String(request.seed));
    Module.pirulandaBench = request.bench ? true : null;
    const started = performance.now();
    let code;
    try {
      code = Module.callMain(args);
    } catch (e) {
      code = typeof e === 'object' && e && 'status' in e ? e.status : String(e);
    }
    return {
      code,
      ms: performance.now() - started,
      trace: FS.analyzePath('/run/trace.jsonl').exists ? FS.readFile('/run/trace.jsonl', { encoding: 'utf8' }) : '',
      files: readTree('/run', ['script.txt', 'trace.jsonl', 'storage', 'app']),
      storage: readTree('/run/storage', []),
      bench: Module.pirulandaBench,
    };
  };
  let fontsLoading = null;
  function loadFontsOnce() {
    if (!fontsLoading) fontsLoading = loadFonts();
    return fontsLoading;
  }

  if (!automation) {
    fontsLoading = null;
    startClub().catch((e) => console.error('pirulanda:', e));
  }
})();

// The game's web page in headless Chromium as a phone (1080x2340 device pixels, touch):
//   1. the page loads: the loading screen, then the main menu; a tap starts the race; the
//      browser's back stays in the game;
//   2. with ?bot=1&levels=2 the bot plays two levels and the page prints the same per-level
//      lines as the headless runner for the same seed (vibration off, as a fresh game has it:
//      the phone never vibrates);
//   3. after a reload the progress is still there (IndexedDB), and with the configuration's
//      server hanging the game plays on the last good copy it kept there (on the built-in
//      defaults in a browser that kept none); the player's name typed on the phone's keyboard
//      (the page's hidden input) is saved and vibration switched on, and the bot's next level
//      vibrates the phone at every pick-up and finds the name kept;
//   4. a browser without WebGL 2 gets a message instead of a blank page.
// Prints the download sizes (raw and gzip), the time to the main menu and the frame rate over
// 10 s of racing; leaves browser_main_menu.png, browser_race.png and browser_name_typed.png (the
// options with a name typed on the keyboard, moved above where the keyboard is) in the build folder.
//   node browser_test.mjs SITE_FOLDER NODE_FOLDER BUILD_FOLDER
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { serve } from './serve.mjs';

const [site, nodeFolder, build] = process.argv.slice(2);
if (!site || !nodeFolder || !build) {
  console.error('usage: node browser_test.mjs SITE_FOLDER NODE_FOLDER BUILD_FOLDER');
  process.exit(2);
}
const require = createRequire(path.join(path.resolve(nodeFolder), 'node_modules', 'x.js'));
const { chromium } = require('playwright-core');

const LEVELS = 2;
const MAX_COMPRESSED_BYTES = 4 * 1024 * 1024;
const PHONE = {
  viewport: { width: 360, height: 780 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36',
};

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

function findChromium() {
  if (process.env.VELORA_CHROMIUM) return process.env.VELORA_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on PATH (set VELORA_CHROMIUM to its path)');
}

function printSizes() {
  let raw = 0;
  let gzip = 0;
  const parts = [];
  for (const name of ['index.html', 'page.css', 'velora.js', 'velora.wasm', 'velora-data.js', 'velora.data']) {
    const bytes = fs.readFileSync(path.join(site, name));
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzip += packed;
    parts.push(`${name} ${(bytes.length / 1e6).toFixed(2)} MB (${(packed / 1e6).toFixed(2)} gzip)`);
  }
  console.log(`download: ${parts.join(', ')}`);
  console.log(`download: total ${(raw / 1e6).toFixed(2)} MB, ${(gzip / 1e6).toFixed(2)} MB gzip`);
  check(gzip <= MAX_COMPRESSED_BYTES, `the page downloads in at most 4 MB compressed (${(gzip / 1e6).toFixed(2)} MB)`);
}

async function status(page) {
  return page.evaluate(() => {
    const M = window.Module;
    if (!M || !M._velora_page_status || !M.veloraRunning) return null;
    // The game's own status, with the frames the page showed and the page's clock.
    return { ...JSON.parse(UTF8ToString(M._velora_page_status())), shown: M.veloraFramesShown || 0,
             clock: performance.now() / 1000 };
  });
}

// Polls the page's status until `done` holds; null when `seconds` pass first.
async function waitFor(page, done, seconds, onStatus) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const s = await status(page);
    if (s && onStatus) await onStatus(s);
    if (s && done(s)) return s;
    await page.waitForTimeout(100);
  }
  return null;
}

// The phone's vibrator, counted: every navigator.vibrate call's length, in window.vibrations.
function countVibrations(page) {
  return page.addInitScript(() => {
    window.vibrations = [];
    Object.defineProperty(Navigator.prototype, 'vibrate', {
      configurable: true,
      value(pattern) { window.vibrations.push(pattern); return true; },
    });
  });
}

// Taps the game UI's widget of that name where the game draws it (its drawing-buffer pixel in
// the page's CSS pixels, both read from the same frame: the pixel ratio may step down between
// two frames), until `done` holds; a widget still sliding into place may be missed, so up to
// three taps. False when it never did.
async function tapWidget(page, name, done) {
  for (let attempt = 0; attempt < 3; attempt++) {
    const end = Date.now() + 10000;
    let at = null;
    while (Date.now() < end && !at) {
      at = await page.evaluate((n) => {
        const M = window.Module;
        if (!M || !M.veloraRunning || !M.veloraFind) return null;
        const found = M.veloraFind(n);
        const width = JSON.parse(UTF8ToString(M._velora_page_status())).width;
        return found && width > 0 ? { x: found.x * innerWidth / width, y: found.y * innerWidth / width } : null;
      }, name);
      if (!at) await page.waitForTimeout(100);
    }
    if (!at) return false;
    await page.touchscreen.tap(at.x, at.y);
    const end2 = Date.now() + 4000;
    while (Date.now() < end2) {
      if (await done()) return true;
      await page.waitForTimeout(50);
    }
  }
  return false;
}

// Until the page has shown n more frames (at most 10 s).
async function afterFramesOf(page, n) {
  const from = (await status(page)).shown;
  return waitFor(page, (s) => s.shown >= from + n, 10);
}

// A JSON file of the page's data folder; {} while there is none.
async function readDataFile(page, name) {
  return page.evaluate((file) => {
    const at = `/data/${file}`;
    return FS.analyzePath(at).exists ? JSON.parse(FS.readFile(at, { encoding: 'utf8' })) : {};
  }, name);
}

function headlessLines(levels) {
  const runner = path.join(build, 'apps', 'headless', 'velora_headless');
  const out = execFileSync(runner, ['--levels', String(levels)], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  return out.split('\n').filter((line) => line.startsWith('level='));
}

// A phone's browser with a profile of its own (its IndexedDB survives reloads); `extraArgs`
// for a browser that lacks something.
async function openPhone(profiles, extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velora-browser-'));
  profiles.push(profile);
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    ...PHONE,
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
           '--disable-quic', '--enable-unsafe-swiftshader', ...extraArgs],
  });
  const page = context.pages()[0] || (await context.newPage());
  const watch = { lines: [], log: [] };
  page.on('console', (message) => {
    const text = message.text();
    watch.log.push(text);
    if (text.startsWith('level=') || text.startsWith('summary:')) watch.lines.push(text);
    if (message.type() === 'error' || text.includes('ERROR') || text.includes('Aborted')) console.log(`page: ${text}`);
  });
  page.on('pageerror', (error) => check(false, `no script error in the page (${error.message})`));
  return { context, page, watch };
}

async function main() {
  printSizes();
  const server = await serve(site);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const profiles = [];
  const contexts = [];
  try {
    // Sound as on a phone: a page's audio starts only after a touch. A context made at load
    // stands for the game's own (emscripten's OpenAL makes one at start-up).
    const first = await openPhone(profiles, ['--autoplay-policy=document-user-activation-required']);
    contexts.push(first.context);
    let { context, page, watch } = first;
    const log = watch.log;
    await page.addInitScript(() => window.addEventListener('load', () => { window.soundAtLoad = new AudioContext(); }));

    // 1. Loading screen, main menu, a tap, the back gesture.
    const start = Date.now();
    await page.goto(`${origin}/`);
    let sawLoading = false;
    const phases = {};
    const menu = await waitFor(page, (s) => s.state === 'MainMenu', 60, (s) => {
      if (s.scene === 'Loading' && s.frames > 0) sawLoading = true;
      const phase = s.state === 'MainMenu' ? 'main menu' : s.scene === 'Game' ? 'game scene' : 'loading screen';
      if (s.frames > 0 && !(phase in phases)) phases[phase] = (Date.now() - start) / 1000;
    });
    check(sawLoading, 'the loading screen was drawn');
    const started = log.find((l) => l.startsWith('velora: the program starts'));
    console.log(`start-up: ${started ? started.replace('velora: ', '') + ', ' : ''}` +
                `${Object.entries(phases).map(([k, v]) => `${k} from ${v.toFixed(2)} s`).join(', ')}`);
    // The game's own account of its start-up, step by step, timed from the program's start and
    // from the navigation.
    for (const line of log.filter((l) => l.startsWith('velora: launch: '))) console.log(`start-up: ${line.slice(16)}`);
    check(log.some((l) => l.includes(`remoteConfig ${origin}/config/remote.json`)) &&
          log.some((l) => /remote config: \d+ values from the source/.test(l)),
          "the configuration came over HTTP from the page's own origin");
    if (!check(menu !== null, 'the main menu opened')) return;
    const missingIcons = log.filter((l) => l.includes('no picture for the icon'));
    check(missingIcons.length === 0, `the UI's icons come with the page (${missingIcons.length} missing)`);
    // The page's own clock (from the navigation to the main menu's first frame) is the exact
    // figure; the test's, polling the page, comes a little later.
    const menuLine = log.find((l) => l.startsWith("velora: launch: the loading sequence's last frame"));
    const pageSeconds = menuLine && /\(([\d.]+) s after navigation\)/.exec(menuLine);
    console.log(`time to main menu: ${pageSeconds ? `${pageSeconds[1]} s from navigation by the page's clock, ` : ''}` +
                `${((Date.now() - start) / 1000).toFixed(2)} s as the test saw it (fresh profile)`);
    console.log(`canvas: ${menu.width}x${menu.height} drawing pixels for 1080x2340 device pixels`);
    check(menu.width > 0 && Math.abs(menu.width / menu.height - 360 / 780) < 0.01, 'the canvas fills the portrait window');
    await page.waitForTimeout(1500);  // the menu's own opening settles
    await page.screenshot({ path: path.join(build, 'browser_main_menu.png') });
    const soundBefore = await page.evaluate(() => window.soundAtLoad.state);

    await page.touchscreen.tap(180, 390);
    check((await waitFor(page, (s) => s.state === 'Gameplay', 10)) !== null, 'a tap on the main menu starts the race');
    // The game answers its back key with the exit dialog: in the race it stops the game, and a
    // second back closes it and lets the race go on. First thing in the race, as the first level is
    // short: done after the steering, a slow machine's race could already be over.
    const backGesture = async () => {
      const before = await status(page);
      await page.evaluate(() => { window.veloraSameDocument = true; });
      await page.goBack({ timeout: 2000 }).catch(() => {});
      // Until the game has drawn a frame with the press in it (a busy machine's page draws few
      // a second), then a little longer, so a second press would be seen too.
      await waitFor(page, (s) => s.shown > before.shown + 1 && s.backPresses > before.backPresses, 10);
      await page.waitForTimeout(300);
      const after = await status(page);
      const sameDocument = await page.evaluate(() => window.veloraSameDocument === true).catch(() => false);
      const presses = after && before ? after.backPresses - before.backPresses : 'no status for a';
      check(sameDocument && page.url().startsWith(origin) && after && after.shown > before.shown && presses === 1,
            `the back gesture stays in the game and is its back key (${sameDocument ? presses : 'the page was left or reloaded, no'} press)`);
      return after;
    };
    const paused = await backGesture();
    check(paused && paused.screen === 'ExitGameScreen' && paused.timeScale === 0,
          `the back key in the race opens the exit dialog and stops the game (${paused && paused.screen}, time scale ${paused && paused.timeScale})`);
    const resumed = await backGesture();
    check(resumed && resumed.screen !== 'ExitGameScreen' && resumed.timeScale === 1 && resumed.state === 'Gameplay',
          `a second back closes the dialog and the race goes on (${resumed && resumed.screen}, time scale ${resumed && resumed.timeScale})`);

    // One finger steers: while it is dragged right the player's wanted heading turns right, while
    // it is dragged left it turns left, and the player ends up further left. Counted in the
    // game's frames, not in the test's milliseconds: a busy machine's page draws few frames a
    // second, and the game must see every step of the drag. (The position alone swings with the
    // pipe's walls, whatever the finger does.)
    const cdp = await context.newCDPSession(page);
    const finger = (type, x) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y: 600 }] });
    const afterFrames = async (n) => {
      const from = (await status(page)).shown;
      return waitFor(page, (s) => s.shown >= from + n, 10);
    };
    // The drag's last status and the heading furthest to its side on the way.
    const drag = async (from, to) => {
      const step = from < to ? 12 : -12;
      let last = null;
      let furthest = 0;
      for (let x = from + step; step > 0 ? x <= to : x >= to; x += step) {
        await finger('touchMove', x);
        last = (await afterFrames(1)) || last;
        if (last) furthest = step > 0 ? Math.max(furthest, last.playerHeading) : Math.min(furthest, last.playerHeading);
      }
      return { last, furthest };
    };
    await finger('touchStart', 180);
    const held = await status(page);
    const right = await drag(180, 300);
    const left = await drag(300, 60);
    await finger('touchEnd', 60);
    const at = (s) => (s ? s.playerX.toFixed(2) : 'no status');
    console.log(`steering: across the track ${at(held)}, dragged right ${at(right.last)} (heading up to ${right.furthest.toFixed(2)}), ` +
                `then left ${at(left.last)} (heading down to ${left.furthest.toFixed(2)})`);
    check(right.last && left.last && right.furthest > 0 && left.furthest < 0 && left.last.playerX < right.last.playerX,
          'a finger dragged sideways steers the player');
    const audio = await page.evaluate(() => window.Module.veloraAudioStates());
    console.log(`sound: ${audio.length} audio context(s), ${audio.join(', ')} (the one made at load: ${soundBefore} before the first touch)`);
    check(soundBefore === 'suspended' && audio.length > 0 && audio.every((state) => state === 'running'),
          'sound waits for the first touch, then every audio context of the page runs');

    // 2. The bot plays two levels from a fresh start (a phone of its own, as the race above
    //    may have got somewhere); its lines are the headless runner's.
    await context.close();
    ({ context, page, watch } = await openPhone(profiles));
    contexts.push(context);
    await countVibrations(page);
    const lines = watch.lines;
    await page.goto(`${origin}/?bot=1&levels=${LEVELS}`);
    let raceFrames = 0;
    let raceSeconds = 0;
    let last = null;
    let shot = false;
    const botDone = await waitFor(page, () => lines.some((l) => l.startsWith('summary:')), 90, async (s) => {
      if (last && last.state === 'Gameplay' && s.state === 'Gameplay' && raceSeconds < 10) {
        raceFrames += s.shown - last.shown;
        raceSeconds += s.clock - last.clock;
      }
      last = s;
      if (!shot && s.state === 'Gameplay' && s.level === 2 && raceSeconds > 6) {
        shot = true;
        await page.screenshot({ path: path.join(build, 'browser_race.png') });
      }
    });
    if (!check(botDone !== null, `the bot finished ${LEVELS} levels in the page`)) return;
    for (const line of lines) console.log(`page: ${line}`);
    const expected = headlessLines(LEVELS);
    const played = lines.filter((l) => l.startsWith('level='));
    check(JSON.stringify(played) === JSON.stringify(expected),
          `the page's per-level lines are the headless runner's (${expected.length} levels)`);
    const unwanted = await page.evaluate(() => window.vibrations.length);
    const picked = (await status(page)).pickupSounds;
    check(picked > 0 && unwanted === 0,
          `with vibration off (a fresh game's setting) the phone never vibrates (${unwanted} calls for ${picked} pick-ups)`);
    if (raceSeconds > 0) {
      console.log(`frame rate: ${(raceFrames / raceSeconds).toFixed(1)} frames a second over ${raceSeconds.toFixed(1)} s of racing, ` +
                  `canvas ${last.width}x${last.height} (1080x2340 device pixels), ${last.drawCalls} draw calls`);
    }

    // 3. A reload finds the progress kept.
    await page.waitForFunction(() => !window.Module.veloraSyncPending(), null, { timeout: 10000 });
    server.stalled.add('/config/remote.json');
    watch.log.length = 0;
    await page.goto(`${origin}/`);
    const reloaded = await waitFor(page, (s) => s.state === 'MainMenu', 60);
    check(reloaded !== null && reloaded.level === LEVELS + 1, `after a reload the game stands on level ${LEVELS + 1} (${reloaded && reloaded.level})`);
    const save = await page.evaluate(() => JSON.parse(FS.readFile('/data/SaveData.json', { encoding: 'utf8' })));
    check(save.levelPack && save.levelPack.overallLevel === LEVELS, 'the save in the browser holds the two levels won');
    check(watch.log.some((l) => l.includes('REMOTE CONFIG FROM') && l.includes('UNREACHABLE (timed out after')) &&
          watch.log.some((l) => l.includes('remote config: using the last good copy')),
          'with its server hanging the configuration times out and comes from the last good copy kept in the browser');
    server.stalled.clear();

    // The options (the main menu has them once the first level is won): the player's name typed
    // on the phone's keyboard, which comes up for the page's hidden input while the game's field
    // is edited. A phone's keyboard inserts text without key events (insertText); Backspace and
    // Return come as keys.
    const typingValue = () => page.evaluate(() => document.getElementById('typing').value);
    const typingFocused = () => page.evaluate(() => document.activeElement === document.getElementById('typing'));
    const waitUntil = async (what, seconds = 10) => {
      const end = Date.now() + seconds * 1000;
      while (Date.now() < end) {
        if (await what()) return true;
        await page.waitForTimeout(50);
      }
      return false;
    };
    check(await tapWidget(page, 'SettingsButton', async () => (await status(page)).screen === 'OptionsScreen'),
          "the main menu's gear opens the options");
    check(await tapWidget(page, 'NameField', typingFocused),
          "tapping the name field brings up the phone's keyboard (the page's text input has the focus)");
    check(await typingValue() === 'Player', `the keyboard edits the saved name ("${await typingValue()}")`);
    // The keyboard put away while the field is still edited (the input loses the focus): a tap on
    // the field brings it back.
    await page.evaluate(() => document.getElementById('typing').blur());
    check(await tapWidget(page, 'NameField', typingFocused), 'a tap on the field brings a keyboard put away back');
    await page.evaluate(() => document.getElementById('typing').select());
    await page.keyboard.insertText('Ana\u2603');  // replaces the selection; a snowman no name may hold
    check(await waitUntil(async () => (await typingValue()) === 'Ana'),
          `the keyboard's text is put right where the game dropped what a name may not hold ("${await typingValue()}")`);
    await page.keyboard.press('Backspace');
    await page.keyboard.insertText('nie 7');
    await waitUntil(async () => (await typingValue()) === 'Annie 7');
    // A phone's keyboard covers the lower 45 % of the page and the field must stay above it.
    // Headless Chromium shows no keyboard: the page's reading of the visual viewport is set as a
    // keyboard would leave it, and the viewport's resize event sent.
    await afterFramesOf(page, 3);  // the field shows what was typed
    const lifted = await page.evaluate(() => {
      const realBottom = Module.veloraVisibleBottom;
      Module.veloraVisibleBottom = () => innerHeight * 0.55;
      visualViewport.dispatchEvent(new Event('resize'));
      const canvas = Module.canvas;
      const field = JSON.parse(UTF8ToString(Module._velora_page_edited_field()));
      const toCss = canvas.clientHeight / canvas.height;
      const result = { shift: -canvas.getBoundingClientRect().top, fieldBottom: field.bottom * toCss, visible: innerHeight * 0.55 };
      Module.veloraRealVisibleBottom = realBottom;
      return result;
    });
    console.log(`keyboard: the field's bottom at ${lifted.fieldBottom.toFixed(0)} of 780 CSS pixels, the canvas moved up ${lifted.shift.toFixed(0)} ` +
                `so it is above a keyboard from ${lifted.visible.toFixed(0)}`);
    check(lifted.shift > 0 && lifted.fieldBottom - lifted.shift <= lifted.visible,
          "with the phone's keyboard up the field being edited moves above it");
    await afterFramesOf(page, 2);
    await page.screenshot({ path: path.join(build, 'browser_name_typed.png') });
    await page.evaluate(() => { Module.veloraVisibleBottom = Module.veloraRealVisibleBottom; });
    await page.keyboard.press('Enter');
    check(await waitUntil(async () => !(await typingFocused()) &&
                                     (await page.evaluate(() => Module.canvas.getBoundingClientRect().top)) === 0),
          'Return ends the edit, the keyboard goes and the canvas is back in place');
    const named = await waitUntil(async () => (await readDataFile(page, 'SaveData.json')).playerName === 'Annie 7');
    check(named, `the name typed is saved ("${(await readDataFile(page, 'SaveData.json')).playerName}")`);
    check(await tapWidget(page, 'VibrationButton', async () => (await readDataFile(page, 'Settings.json')).vibrationsEnabled === true),
          'the vibration switch is turned on and saved');
    check(await tapWidget(page, 'BackButton', async () => (await status(page)).screen !== 'OptionsScreen'),
          'Done closes the options');
    await page.waitForTimeout(300);  // the menu is back
    // The bot's level in the same browser: the name is still there (read back from IndexedDB),
    // and the phone vibrates at least once at every coin and key it picks up (a light 40 ms one).
    await page.waitForFunction(() => !window.Module.veloraSyncPending(), null, { timeout: 10000 });
    lines.length = 0;
    await page.goto(`${origin}/?bot=1&levels=1`);
    const vibratedLevel = await waitFor(page, () => lines.some((l) => l.startsWith('summary:')), 90);
    if (check(vibratedLevel !== null, 'the bot finished a level in the browser with vibration on')) {
      check((await readDataFile(page, 'SaveData.json')).playerName === 'Annie 7', 'after a reload the name typed is still there');
      const vibrations = await page.evaluate(() => window.vibrations);
      const game = await status(page);
      const light = vibrations.filter((ms) => ms === 40).length;
      console.log(`vibration: ${vibrations.length} navigator.vibrate calls (${light} of 40 ms), ` +
                  `${game.vibrationsAsked} asked for by the game, ${game.pickupSounds} pick-ups`);
      check(game.pickupSounds > 0 && light >= game.pickupSounds && vibrations.length === game.vibrationsAsked &&
            vibrations.every((ms) => [40, 80, 150].includes(ms)),
            'with the setting on, the page vibrates the phone at every pick-up (a light 40 ms one)');
    }

    // The same with the server down, in a fresh browser that has no copy: the built-in defaults.
    server.unavailable.add('/config/remote.json');
    const cold = await openPhone(profiles);
    contexts.push(cold.context);
    await cold.page.goto(`${origin}/`);
    const coldMenu = await waitFor(cold.page, (s) => s.state === 'MainMenu', 60);
    check(coldMenu !== null && cold.watch.log.some((l) => l.includes('UNREACHABLE (status 503)')) &&
          cold.watch.log.some((l) => l.includes('remote config: using the built-in defaults')),
          'with its server down and no copy kept the game starts on the built-in defaults');

    // 4. A browser without WebGL 2 is told so.
    const bare = await openPhone(profiles, ['--disable-webgl2']);
    contexts.push(bare.context);
    await bare.page.goto(`${origin}/`);
    const notice = await bare.page.locator('#notice').textContent();
    check(notice.includes('needs a browser with WebGL 2'), `without WebGL 2 the page says so ("${notice.slice(0, 60)}...")`);
  } finally {
    for (const c of contexts) await c.close().catch(() => {});
    server.close();
    for (const p of profiles) fs.rmSync(p, { recursive: true, force: true });
  }
}

await main().catch((error) => check(false, `the test ran through (${error.stack || error})`));
console.log(failures.length === 0 ? 'browser test: passed' : `browser test: ${failures.length} failed`);
process.exit(failures.length === 0 ? 0 : 1);

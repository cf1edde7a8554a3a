// The page's side of the game (prepended to velora.js): the data folder kept in IndexedDB,
// sound unlocked by the first touch, the browser's back as the game's back key, and messages.
(function () {
  var DATA_FOLDER = '/data';
  var notice = document.getElementById('notice');

  function show(text, isError) {
    if (!notice) return;
    notice.textContent = text;
    notice.className = isError ? 'error' : '';
  }

  Module['print'] = function (text) { console.log(text); };
  Module['printErr'] = function (text) {
    console.warn(text);
    // The game says why it cannot start (no GL ES 3 context, bad options) on stderr.
    if (text.indexOf('velora: ') === 0 && !Module['veloraRunning']) show(text, true);
  };
  Module['onAbort'] = function (what) { show('Velora stopped: ' + what + '. Reload the page to start again.', true); };
  Module['setStatus'] = function (text) { if (text) show(text); };

  // Saves live in MEMFS while the game runs and are copied to IndexedDB after each change. The
  // copy of the last good files is read back before the game starts.
  var syncing = false;
  var again = false;
  function sync() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.warn('velora: saving to the browser failed: ' + error);
      if (again) { again = false; sync(); }
    });
  }
  Module['veloraSyncData'] = sync;
  Module['veloraSyncPending'] = function () { return syncing || again; };

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir(DATA_FOLDER);
    FS.mount(IDBFS, {}, DATA_FOLDER);
    addRunDependency('velora-data-folder');
    FS.syncfs(true, function (error) {
      if (error) console.warn('velora: the saved game could not be read from the browser: ' + error);
      removeRunDependency('velora-data-folder');
    });
  });
  Module['onRuntimeInitialized'] = function () {
    // Downloaded, compiled and the saves read back: what the page costs before the game's code.
    console.log('velora: the program starts ' + Math.round(performance.now()) + ' ms after navigation');
    Module['veloraRunning'] = true;
    if (notice) notice.className = 'hidden';
  };

  // Browsers start sound only after a touch, a click or a key: every audio context made so far
  // (emscripten's OpenAL and SDL make their own) resumes at the first one.
  var contexts = [];
  var touched = false;
  ['AudioContext', 'webkitAudioContext'].forEach(function (name) {
    var Original = window[name];
    if (!Original) return;
    var Tracked = function (options) {
      var context = new Original(options);
      contexts.push(context);
      if (touched) context.resume();  // made after the first touch: the page may start it
      return context;
    };
    Tracked.prototype = Original.prototype;
    window[name] = Tracked;
  });
  Module['veloraAudioStates'] = function () { return contexts.map(function (c) { return c.state; }); };
  function unlock() {
    touched = true;
    contexts.forEach(function (context) { if (context.state !== 'running') context.resume(); });
  }
  ['touchstart', 'touchend', 'pointerdown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, unlock, {capture: true, passive: true});
  });

  // The drawing buffer's pixel ratio steps down (to 1 at the least) while the game shows fewer
  // than 30 frames a second on its menu or in a race: a phone's full resolution is more than
  // many can fill. The step goes at once to the ratio the measured rate says would reach 30
  // (a frame's cost taken to grow with its pixels, rounded down to a half), so a slow phone is
  // not left a window of seconds at each half step. A second with a stall in it (a level being
  // built, content read) is no measure of the drawing and is passed over. Never back up, so the
  // picture does not flicker between sizes. A ratio given in the address (?maxPixelRatio=N) is
  // kept as it is.
  var LEAST_RATIO = 1;
  var WANTED_FPS = 30;
  var WINDOW_SECONDS = 1;
  var STALL_MS = 250;
  if (!new URLSearchParams(location.search).get('maxPixelRatio')) {
    var sample = null;
    setInterval(function () {
      if (!Module['veloraRunning'] || !Module['_velora_page_status']) return;
      var state = JSON.parse(UTF8ToString(Module['_velora_page_status']())).state;
      var now = {shown: Module['veloraFramesShown'] || 0, clock: performance.now() / 1000};
      var playing = state === 'MainMenu' || state === 'Gameplay';
      var stalled = (Module['veloraLongestFrame'] || 0) > STALL_MS;
      Module['veloraLongestFrame'] = 0;
      if (playing && sample && !stalled) {
        var fps = (now.shown - sample.shown) / (now.clock - sample.clock);
        var ratio = Math.min(devicePixelRatio || 1, Module['veloraMaxPixelRatio'] || 1);
        if (fps < WANTED_FPS && ratio > LEAST_RATIO) {
          var reaching = Math.floor(ratio * Math.sqrt(fps / WANTED_FPS) * 2) / 2;
          Module['veloraMaxPixelRatio'] = Math.max(LEAST_RATIO, Math.min(ratio - 0.5, reaching));
          console.log('velora: ' + fps.toFixed(1) + ' frames a second; drawing at pixel ratio ' +
                      Module['veloraMaxPixelRatio'] + ' from now on');
          window.dispatchEvent(new Event('resize'));  // SDL resizes the drawing buffer
        }
      }
      sample = playing ? now : null;
    }, WINDOW_SECONDS * 1000);
  }

  // A phone shows its keyboard only for a text field of the page: a hidden input stands for the
  // game's field being edited, with its text. Each change to it goes to the game as typed text
  // (what it lost as '\b' per character, then what it gained), so whatever the keyboard does
  // to its copy (keys, suggestions, corrections, pasting) is done to the field; Return is '\n'.
  var typing = document.getElementById('typing');
  Module['veloraTyped'] = '';
  if (typing) {
    var given = '';  // the input's text as the game last had it
    var editing = false;
    var focusTyping = function () {
      if (document.activeElement === typing) return;
      typing.focus({preventScroll: true});
      typing.setSelectionRange(typing.value.length, typing.value.length);
    };
    // Called by the game after a frame in which its field began or ended an edit, or took the
    // typing differently (it drops characters a name may not hold).
    Module['veloraTextInput'] = function (wanted, text) {
      editing = wanted;
      if (!wanted) {
        typing.blur();
        typing.value = given = '';
        keepFieldInView();
        return;
      }
      // Put right only once the game has all that was typed, so a word being composed on the
      // keyboard is not cut off.
      if (!Module['veloraTyped'] && typing.value !== text) typing.value = given = text;
      focusTyping();
      keepFieldInView();
    };
    // A phone's keyboard covers the lower part of the page without resizing it (the visual
    // viewport shrinks): while a field is edited the canvas moves up just enough to keep the
    // field above the keyboard, and back down when the edit ends. Touches follow the canvas.
    var viewport = window.visualViewport;
    Module['veloraVisibleBottom'] = function () { return viewport ? viewport.offsetTop + viewport.height : innerHeight; };
    var MARGIN = 12;  // CSS pixels between the field and the keyboard
    var keepFieldInView = function () {
      var canvas = Module['canvas'];
      var shift = 0;
      if (editing && Module['_velora_page_edited_field'] && canvas.width > 0) {
        var field = JSON.parse(UTF8ToString(Module['_velora_page_edited_field']()));
        var toCss = canvas.clientHeight / canvas.height;
        if (field) shift = Math.max(0, Math.min(field.top * toCss, field.bottom * toCss + MARGIN - Module['veloraVisibleBottom']()));
      }
      canvas.style.transform = shift > 0 ? 'translateY(' + (-shift) + 'px)' : '';
    };
    if (viewport) viewport.addEventListener('resize', keepFieldInView);
    typing.addEventListener('input', function () {
      var before = Array.from(given);
      var after = Array.from(typing.value);
      var same = 0;
      while (same < before.length && same < after.length && before[same] === after[same]) same++;
      Module['veloraTyped'] += '\b'.repeat(before.length - same) + after.slice(same).join('');
      given = typing.value;
    });
    // Its keys are the field's alone: SDL listens on the window and would type them a second
    // time. Escape still goes through, as the game's back key.
    ['keydown', 'keypress', 'keyup'].forEach(function (type) {
      typing.addEventListener(type, function (event) {
        if (event.key === 'Escape') return;
        event.stopPropagation();
        if (type === 'keydown' && event.key === 'Enter') {
          event.preventDefault();
          Module['veloraTyped'] += '\n';
        }
      });
    });
    // A click on the canvas would take the focus, and the keyboard with it, while the game still
    // edits. A touch on the field while no keyboard is up (put away by the player, or never shown:
    // some browsers show it only for a focus given inside a touch's own handler) gives the focus
    // again, here, inside the touch's handler.
    Module['canvas'].addEventListener('mousedown', function (event) { if (editing) event.preventDefault(); });
    var KEYBOARD_SHARE = 0.85;  // a visible part of the page under this share of it: a keyboard is up
    window.addEventListener('touchend', function (event) {
      if (!editing || !event.changedTouches.length) return;
      if (document.activeElement === typing && Module['veloraVisibleBottom']() < innerHeight * KEYBOARD_SHARE) return;
      var canvas = Module['canvas'];
      var field = JSON.parse(UTF8ToString(Module['_velora_page_edited_field']()));
      if (!field || !(canvas.width > 0)) return;
      var box = canvas.getBoundingClientRect();
      var toCss = canvas.clientHeight / canvas.height;
      var touch = event.changedTouches[0];
      var x = touch.clientX - box.left;
      var y = touch.clientY - box.top;
      if (x < field.left * toCss || x > field.right * toCss || y < field.top * toCss || y > field.bottom * toCss) return;
      typing.blur();
      focusTyping();
    }, {capture: true, passive: true});
  }

  // For the browser test: the drawing-buffer pixel at the centre of the front screen's widget of
  // that name, or null.
  Module['veloraFind'] = function (name) {
    var size = lengthBytesUTF8(name) + 1;
    var text = _malloc(size);
    stringToUTF8(name, text, size);
    var found = JSON.parse(UTF8ToString(Module['_velora_page_find'](text)));
    _free(text);
    return found;
  };

  // The back gesture or button leaves the page's own history entry: the game gets its back
  // key instead and the entry is put back.
  // The entry is pushed at the player's first touch or key: the browser skips an entry a page
  // pushed without one when going back, and back would leave the game instead (a reload of
  // the page, whose status then has no presses at all).
  Module['veloraBackPresses'] = 0;
  if (window.history && history.pushState) {
    history.replaceState({velora: 'base'}, '');
    var pushed = false;
    var pushGameEntry = function () {
      if (pushed) return;
      pushed = true;
      history.pushState({velora: 'game'}, '');
    };
    ['pointerdown', 'touchstart', 'keydown'].forEach(function (type) {
      window.addEventListener(type, pushGameEntry, {capture: true, passive: true});
    });
    window.addEventListener('popstate', function (event) {
      if (!event.state || event.state.velora !== 'base') return;
      Module['veloraBackPresses']++;
      history.pushState({velora: 'game'}, '');
    });
  }
})();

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
    Module['veloraRunning'] = true;
    if (notice) notice.className = 'hidden';
  };

  // Browsers start sound only after a touch, a click or a key: every audio context made so far
  // (emscripten's OpenAL and SDL make their own) resumes at the first one.
  var contexts = [];
  ['AudioContext', 'webkitAudioContext'].forEach(function (name) {
    var Original = window[name];
    if (!Original) return;
    var Tracked = function (options) {
      var context = new Original(options);
      contexts.push(context);
      return context;
    };
    Tracked.prototype = Original.prototype;
    window[name] = Tracked;
  });
  function unlock() {
    contexts.forEach(function (context) { if (context.state !== 'running') context.resume(); });
  }
  ['touchstart', 'touchend', 'pointerdown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, unlock, {capture: true, passive: true});
  });

  // The back gesture or button leaves the page's own history entry: the game gets its back
  // key instead and the entry is put back.
  Module['veloraBackPresses'] = 0;
  if (window.history && history.pushState) {
    history.replaceState({velora: 'base'}, '');
    history.pushState({velora: 'game'}, '');
    window.addEventListener('popstate', function () {
      Module['veloraBackPresses']++;
      history.pushState({velora: 'game'}, '');
    });
  }
})();

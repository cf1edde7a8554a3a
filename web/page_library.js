// Functions of emscripten's libraries the page replaces.
mergeInto(LibraryManager.library, {
  // The canvas's pixels per CSS pixel, capped by the page (Module.veloraMaxPixelRatio): SDL
  // sizes its drawing buffer, and maps touches, by this ratio.
  emscripten_get_device_pixel_ratio: function() {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    var cap = Module['veloraMaxPixelRatio'];
    return cap > 0 ? Math.min(ratio, cap) : ratio;
  },
});

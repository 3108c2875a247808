// The page's side of the calls the game makes (platform/web/web_run.cpp); linked with
// --js-library. The state they share with the page lives in web_pre.js (Module.vornisk).
mergeInto(LibraryManager.library, {
  vornisk_js_touch_device: function () {
    const coarse = typeof matchMedia === 'function' && matchMedia('(pointer: coarse)').matches;
    return navigator.maxTouchPoints > 0 && coarse ? 1 : 0;
  },
  vornisk_js_storage_changed: function () {
    Module.vornisk.requestSync();
  },
  vornisk_js_started: function () {
    Module.vornisk.started = true;
  },
  vornisk_js_ready: function () {
    Module.vornisk.ready();
  },
  vornisk_js_back_stays: function (stays) {
    Module.vornisk.backStays(stays !== 0);
  },
  vornisk_js_ended: function () {
    Module.vornisk.ended();
  },
});

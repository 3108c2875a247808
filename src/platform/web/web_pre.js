// The web runtime's page side, run before the game (--pre-js): the game's options from the
// query string, the data directory on the browser's storage (IDBFS at /vornisk), its syncs,
// the page's hidden and back events, and what the page offers on window (vorniskDump,
// vorniskFrames, vorniskReady, vorniskSynced).
(function () {
  const dataDir = '/vornisk';

  // ?seed=7&profile=android&log=1 becomes --seed 7 --profile android --log. Only these
  // options are taken; the game's own parser checks their values as on the desktop.
  const args = ['--data-dir', dataDir];
  const query = new URLSearchParams(location.search);
  for (const name of ['seed', 'profile']) {
    if (query.has(name)) {
      args.push('--' + name, query.get(name));
    }
  }
  if (query.has('log') && !['0', 'false', 'no'].includes(query.get('log'))) {
    args.push('--log');
  }
  Module.arguments = args;

  // The game's own messages on its error stream ("vornisk: ..."): the page shows them when the
  // game cannot start (a bad option in the address, say), without the usage that follows.
  const errorLines = [];
  const pagePrintErr = Module.printErr;
  Module.printErr = function (text) {
    if (text.startsWith('vornisk: ') && errorLines.length < 5) {
      errorLines.push(text.slice('vornisk: '.length));
    }
    if (pagePrintErr) {
      pagePrintErr(text);
    }
  };

  // Syncs run one at a time; one asked for while another runs starts when that ends, so that
  // every write reaches the storage. `wanted` counts the syncs asked for, `done` those ended.
  let wanted = 0;
  let done = 0;
  let running = false;
  let waiters = [];

  // A page being closed runs no more callbacks, so a sync to IndexedDB started then never ends.
  // What the game just saved is kept in localStorage too, which is written at once, and put
  // back into the files at the next start; the first sync that ends after it was made drops
  // it. Only the game's own files are kept: the saved game, the settings and the statistics.
  const unloadCopyKey = 'vornisk-unsynced-files';
  const keptFiles = ['game.json', 'save.json', 'stats.json'];
  let unloadCopyUntil = 0;
  function bytesToText(bytes) {
    let text = '';
    for (let at = 0; at < bytes.length; at += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
    }
    return text;
  }
  function dropUnloadCopy() {
    unloadCopyUntil = 0;
    try {
      localStorage.removeItem(unloadCopyKey);
    } catch (error) {
      // No localStorage here: nothing was kept either.
    }
  }
  function keepUnloadCopy() {
    const files = {};
    for (const name of keptFiles) {
      const path = dataDir + '/' + name;
      if (FS.analyzePath(path).exists) {
        files[name] = bytesToText(FS.readFile(path));
      }
    }
    try {
      localStorage.setItem(unloadCopyKey, JSON.stringify({ files: files }));
    } catch (error) {
      // Too large for localStorage, or none: the IndexedDB sync is all there is.
      console.warn('vornisk: the files could not be kept for a closing page:', error);
      dropUnloadCopy();
      return;
    }
    Module.vornisk.requestSync();
    unloadCopyUntil = wanted;
  }
  function restoreUnloadCopy() {
    let copy = null;
    try {
      const text = localStorage.getItem(unloadCopyKey);
      copy = text === null ? null : JSON.parse(text);
    } catch (error) {
      console.warn('vornisk: the files kept by a closing page could not be read:', error);
    }
    if (copy === null || typeof copy !== 'object' || typeof copy.files !== 'object') {
      return;
    }
    for (const name of keptFiles) {
      const path = dataDir + '/' + name;
      const text = copy.files[name];
      if (typeof text === 'string') {
        FS.writeFile(path, Uint8Array.from(text, function (c) { return c.charCodeAt(0); }));
      } else if (FS.analyzePath(path).exists) {
        // Removed before the page closed (a game that ended): it stays removed.
        FS.unlink(path);
      }
    }
    Module.vornisk.requestSync();
    unloadCopyUntil = wanted;
  }
  function settle() {
    const still = [];
    for (const waiter of waiters) {
      if (done >= waiter.after) {
        waiter.resolve();
      } else {
        still.push(waiter);
      }
    }
    waiters = still;
  }
  function pump() {
    if (running || done >= wanted) {
      return;
    }
    running = true;
    const target = wanted;
    FS.syncfs(false, function (error) {
      running = false;
      if (error) {
        console.error('vornisk: could not save to the browser\'s storage:', error);
      } else if (unloadCopyUntil !== 0 && target >= unloadCopyUntil) {
        // The storage now holds all that the copy held, or newer.
        dropUnloadCopy();
      }
      done = target;
      settle();
      pump();
    });
  }

  let backStays = false;
  let entryPushed = false;
  let dropNextPop = false;
  let readyShown = false;
  Module.vornisk = {
    requestSync: function () {
      wanted += 1;
      pump();
    },
    ready: function () {
      if (!readyShown) {
        readyShown = true;
        window.vorniskReady = true;
        document.documentElement.classList.add('vornisk-running');
      }
    },
    // A history entry is held while the back button stays on the page; it is given back
    // (without acting) once the game leaves that screen another way.
    backStays: function (stays) {
      backStays = stays;
      if (stays && !entryPushed) {
        history.pushState({ vornisk: true }, '');
        entryPushed = true;
      } else if (!stays && entryPushed) {
        entryPushed = false;
        dropNextPop = true;
        history.back();
      }
    },
    started: false,
    ended: function () {
      document.documentElement.classList.add('vornisk-ended');
      if (typeof Module.onVorniskEnded === 'function') {
        Module.onVorniskEnded();
      }
    },
  };
  window.vorniskReady = false;
  window.vorniskSynced = function () {
    // Also what a test wrote through Module.FS reaches the storage.
    Module.vornisk.requestSync();
    const after = wanted;
    return new Promise(function (resolve) {
      waiters.push({ after: after, resolve: resolve });
      settle();
    });
  };
  window.vorniskDump = function () {
    return UTF8ToString(Module._vornisk_web_dump());
  };
  window.vorniskFrames = function () {
    return JSON.parse(UTF8ToString(Module._vornisk_web_frames()));
  };

  window.addEventListener('popstate', function () {
    if (dropNextPop) {
      dropNextPop = false;
      return;
    }
    if (entryPushed) {
      entryPushed = false;
      if (backStays) {
        Module._vornisk_web_back();
        // The screen back led to may let back stay on the page too (a game's settings, say):
        // the next back takes this entry. Where it does not, the game says so next frame and
        // the entry is given back.
        history.pushState({ vornisk: true }, '');
        entryPushed = true;
      }
    }
  });
  // A hidden page gets no frames and may be closed without another: the game saves now.
  function hidden() {
    if (window.vorniskReady) {
      Module._vornisk_web_page_hidden();
      keepUnloadCopy();
    }
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') {
      hidden();
    }
  });
  window.addEventListener('pagehide', hidden);

  // One page of this site at a time has the data directory, as one instance has it on a
  // desktop: another tab's saves would overwrite this one's. A second tab waits for it and
  // starts when the first one closes.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    if (!navigator.locks) {
      return;
    }
    addRunDependency('vornisk-lock');
    const note = setTimeout(function () {
      if (typeof Module.onVorniskWaiting === 'function') {
        Module.onVorniskWaiting(true);
      }
    }, 1500);
    navigator.locks.request('vornisk-data', function () {
      clearTimeout(note);
      if (typeof Module.onVorniskWaiting === 'function') {
        Module.onVorniskWaiting(false);
      }
      removeRunDependency('vornisk-lock');
      // Held until the page goes.
      return new Promise(function () {});
    });
  });

  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    if (!Module.vornisk.started && typeof Module.onVorniskFailed === 'function') {
      Module.onVorniskFailed(errorLines.join('\n'));
    }
  });

  // The data directory is read from the storage before the game starts.
  Module.preRun.push(function () {
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    addRunDependency('vornisk-storage');
    FS.syncfs(true, function (error) {
      if (error) {
        console.error('vornisk: the browser\'s storage could not be read; this visit keeps nothing:', error);
      }
      restoreUnloadCopy();
      removeRunDependency('vornisk-storage');
    });
  });
})();

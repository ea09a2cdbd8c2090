// Runs inside twinblade.js before the program starts (linked with --pre-js).
//
// - The page's query string is the command line: "?scene=2&seed=5&autoplay"
//   runs as "--scene 2 --seed 5 --autoplay".
// - The saved progress lives in /data, an IndexedDB-backed folder: it is read
//   back before main() runs, and Module.tbSyncData() (called by the engine
//   after each store write-out) copies it back to IndexedDB.
// - The engine's log goes to the console, its errors as console errors.

(function () {
  var args = [];
  if (typeof location !== 'undefined') {
    new URLSearchParams(location.search).forEach(function (value, key) {
      args.push('--' + key);
      if (value !== '') args.push(value);
    });
  }
  if (!Module['arguments']) Module['arguments'] = args;

  var toConsole = function (text) {
    if (/^\[error\]|^twinblade: /.test(text)) console.error(text);
    else console.log(text);
  };
  if (!Module['print']) Module['print'] = function (text) { console.log(text); };
  if (!Module['printErr']) Module['printErr'] = toConsole;

  // Module.tbSyncPending: a copy to IndexedDB is running or due.
  var syncing = false, again = false;
  Module['tbSyncPending'] = false;
  Module['tbSyncData'] = function () {
    Module['tbSyncPending'] = true;
    if (syncing) {
      again = true;  // one more pass once this one is done
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      Module['tbSyncPending'] = again;
      if (err) console.error('twinblade: saving to IndexedDB failed: ' + err);
      Module['tbSyncs'] = (Module['tbSyncs'] || 0) + 1;
      if (again) {
        again = false;
        Module['tbSyncData']();
      }
    });
  };

  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('tb-data');
    FS.syncfs(true, function (err) {
      if (err) console.error('twinblade: reading saved progress from IndexedDB failed: ' + err);
      removeRunDependency('tb-data');
    });
  });
})();

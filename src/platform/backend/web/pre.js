// The page's side of the browser build: the persistent folder in IndexedDB, the run's arguments and
// environment, and the sound unlocked by the player's first touch.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // Preferences and the generated sound live under /persist, an IndexedDB-backed folder read back before
  // main() starts, so the game finds what an earlier visit saved.
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  ENV.XDG_DATA_HOME = '/persist/data';
  ENV.XDG_CACHE_HOME = '/persist/cache';
  var extra = Module.firestepEnv || {};
  for (var k in extra) ENV[k] = extra[k];
  var files = Module.firestepFiles || {};
  for (var path in files) {
    FS.mkdirTree(PATH.dirname(path));
    FS.writeFile(path, files[path]);
  }
  addRunDependency('firestep-storage');
  FS.syncfs(true, function (err) {
    if (err) err_('firestep: the saved data could not be read from IndexedDB: ' + err);
    removeRunDependency('firestep-storage');
  });

  // A write anywhere under /persist marks it dirty (the file system's own calls are wrapped to see it); the
  // game copies the folder out after the frame.
  var dirty = false, syncing = false;
  var mark = function (path) { if (typeof path === 'string' && path.indexOf('/persist/') === 0) dirty = true; };
  var wrap = function (name, pathOf) {
    var original = FS[name];
    FS[name] = function () {
      mark(pathOf.apply(null, arguments));
      return original.apply(this, arguments);
    };
  };
  var streamPath = function (stream) { return stream && stream.path; };
  var firstPath = function (p) { return typeof p === 'string' ? p : streamPath(p); };
  wrap('write', streamPath);
  wrap('truncate', firstPath);
  wrap('ftruncate', function (fd) { var s = FS.getStream(fd); return s && s.path; });
  wrap('unlink', firstPath);
  wrap('rmdir', firstPath);
  wrap('mkdir', firstPath);
  wrap('rename', function (from, to) { mark(from); return to; });
  Module.firestepStorageIdle = function () { return !dirty && !syncing; };
  Module.firestepSyncStorage = function () {
    if (!dirty || syncing) return;
    dirty = false;
    syncing = true;
    FS.syncfs(false, function (e) {
      syncing = false;
      if (e) err_('firestep: the saved data could not be written to IndexedDB: ' + e);
    });
  };
  function err_(text) { (Module.printErr || console.error)(text); }

  // Browsers start sound only after a gesture of the player: the first touch, click or key resumes it.
  var unlock = function () {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
    if (ctx && ctx.state !== 'suspended') {
      ['pointerdown', 'touchend', 'keydown'].forEach(function (e) { window.removeEventListener(e, unlock, true); });
    }
  };
  ['pointerdown', 'touchend', 'keydown'].forEach(function (e) { window.addEventListener(e, unlock, true); });
});

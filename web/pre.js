// Runs before the game's main(): one game per browser profile, and the data folder /data (the log
// and the analytics outboxes; the preferences live in localStorage) on the browser's persistent
// storage (IndexedDB through emscripten's IDBFS), read in before the game starts, and written
// back as soon as the game has changed a file in it.
Module['preRun'] = Module['preRun'] || [];

// One game at a time per browser profile, as the desktop runs one per data folder: two tabs
// would each write their own progress over the other's. The lock is held for as long as the page
// lives; a second tab says so and starts by itself once the first one is closed.
Module['preRun'].push(function() {
  if (typeof navigator === 'undefined' || !navigator.locks) return;  // no Web Locks: no guard
  const name = 'sudsville-game';
  const hold = function(lock) {
    if (!lock) return null;
    Module['sudsvilleNotice'] && Module['sudsvilleNotice'](null);
    removeRunDependency('sudsville-lock');
    return new Promise(function() {});  // held until the page goes
  };
  addRunDependency('sudsville-lock');
  navigator.locks.request(name, { ifAvailable: true }, function(lock) {
    if (lock) return hold(lock);
    Module['sudsvilleOtherTab'] = true;
    // The page's text in the player's language (index.html, from the game's table).
    if (Module['sudsvilleNotice'] && Module['sudsvilleText']) {
      Module['sudsvilleNotice'](Module['sudsvilleText']('PageOtherTab'));
    }
    navigator.locks.request(name, hold);
    return null;
  });
});

Module['preRun'].push(function() {
  const folder = '/data';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('sudsville-data');
  FS.syncfs(true, function(error) {
    if (error) console.warn('sudsville: the saved progress could not be read: ' + error);
    removeRunDependency('sudsville-data');
  });

  // One write to IndexedDB at a time; a change during one makes one more afterwards.
  let writing = false;
  let again = false;
  const persist = function() {
    if (writing) { again = true; return; }
    writing = true;
    Module['sudsvillePersisting'] = true;
    FS.syncfs(false, function(error) {
      writing = false;
      if (error) console.warn('sudsville: the progress could not be stored: ' + error);
      if (again) { again = false; persist(); return; }
      Module['sudsvillePersisting'] = false;
      if (Module['onPersisted']) Module['onPersisted'](error || null);
    });
  };
  // The store's write (temporary file, sync, rename, backup) runs to its end before the
  // browser gets control back: the copy to IndexedDB starts right after it.
  let queued = false;
  const soon = function() {
    if (queued) return;
    queued = true;
    Module['sudsvillePersisting'] = true;
    setTimeout(function() { queued = false; persist(); }, 0);
  };
  Module['sudsvillePersist'] = persist;
  const inData = function(path) {
    return typeof path === 'string' && (path === folder || path.indexOf(folder + '/') === 0);
  };
  // The store writes a temporary file, syncs it and renames it over the record: each rename or
  // removal in /data is a finished change to keep.
  const rename = FS.rename;
  FS.rename = function(from, to) {
    const result = rename.apply(FS, arguments);
    if (inData(to) || inData(from)) soon();
    return result;
  };
  const unlink = FS.unlink;
  FS.unlink = function(path) {
    const result = unlink.apply(FS, arguments);
    if (inData(path)) soon();
    return result;
  };
  const close = FS.close;
  FS.close = function(stream) {
    const path = stream && stream.path;
    const written = stream && (stream.flags & 3) !== 0;  // opened for writing
    const result = close.apply(FS, arguments);
    if (written && inData(path)) soon();
    return result;
  };
  const store = function() { persist(); };
  window.addEventListener('pagehide', store);
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden') store();
  });
});

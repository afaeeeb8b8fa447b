// The page side of engine/web/WebPlatform.cpp (linked with --js-library): the persistent folder in
// the browser's storage, the audio context and the status object window.jellomix.
mergeInto(LibraryManager.library, {
  JellomixWebMountPersistentFolder__deps: ['$FS', '$IDBFS'],
  JellomixWebMountPersistentFolder: function(folderPointer) {
    var folder = UTF8ToString(folderPointer);
    var ready = function(failed) { Module['_JellomixPersistentFolderReady'](failed ? 1 : 0); };
    try {
      FS.mkdirTree(folder);
      FS.mount(IDBFS, {}, folder);
    } catch (error) {
      console.error('[ERROR] Web storage: cannot mount ' + folder + ': ' + error);
      setTimeout(function() { ready(true); }, 0);
      return;
    }
    Module.jellomixPersistentFolder = folder;
    // true: from the browser's storage into the folder.
    FS.syncfs(true, function(error) {
      if (error) console.error('[ERROR] Web storage: cannot read ' + folder + ': ' + error);
      ready(!!error);
    });
  },

  JellomixWebFlushPersistentFolder__deps: ['$FS'],
  JellomixWebFlushPersistentFolder: function() {
    if (!Module.jellomixPersistentFolder) return;
    // One copy at a time: a request during a copy asks for one more copy after it.
    if (Module.jellomixSyncing) {
      Module.jellomixSyncAgain = true;
      return;
    }
    var sync = function() {
      Module.jellomixSyncing = true;
      Module.jellomixSyncAgain = false;
      FS.syncfs(false, function(error) {
        Module.jellomixSyncing = false;
        if (error) console.error('[ERROR] Web storage: cannot write the saved data: ' + error);
        else (window.jellomix = window.jellomix || {}).savedAt = performance.now();
        if (Module.jellomixSyncAgain) sync();
      });
    };
    sync();
  },

  // SDL's audio start-up calls autoResumeAudioContext and dynCall from its own page code.
  JellomixWebManageAudioContext__deps: ['$autoResumeAudioContext', '$dynCall'],
  JellomixWebManageAudioContext: function() {
    var context = function() { return Module['SDL2'] && Module['SDL2'].audioContext; };
    var resume = function() {
      var audio = context();
      if (audio && audio.state === 'suspended' && document.visibilityState === 'visible') audio.resume();
    };
    ['pointerdown', 'touchend', 'mousedown', 'keydown'].forEach(function(name) {
      document.addEventListener(name, resume, {capture: true, passive: true});
    });
    document.addEventListener('visibilitychange', function() {
      var audio = context();
      if (!audio) return;
      if (document.visibilityState === 'hidden') audio.suspend();
      else if (!navigator.userActivation || navigator.userActivation.hasBeenActive) audio.resume();
    });
  },

  // Copies the parameter's value (UTF-8, cut to fit) into the buffer; returns its full length in
  // bytes, or -1 when the address has no such parameter.
  JellomixWebPageParameter: function(namePointer, buffer, size) {
    var value = new URLSearchParams(window.location.search).get(UTF8ToString(namePointer));
    if (value === null) return -1;
    stringToUTF8(value, buffer, size);
    return lengthBytesUTF8(value);
  },

  JellomixWebSetStatusNumber: function(keyPointer, value) {
    (window.jellomix = window.jellomix || {})[UTF8ToString(keyPointer)] = value;
  },

  JellomixWebSetStatusText: function(keyPointer, textPointer) {
    (window.jellomix = window.jellomix || {})[UTF8ToString(keyPointer)] = UTF8ToString(textPointer);
  },
});

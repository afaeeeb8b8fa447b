// The page side of engine/web/WebPlatform.cpp (linked with --js-library): the persistent folder in
// the browser's storage, the audio context, the status object window.jellomix and the record of
// frame times behind window.jellomix.frameStats.
mergeInto(LibraryManager.library, {
  // 1: on its way (asked for now if it was not), 2: arrived, 3: failed (logged; asked for again
  // at the next call ten seconds after the failure). The page fetches the package's data and its
  // unpacking script itself, so a failed or cut-short download is seen (the script's own request
  // would throw from an event handler and leave the package waiting for ever); the script then
  // unpacks the data into the page's files, holding a run dependency until the last is in place.
  JellomixWebPackageState: function(namePointer) {
    var name = UTF8ToString(namePointer);
    var packages = Module.jellomixPackages = Module.jellomixPackages || {};
    var entry = packages[name];
    if (entry && entry.state === 'failed' && performance.now() - entry.failedAt > 10000) entry = null;
    if (!entry) {
      entry = packages[name] = { state: 'loading', askedAt: performance.now() };
      if (!Module.jellomixPackageWatch) {
        Module.jellomixPackageWatch = true;
        var release = Module['removeRunDependency'];
        Module['removeRunDependency'] = function(id) {
          release(id);
          var match = /^datafile_(.*)\.data$/.exec(String(id));
          if (match && packages[match[1]] && packages[match[1]].state === 'unpacking') {
            packages[match[1]].state = 'arrived';
            packages[match[1]].arrivedAt = performance.now();
          }
        };
        // The unpacking script asks for its data here before fetching it itself.
        var preloaded = Module['getPreloadedPackage'];
        Module['getPreloadedPackage'] = function(remoteName, size) {
          var match = /^(.*)\.data$/.exec(String(remoteName));
          var waiting = match && packages[match[1]];
          if (waiting && waiting.data) {
            var data = waiting.data;
            waiting.data = null;
            return data;
          }
          return preloaded ? preloaded(remoteName, size) : null;
        };
      }
      var fail = function(why) {
        console.error('[ERROR] Web: the package ' + name + '.data cannot be fetched (' + why + '); asking again in ten seconds');
        entry.state = 'failed';
        entry.failedAt = performance.now();
        entry.data = null;
      };
      var fetchOk = function(file, as) {
        return fetch(file).then(function(response) {
          if (!response.ok) throw new Error(file + ': HTTP ' + response.status);
          return as === 'text' ? response.text() : response.arrayBuffer();
        });
      };
      Promise.all([fetchOk(name + '.js', 'text'), fetchOk(name + '.data', 'bytes')]).then(function(parts) {
        var size = /"remote_package_size":\s*(\d+)/.exec(parts[0]);
        if (!size) throw new Error(name + '.js names no package size');
        if (Number(size[1]) !== parts[1].byteLength) {
          throw new Error(name + '.data holds ' + parts[1].byteLength + ' bytes of ' + size[1]);
        }
        entry.data = parts[1];
        entry.state = 'unpacking';
        var script = document.createElement('script');
        script.text = parts[0];
        document.body.appendChild(script);
      }).catch(function(error) { fail(String(error && error.message || error)); });
    }
    var status = window.jellomix = window.jellomix || {};
    status.packages = status.packages || {};
    status.packages[name] = entry.state;
    return entry.state === 'arrived' ? 2 : entry.state === 'failed' ? 3 : 1;
  },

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

  // The page's offline cache (web/offline.js, window.jellomixOffline) says when a newer build waits.
  JellomixWebWatchForNewVersion: function() {
    var offline = window.jellomixOffline;
    if (!offline) return;
    offline.onNewVersion = function() { Module['_JellomixNewVersionReady'](); };
    if (offline.newVersionWaiting) offline.onNewVersion();
  },

  JellomixWebStartNewVersion: function() {
    if (window.jellomixOffline) window.jellomixOffline.startNewVersion();
  },

  JellomixWebSetStatusNumber: function(keyPointer, value) {
    (window.jellomix = window.jellomix || {})[UTF8ToString(keyPointer)] = value;
  },

  JellomixWebSetStatusText: function(keyPointer, textPointer) {
    (window.jellomix = window.jellomix || {})[UTF8ToString(keyPointer)] = UTF8ToString(textPointer);
  },

  JellomixWebSetStatusJson: function(keyPointer, jsonPointer) {
    (window.jellomix = window.jellomix || {})[UTF8ToString(keyPointer)] = JSON.parse(UTF8ToString(jsonPointer));
  },

  // Status entries made when read (Web::DescribeStatusOnRead): each key becomes a property whose
  // first read after a frame asks the game to describe itself; what it sends is kept and returned.
  JellomixWebDescribeOnRead: function(keysPointer) {
    var status = window.jellomix = window.jellomix || {};
    var values = {};
    var describedAfter = -1;
    var describe = function() {
      var frames = Module.jellomixFrames ? Module.jellomixFrames.count : 0;
      if (frames === describedAfter) return;
      describedAfter = frames;
      Module['_JellomixWebDescribeStatus']();
    };
    UTF8ToString(keysPointer).split(',').forEach(function(key) {
      values[key] = status[key];
      Object.defineProperty(status, key, {enumerable: true, configurable: true,
        get: function() { describe(); return values[key]; },
        set: function(value) { values[key] = value; }});
    });
  },

  // The last 1024 frames: when each ended (performance.now()), the milliseconds the game's frame
  // took in the page and the milliseconds since the frame before (0 for the first one).
  // window.jellomix.frameStats(since) sums up the frames that ended after `since` (all without
  // it): {count, workMedianMs, workP95Ms, workMaxMs, intervalMedianMs, intervalMaxMs};
  // window.jellomix.frameTimes(since) lists those frames ({endMs, workMs, intervalMs}, oldest
  // first); window.jellomix.frameMs holds the work figures of the last 120 frames, renewed every 30.
  JellomixWebRecordFrame: function(workMs, intervalMs) {
    var record = Module.jellomixFrames;
    if (!record) {
      record = Module.jellomixFrames = {size: 1024, count: 0, end: new Float64Array(1024), work: new Float64Array(1024), interval: new Float64Array(1024)};
      var median = function(values) { return values.length ? values[Math.floor((values.length - 1) / 2)] : 0; };
      var round = function(value) { return Math.round(value * 100) / 100; };
      var stats = function(since, last) {
        var work = [], interval = [];
        var first = Math.max(0, record.count - Math.min(record.size, last || record.size));
        for (var index = first; index < record.count; ++index) {
          var slot = index % record.size;
          if (since !== undefined && record.end[slot] < since) continue;
          work.push(record.work[slot]);
          if (record.interval[slot] > 0) interval.push(record.interval[slot]);
        }
        var ascending = function(a, b) { return a - b; };
        work.sort(ascending);
        interval.sort(ascending);
        return {count: work.length, workMedianMs: round(median(work)), workP95Ms: round(work.length ? work[Math.floor((work.length - 1) * 0.95)] : 0),
          workMaxMs: round(work.length ? work[work.length - 1] : 0), intervalMedianMs: round(median(interval)),
          intervalMaxMs: round(interval.length ? interval[interval.length - 1] : 0)};
      };
      record.stats = stats;
      (window.jellomix = window.jellomix || {}).frameStats = function(since) { return stats(since); };
      // The frames themselves, in order, for figures over several stretches of play.
      window.jellomix.frameTimes = function(since) {
        var frames = [];
        for (var index = Math.max(0, record.count - record.size); index < record.count; ++index) {
          var slot = index % record.size;
          if (since === undefined || record.end[slot] >= since) frames.push({endMs: record.end[slot], workMs: record.work[slot], intervalMs: record.interval[slot]});
        }
        return frames;
      };
    }
    var slot = record.count % record.size;
    record.end[slot] = performance.now();
    record.work[slot] = workMs;
    record.interval[slot] = intervalMs;
    ++record.count;
    if (record.count % 30 === 0) window.jellomix.frameMs = record.stats(undefined, 120);
  },

  // Opens the address in a new tab; 1 when the browser gave one. The new tab gets no handle on
  // the game's page. Every address asked for is listed in window.jellomix.opened.
  JellomixWebOpenAddress: function(addressPointer) {
    var address = UTF8ToString(addressPointer);
    var status = window.jellomix = window.jellomix || {};
    (status.opened = status.opened || []).push(address);
    var tab = window.open(address, '_blank');
    if (!tab) return 0;
    try { tab.opener = null; } catch (error) {}
    return 1;
  },

  // 0: handed to the page's share sheet; 1: copied to the clipboard; 2: neither. Every text is
  // listed in window.jellomix.shared with where it went.
  JellomixWebShareText__deps: ['JellomixWebCopyText'],
  JellomixWebShareText: function(titlePointer, textPointer) {
    var title = UTF8ToString(titlePointer);
    var text = UTF8ToString(textPointer);
    var status = window.jellomix = window.jellomix || {};
    var entry = {title: title, text: text, via: 'sheet'};
    (status.shared = status.shared || []).push(entry);
    var data = {title: title, text: text};
    if (navigator.share && (!navigator.canShare || navigator.canShare(data))) {
      // The player closing the sheet is no fault of the game's.
      navigator.share(data).catch(function(error) { console.info('[INFO] Share sheet: ' + error); });
      return 0;
    }
    entry.via = 'clipboard';
    return _JellomixWebCopyText(textPointer) ? 1 : 2;
  },

  // Copies the text: through the asynchronous clipboard where the page may use it, else through a
  // hidden text field and the copy command. 1 when a copy was started. The text is kept in
  // window.jellomix.clipboard.
  JellomixWebCopyText: function(textPointer) {
    var text = UTF8ToString(textPointer);
    var status = window.jellomix = window.jellomix || {};
    var byCommand = function() {
      var field = document.createElement('textarea');
      field.value = text;
      field.setAttribute('readonly', '');
      field.style.position = 'fixed';
      field.style.opacity = '0';
      document.body.appendChild(field);
      field.select();
      var copied = false;
      try { copied = document.execCommand('copy'); } catch (error) {}
      document.body.removeChild(field);
      return copied;
    };
    status.clipboard = text;
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch(function() { byCommand(); });
      return 1;
    }
    return byCommand() ? 1 : 0;
  },

  // The page's notification permission: 1 granted, 2 denied, 0 not asked yet (or no
  // Notification API at all, which is never granted).
  JellomixWebNotificationPermission: function() {
    if (typeof Notification === 'undefined') return 2;
    return Notification.permission === 'granted' ? 1 : Notification.permission === 'denied' ? 2 : 0;
  },

  JellomixWebRequestNotificationPermission: function() {
    if (typeof Notification === 'undefined' || Notification.permission !== 'default') return;
    var asked = Notification.requestPermission(function() {});
    if (asked && asked.catch) asked.catch(function() {});
  },

  // Shows a notification; the same tag replaces the one shown before. Every
  // one shown is listed in window.jellomix.notifications.
  JellomixWebShowNotification: function(tagPointer, titlePointer, textPointer) {
    if (typeof Notification === 'undefined' || Notification.permission !== 'granted') return 0;
    var tag = UTF8ToString(tagPointer);
    var entry = {tag: tag, title: UTF8ToString(titlePointer), text: UTF8ToString(textPointer)};
    var status = window.jellomix = window.jellomix || {};
    (status.notifications = status.notifications || []).push(entry);
    try {
      var shown = new Notification(entry.title, {body: entry.text, tag: tag});
      (Module.jellomixNotifications = Module.jellomixNotifications || {})[tag] = shown;
      shown.onclick = function() { window.focus(); shown.close(); };
      return 1;
    } catch (error) {
      // Some phones show notifications only through a service worker; the page has none.
      console.info('[INFO] Notification: ' + error);
      return 0;
    }
  },

  JellomixWebWithdrawNotification: function(tagPointer) {
    var shown = Module.jellomixNotifications && Module.jellomixNotifications[UTF8ToString(tagPointer)];
    if (shown) shown.close();
  },
});

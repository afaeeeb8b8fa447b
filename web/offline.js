// The page side of the offline cache (web/service-worker.js): registers the worker, notices a newer
// build waiting and lets it take over only when the game asks (the player tapped the title screen's
// offer), then reloads. window.jellomixOffline is what the game's web layer talks to:
//   newVersionWaiting  true once a newer build waits
//   onNewVersion       set by the game; called when a newer build starts waiting
//   startNewVersion()  lets the waiting build take over and reloads into it
// window.jellomix.offline reports for the page and the tests: `state` ("unsupported", "failed",
// "installing", "ready"), `controlled` (this page came from the cache), and `version`, `files`,
// `bytes` of the build the cache serves.
'use strict';
(function() {
  const status = (window.jellomix = window.jellomix || {});
  const offline = (window.jellomixOffline = { newVersionWaiting: false, onNewVersion: null, startNewVersion: function() {} });
  const report = (status.offline = { state: 'unsupported', controlled: false });
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;

  const container = navigator.serviceWorker;
  report.controlled = !!container.controller;
  report.state = 'installing';
  let waiting = null;
  let switching = false;

  // Asks the serving worker which build it holds.
  const describe = function() {
    const worker = container.controller;
    if (!worker) return;
    const channel = new MessageChannel();
    channel.port1.onmessage = function(event) {
      Object.assign(report, event.data);
      report.controlled = true;
      report.state = 'ready';
    };
    worker.postMessage('describe', [channel.port2]);
  };

  const offer = function(registration) {
    // Only an update waits: the first install takes over at once.
    if (!registration.waiting || !container.controller || registration.waiting === waiting) return;
    waiting = registration.waiting;
    offline.newVersionWaiting = true;
    report.newVersionWaiting = true;
    if (offline.onNewVersion) offline.onNewVersion();
  };

  offline.startNewVersion = function() {
    if (!waiting) return;
    switching = true;
    waiting.postMessage('start-new-version');
  };

  container.addEventListener('controllerchange', function() {
    // The first install also takes over this page: that needs no reload, an update does.
    if (switching) window.location.reload();
    else describe();
  });

  // Registered once the game has drawn its first frame: its worker then finds the files the page
  // just loaded in the HTTP cache instead of downloading them a second time.
  const register = function() {
    if (!(status.frames > 0) && !status.fault) {
      setTimeout(register, 250);
      return;
    }
    container.register('service-worker.js').then(registered, function(error) {
      report.state = 'failed';
      console.warn('Offline cache: the service worker cannot be registered: ' + error);
    });
  };
  const registered = function(registration) {
    offer(registration);
    registration.addEventListener('updatefound', function() {
      const worker = registration.installing;
      if (!worker) return;
      worker.addEventListener('statechange', function() {
        if (worker.state === 'installed') offer(registration);
        else if (worker.state === 'redundant' && !container.controller) report.state = 'failed';
      });
    });
    // A game left open for days still hears of a new build: when shown again, and hourly.
    document.addEventListener('visibilitychange', function() {
      if (document.visibilityState === 'visible') registration.update().catch(function() {});
    });
    setInterval(function() { registration.update().catch(function() {}); }, 60 * 60 * 1000);
    describe();
  };
  register();
})();

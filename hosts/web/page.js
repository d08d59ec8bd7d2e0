// The page around the game: sizes the canvas to the window at the game's
// shape (in device pixels), turns pointer events into touches in the game
// frame's pixels, tells the game when the page goes out of sight, and acts
// for the host app (new tabs, web-view links, the share sheet).
'use strict';

(() => {
  // The game's shape (its design frame is 640 x 960); the game lays out for
  // the canvas's drawing buffer as it is at the start.
  const GAME_WIDTH = 640;
  const GAME_HEIGHT = 960;

  const canvas = document.getElementById('game');
  const status = document.getElementById('status');
  const query = new URLSearchParams(window.location.search);
  const options = Object.fromEntries(query.entries());
  let ready = false;

  // The largest box of the game's shape in the window, centred; the drawing
  // buffer in device pixels.
  function fit() {
    const width = Math.max(1, window.innerWidth);
    const height = Math.max(1, window.innerHeight);
    const cssWidth = Math.min(width, height * GAME_WIDTH / GAME_HEIGHT);
    const cssHeight = cssWidth * GAME_HEIGHT / GAME_WIDTH;
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    canvas.style.left = (width - cssWidth) / 2 + 'px';
    canvas.style.top = (height - cssHeight) / 2 + 'px';
    placeWebViews();
    // The drawing buffer follows once the size has settled (a window dragged
    // wider fires many resizes; each new buffer size is a new renderer).
    const sizeBuffer = () => {
      const ratio = window.devicePixelRatio || 1;
      const bufferWidth = Math.max(1, Math.round(cssWidth * ratio));
      const bufferHeight = Math.max(1, Math.round(cssHeight * ratio));
      if (canvas.width !== bufferWidth || canvas.height !== bufferHeight) {
        canvas.width = bufferWidth;
        canvas.height = bufferHeight;
      }
      if (ready) Module._velune_resize(bufferWidth, bufferHeight);
    };
    clearTimeout(fit.settling);
    if (ready) fit.settling = setTimeout(sizeBuffer, 100); else sizeBuffer();
  }

  // A point of the page as a share of the canvas's width and height (origin top left).
  function gamePoint(event) {
    const box = canvas.getBoundingClientRect();
    return [(event.clientX - box.left) / box.width, (event.clientY - box.top) / box.height];
  }

  const down = new Set();
  function touch(phase, event) {
    if (!ready) return;
    if (phase === 0) {
      down.add(event.pointerId);
      canvas.setPointerCapture(event.pointerId);
    } else if (!down.has(event.pointerId)) {
      return;  // a mouse moving without a button pressed is no touch
    }
    if (phase >= 2) down.delete(event.pointerId);
    const [x, y] = gamePoint(event);
    Module._velune_touch(phase, event.pointerId, x, y);
    event.preventDefault();
  }
  canvas.addEventListener('pointerdown', (e) => touch(0, e));
  canvas.addEventListener('pointermove', (e) => touch(1, e));
  canvas.addEventListener('pointerup', (e) => touch(2, e));
  canvas.addEventListener('pointercancel', (e) => touch(3, e));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  window.addEventListener('resize', fit);
  // A move to a screen of another pixel ratio changes no window size.
  (function watchRatio() {
    const media = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    media.addEventListener('change', () => { fit(); watchRatio(); }, {once: true});
  })();
  // A lost WebGL context (the GPU reset, the system took it back) comes back
  // empty: the game's drawing makes its shaders and textures again.
  canvas.addEventListener('webglcontextlost', (e) => e.preventDefault());
  canvas.addEventListener('webglcontextrestored', () => {
    if (ready) Module._velune_context_restored();
  });
  document.addEventListener('visibilitychange', () => {
    if (ready) Module._velune_visibility(document.hidden ? 1 : 0);
  });

  // The host app's web views: a link over the place the game gives (shares
  // of the canvas), opening a new tab.
  const webViews = new Map();
  function placeWebViews() {
    const box = canvas.getBoundingClientRect();
    for (const view of webViews.values()) {
      view.element.style.left = box.left + view.x * box.width + 'px';
      view.element.style.top = box.top + view.y * box.height + 'px';
      view.element.style.width = view.width * box.width + 'px';
      view.element.style.height = view.height * box.height + 'px';
    }
  }
  window.veluneHost = {
    open(url) {
      window.open(url, '_blank', 'noopener');
    },
    webView(slot, url, x, y, width, height) {
      let view = webViews.get(slot);
      if (!view) {
        const element = document.createElement('a');
        element.className = 'web-view';
        element.target = '_blank';
        element.rel = 'noopener';
        element.textContent = 'ページを開く';
        document.body.appendChild(element);
        view = {element};
        webViews.set(slot, view);
      }
      Object.assign(view, {x, y, width, height});
      view.element.href = url;
      view.element.style.display = '';
      placeWebViews();
    },
    webViewState(slot, what) {
      const view = webViews.get(slot);
      if (!view) return;
      if (what === 2) {
        view.element.remove();
        webViews.delete(slot);
      } else {
        view.element.style.display = what === 1 ? 'none' : '';
      }
    },
    share(text, url) {
      if (!navigator.share) return false;
      navigator.share({text, url: url || undefined}).then(
          () => Module._velune_share_ended(1), () => Module._velune_share_ended(0));
      return true;
    },
  };

  window.Module = {
    canvas,
    veluneOptions: options,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    preRun: [fit],
    onRuntimeInitialized() {
      // The content is unpacked now, and the game not started: ?missing=PATH
      // takes one asset out (tests: a missing file is one log line, and the
      // game goes on).
      if (options.missing) {
        try {
          FS.unlink('/assets/' + options.missing);
        } catch (e) {
          console.log('no asset ' + options.missing + ' to leave out');
        }
      }
      ready = true;
    },
    onFirstFrame(milliseconds) {
      window.veluneFirstFrameMs = milliseconds;
      status.remove();
      console.log('first frame drawn at ' + Math.round(milliseconds) + ' ms');
    },
    onStartFailed() {
      status.textContent = 'このブラウザでは WebGL が使えないため、ゲームを表示できません。';
    },
    // The download's progress: the page keeps its own words.
    setStatus() {},
  };
  fit();
})();

// The page side of the toolkit's web backend. C++ owns layout, hit testing, routing and animation; this
// script only draws: once per dispatcher turn it receives one batch of node operations and applies it to
// the DOM, and it forwards the surface's mouse, key, wheel, focus and text-box events back to C++.
//
// A batch is a JSON array of operations, each an array whose first item is its code:
//   ["c", id, kind]              create a node; kind: box text input img rect ellipse path select
//   ["d", id]                    destroy a node (and forget its descendants)
//   ["a", id, parent, before]    attach (or move) under parent (0 = the surface) before the child node
//                                `before` (0 = last, on top)
//   ["r", id]                    detach, keeping the node for later use
//   ["b", id, x, y, w, h]        laid-out box relative to the parent's box, CSS px
//   ["v", id, 0|1]               visible (0 = collapsed)
//   ["o", id, opacity]           ["z", id, zIndex]           ["n", id, name]   (data-name)
//   ["t", id, a, b, c, d, e, f]  render transform as a matrix about the box's top-left; ["t", id] = none
//   ["k", id, figures]           clip in local px, figures = [[x0, y0, x1, y1, ...], ...]; ["k", id] = none
//   ["bg", id, brush]            background of a box; ["bd", id, brush, l, t, r, b, radius] its border
//   ["f", id, brush]             shape fill; ["s", id, brush, thickness, cap, join] shape stroke
//   ["rr", id, rx, ry]           rectangle corner radii; ["g", id, figures] path geometry
//   ["fn", fontId, cssFont]      declare a font used by later text operations
//   ["tx", id, lines]            text lines, each [x, y, height, fontId, color, text, fontId, color, text...]
//   ["in", id, fontId, color, multiLine, readOnly]  text-box look (a select's: font and colour);
//                                ["iv", id, text, caretToEnd] a text box's value
//   ["it", id, texts]            select items; ["se", id, index] selected (-1 none); ["en", id, 0|1] enabled
//   ["tt", id, text]             tooltip ("" = none)
//   ["im", id, url]              picture source; ["fo", id] focus (0 = the surface); ["cu", css] cursor
//   ["cl"]                       clear the surface (every node)
// Figures (clips and paths) are [flags, x0, y0, x1, y1, ...] with flags bit 0 = closed, filled even-odd.
// A brush is null, a CSS colour "#rrggbbaa", or ["lg", x0, y0, x1, y1, opacity, off, colour, off, colour...]
// with relative start and end points, which SVG's objectBoundingBox units map exactly.
(function (global) {
  'use strict';

  const SVGNS = 'http://www.w3.org/2000/svg';
  // ui.css sits beside this script; the page need not link it itself.
  const scriptUrl = global.document && document.currentScript ? document.currentScript.src : '';

  class UiNode {
    constructor(id, kind, el) {
      this.id = id;
      this.kind = kind;
      this.el = el;
      this.parent = null;
      this.children = [];
      this.w = 0;
      this.h = 0;
      this.deco = null;     // box: background/border layer below the children
      this.svg = null;      // shapes and gradient backgrounds
      this.shape = null;
      this.fill = null;
      this.stroke = null;
      this.strokeWidth = 0;
      this.rx = 0;
      this.ry = 0;
      this.radius = 0;
      this.border = null;
    }
  }

  const nodes = new Map();
  const fonts = new Map();       // fontId -> {css}
  let surface = null;
  let rootNode = null;
  let sink = null;
  let surfaceRect = null;
  let hostSize = { w: 0, h: 0 };
  let resizeObserver = null;
  let quietFocus = false;
  let keyTarget = null;
  let keyListeners = [];

  // ---- metrics -------------------------------------------------------------------------------------
  let measureCtx = null;
  let measureFont = '';
  const widthCache = new Map();  // cssFont -> Map(text -> width)
  const lineHeights = new Map();

  function context() {
    if (!measureCtx) {
      const canvas = document.createElement('canvas');
      measureCtx = canvas.getContext('2d');
    }
    return measureCtx;
  }

  function advance(cssFont, text) {
    ensureFace(cssFont);
    let perFont = widthCache.get(cssFont);
    if (!perFont) {
      perFont = new Map();
      widthCache.set(cssFont, perFont);
    }
    let w = perFont.get(text);
    if (w === undefined) {
      const ctx = context();
      if (measureFont !== cssFont) {
        ctx.font = cssFont;
        measureFont = cssFont;
      }
      w = ctx.measureText(text).width;
      if (perFont.size > 50000) perFont.clear();
      perFont.set(text, w);
    }
    return w;
  }

  // One DOM probe per font: the height of a line box at line-height normal. Drawn text then gets this
  // height explicitly, so a line never takes another height than the one layout used. The browser rounds
  // the font's ascent and descent each to whole pixels for that box, so its glyphs can reach below it
  // (the underscore of Verdana 10 did, and the surface's edge cut it off); the probe is also taken at 64
  // times the size, where rounding costs nothing, and the line is made tall enough for the unrounded font.
  function lineHeight(cssFont) {
    let lh = lineHeights.get(cssFont);
    if (lh === undefined) {
      ensureFace(cssFont);
      const probe = document.createElement('div');
      probe.className = 'ui-probe';
      probe.style.font = cssFont;
      probe.textContent = 'Hg';
      document.body.appendChild(probe);
      const normal = probe.getBoundingClientRect().height;
      const size = parseFloat(getComputedStyle(probe).fontSize);
      probe.style.fontSize = size * 64 + 'px';
      const whole = probe.getBoundingClientRect().height / 64;
      probe.remove();
      lh = Math.max(normal, Math.ceil(whole - 1e-3));
      lineHeights.set(cssFont, lh);
    }
    return lh;
  }

  // Links ui.css unless the page already did; resolves once its rules are in place.
  function loadStyles() {
    if (!global.document || !scriptUrl) return Promise.resolve();
    const href = new URL('ui.css', scriptUrl).href;
    for (const link of document.querySelectorAll('link[rel="stylesheet"]')) {
      if (link.href.split('?')[0] === href) {
        return link.sheet ? Promise.resolve() : new Promise((done) => {
          link.addEventListener('load', done);
          link.addEventListener('error', done);
        });
      }
    }
    return new Promise((done) => {
      const link = document.createElement('link');
      link.rel = 'stylesheet';
      link.href = href;
      link.addEventListener('load', done);
      link.addEventListener('error', done);
      document.head.appendChild(link);
    });
  }

  // ---- faces --------------------------------------------------------------------------------------
  // Each face of the families the player offers: the machine's own face first (its local names), then a
  // bundled free face (fonts/, copied at build time from Debian's fonts-liberation and fonts-dejavu) so
  // text measures and looks the same everywhere. Liberation Sans/Serif/Mono share the widths of
  // Arial/Times New Roman/Courier New; the others take the nearest face of those packages.
  const FACES = [
    ['Arial', 'normal', '400', ['Arial', 'ArialMT'], 'LiberationSans-Regular'],
    ['Arial', 'normal', '700', ['Arial Bold', 'Arial-BoldMT'], 'LiberationSans-Bold'],
    ['Arial', 'italic', '400', ['Arial Italic', 'Arial-ItalicMT'], 'LiberationSans-Italic'],
    ['Arial', 'italic', '700', ['Arial Bold Italic', 'Arial-BoldItalicMT'], 'LiberationSans-BoldItalic'],
    ['Arial Black', 'normal', '400', ['Arial Black', 'Arial-Black'], 'LiberationSans-Bold'],
    ['Arial Black', 'normal', '700', ['Arial Black', 'Arial-Black'], 'LiberationSans-Bold'],
    ['Arial Black', 'italic', '400', [], 'LiberationSans-BoldItalic'],
    ['Arial Black', 'italic', '700', [], 'LiberationSans-BoldItalic'],
    ['Courier New', 'normal', '400', ['Courier New', 'CourierNewPSMT'], 'LiberationMono-Regular'],
    ['Courier New', 'normal', '700', ['Courier New Bold', 'CourierNewPS-BoldMT'], 'LiberationMono-Bold'],
    ['Courier New', 'italic', '400', ['Courier New Italic', 'CourierNewPS-ItalicMT'], 'LiberationMono-Italic'],
    ['Courier New', 'italic', '700', ['Courier New Bold Italic', 'CourierNewPS-BoldItalicMT'], 'LiberationMono-BoldItalic'],
    ['Georgia', 'normal', '400', ['Georgia'], 'DejaVuSerif'],
    ['Georgia', 'normal', '700', ['Georgia Bold', 'Georgia-Bold'], 'DejaVuSerif-Bold'],
    ['Georgia', 'italic', '400', ['Georgia Italic', 'Georgia-Italic'], 'DejaVuSerif-Italic'],
    ['Georgia', 'italic', '700', ['Georgia Bold Italic', 'Georgia-BoldItalic'], 'DejaVuSerif-BoldItalic'],
    ['Palatino Linotype', 'normal', '400', ['Palatino Linotype', 'PalatinoLinotype-Roman'], 'LiberationSerif-Regular'],
    ['Palatino Linotype', 'normal', '700', ['Palatino Linotype Bold', 'PalatinoLinotype-Bold'], 'LiberationSerif-Bold'],
    ['Palatino Linotype', 'italic', '400', ['Palatino Linotype Italic', 'PalatinoLinotype-Italic'], 'LiberationSerif-Italic'],
    ['Palatino Linotype', 'italic', '700', ['Palatino Linotype Bold Italic', 'PalatinoLinotype-BoldItalic'], 'LiberationSerif-BoldItalic'],
    ['Tahoma', 'normal', '400', ['Tahoma'], 'DejaVuSans'],
    ['Tahoma', 'normal', '700', ['Tahoma Bold', 'Tahoma-Bold'], 'DejaVuSans-Bold'],
    ['Tahoma', 'italic', '400', [], 'DejaVuSans-Oblique'],
    ['Tahoma', 'italic', '700', [], 'DejaVuSans-BoldOblique'],
    ['Times New Roman', 'normal', '400', ['Times New Roman', 'TimesNewRomanPSMT'], 'LiberationSerif-Regular'],
    ['Times New Roman', 'normal', '700', ['Times New Roman Bold', 'TimesNewRomanPS-BoldMT'], 'LiberationSerif-Bold'],
    ['Times New Roman', 'italic', '400', ['Times New Roman Italic', 'TimesNewRomanPS-ItalicMT'], 'LiberationSerif-Italic'],
    ['Times New Roman', 'italic', '700', ['Times New Roman Bold Italic', 'TimesNewRomanPS-BoldItalicMT'], 'LiberationSerif-BoldItalic'],
    ['Trebuchet MS', 'normal', '400', ['Trebuchet MS', 'TrebuchetMS'], 'LiberationSans-Regular'],
    ['Trebuchet MS', 'normal', '700', ['Trebuchet MS Bold', 'TrebuchetMS-Bold'], 'LiberationSans-Bold'],
    ['Trebuchet MS', 'italic', '400', ['Trebuchet MS Italic', 'TrebuchetMS-Italic'], 'LiberationSans-Italic'],
    ['Trebuchet MS', 'italic', '700', ['Trebuchet MS Bold Italic', 'Trebuchet-BoldItalic'], 'LiberationSans-BoldItalic'],
    ['Verdana', 'normal', '400', ['Verdana'], 'DejaVuSans'],
    ['Verdana', 'normal', '700', ['Verdana Bold', 'Verdana-Bold'], 'DejaVuSans-Bold'],
    ['Verdana', 'italic', '400', ['Verdana Italic', 'Verdana-Italic'], 'DejaVuSans-Oblique'],
    ['Verdana', 'italic', '700', ['Verdana Bold Italic', 'Verdana-BoldItalic'], 'DejaVuSans-BoldOblique'],
  ];

  // A face loads when asked for (prepare, loadAllFaces) or when text first needs it, so a start waits
  // only for the faces it draws with. Layout measures synchronously: a face not loaded by then is read at
  // once (a synchronous request of the page's own file) and takes its declared face's place, so no text is
  // ever measured, laid out or drawn with a stand-in face.
  const faces = new Map();  // "family|style|weight" -> the one face declared for it, its file and descriptors
  const checkedFonts = new Set();

  function faceKey(family, style, weight) {
    return family + '|' + style + '|' + weight;
  }

  function declareFaces() {
    if (!global.document || !document.fonts || typeof FontFace !== 'function' || !scriptUrl) return;
    const folder = new URL('fonts/', scriptUrl).href;
    for (const [family, style, weight, localNames, file] of FACES) {
      const address = folder + file + '.ttf';
      const src = localNames.map((n) => 'local("' + n + '")')
        .concat('url("' + address + '") format("truetype")').join(', ');
      const face = new FontFace(family, src, { style, weight });
      document.fonts.add(face);
      faces.set(faceKey(family, style, weight), { face, address, family, style, weight });
    }
  }

  // The CSS fonts the encoder writes: [italic ][bold ]<size>px "<family>".
  function faceOf(cssFont) {
    const m = /^(italic )?(bold )?[0-9.]+px "((?:[^"\\]|\\.)*)"$/.exec(cssFont);
    if (!m) return null;
    return faces.get(faceKey(m[3].replace(/\\(.)/g, '$1'), m[1] ? 'italic' : 'normal', m[2] ? '700' : '400'));
  }

  function readNow(address) {
    try {
      const request = new XMLHttpRequest();
      request.open('GET', address, false);
      request.overrideMimeType('text/plain; charset=x-user-defined');
      request.send();
      if (request.status !== 200 && request.status !== 0) return null;
      const text = request.responseText;
      const bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
      return bytes;
    } catch (e) {
      return null;
    }
  }

  function ensureFace(cssFont) {
    // Before the faces are declared (the page has not awaited ready) there is nothing to put in place yet.
    if (faces.size === 0 || checkedFonts.has(cssFont)) return;
    checkedFonts.add(cssFont);
    const entry = faceOf(cssFont);
    if (!entry || entry.face.status === 'loaded') return;
    const bytes = readNow(entry.address);
    if (!bytes) {
      console.error('UiRuntime: ' + entry.address + ' cannot be read; ' + cssFont + ' is measured without it');
      return;
    }
    try {
      const face = new FontFace(entry.family, bytes, { style: entry.style, weight: entry.weight });
      document.fonts.delete(entry.face);
      document.fonts.add(face);
      entry.face = face;
    } catch (e) {
      console.error('UiRuntime: ' + entry.address + ' cannot be used: ' + e);
      return;
    }
    // A drawing context keeps the face it resolved for a font: the next measure takes a fresh one.
    measureCtx = null;
    measureFont = '';
  }

  // The style sheet and the declared faces; no face is loaded yet.
  let ready = null;
  function whenReady() {
    if (!ready) ready = loadStyles().then(declareFaces);
    return ready;
  }

  function loadFace(entry) {
    return entry.face.status === 'unloaded' ? entry.face.load().then(() => undefined, () => undefined)
                                            : Promise.resolve();
  }

  // The style sheet, then the faces of the given CSS fonts, side by side: the faces a start draws with.
  function prepare(cssFonts) {
    return whenReady().then(() => Promise.all(cssFonts.map(faceOf).filter(Boolean).map(loadFace)))
      .then(() => undefined);
  }

  // Every face, in the background: once they are in, no later text waits for a face to be read.
  function loadAllFaces() {
    return whenReady().then(() => Promise.all([...faces.values()].map(loadFace))).then(() => undefined);
  }

  // ---- brushes -------------------------------------------------------------------------------------
  function isGradient(brush) {
    return Array.isArray(brush);
  }

  function solidOf(brush) {
    if (brush === null || brush === undefined) return 'transparent';
    if (isGradient(brush)) return brush.length > 7 ? brush[7] : 'transparent';
    return brush;
  }

  // Writes brush into an SVG paint: a colour, or a linearGradient kept in defs under gradId.
  function paint(svg, gradId, brush) {
    let grad = svg.querySelector('#' + gradId);
    if (!isGradient(brush)) {
      if (grad) grad.remove();
      return brush === null || brush === undefined ? 'none' : brush;
    }
    if (!grad) {
      let defs = svg.querySelector('defs');
      if (!defs) {
        defs = document.createElementNS(SVGNS, 'defs');
        svg.insertBefore(defs, svg.firstChild);
      }
      grad = document.createElementNS(SVGNS, 'linearGradient');
      grad.setAttribute('id', gradId);
      grad.setAttribute('gradientUnits', 'objectBoundingBox');
      defs.appendChild(grad);
    }
    grad.setAttribute('x1', brush[1]);
    grad.setAttribute('y1', brush[2]);
    grad.setAttribute('x2', brush[3]);
    grad.setAttribute('y2', brush[4]);
    const stops = (brush.length - 6) >> 1;
    while (grad.childNodes.length > stops) grad.lastChild.remove();
    while (grad.childNodes.length < stops) grad.appendChild(document.createElementNS(SVGNS, 'stop'));
    for (let i = 0; i < stops; ++i) {
      const stop = grad.childNodes[i];
      stop.setAttribute('offset', brush[6 + 2 * i]);
      stop.setAttribute('stop-color', brush[7 + 2 * i]);
    }
    return 'url(#' + gradId + ')';
  }

  function brushOpacity(brush) {
    return isGradient(brush) ? brush[5] : 1;
  }

  // ---- geometry ------------------------------------------------------------------------------------
  function pathData(figures, closeAll) {
    let d = '';
    for (let f = 0; f < figures.length; ++f) {
      const p = figures[f];
      if (p.length < 3) continue;
      d += 'M' + p[1] + ' ' + p[2];
      for (let i = 3; i + 1 < p.length; i += 2) d += 'L' + p[i] + ' ' + p[i + 1];
      if (closeAll || (p[0] & 1)) d += 'Z';
    }
    return d;
  }

  // A clip always encloses its figures; an empty geometry clips everything away.
  function clipPath(figures) {
    if (figures.length === 0) return 'polygon(0 0)';
    if (figures.length === 1) {
      const p = figures[0];
      let s = 'polygon(evenodd';
      for (let i = 1; i + 1 < p.length; i += 2) s += ',' + p[i] + 'px ' + p[i + 1] + 'px';
      return s + ')';
    }
    return "path(evenodd,'" + pathData(figures, true) + "')";
  }

  // ---- nodes ---------------------------------------------------------------------------------------
  function makeElement(kind) {
    let el;
    switch (kind) {
      case 'text': el = document.createElement('div'); el.className = 'ui-node ui-text'; break;
      case 'input': el = document.createElement('input'); el.type = 'text'; el.className = 'ui-node ui-input'; break;
      case 'textarea': el = document.createElement('textarea'); el.className = 'ui-node ui-input'; break;
      case 'img': el = document.createElement('img'); el.className = 'ui-node ui-img'; el.alt = ''; el.draggable = false; break;
      case 'select': el = document.createElement('select'); el.className = 'ui-node ui-input ui-select'; break;
      default: el = document.createElement('div'); el.className = 'ui-node'; break;
    }
    if (kind === 'input' || kind === 'textarea') {
      el.spellcheck = false;
      el.autocomplete = 'off';
    }
    return el;
  }

  function create(id, kind) {
    if (nodes.has(id)) destroy(id);
    const node = new UiNode(id, kind, makeElement(kind));
    node.el._uiId = id;
    if (kind === 'rect' || kind === 'ellipse' || kind === 'path') {
      node.svg = document.createElementNS(SVGNS, 'svg');
      node.svg.setAttribute('class', 'ui-svg');
      node.shape = document.createElementNS(SVGNS, kind);
      node.shape.setAttribute('fill', 'none');
      node.svg.appendChild(node.shape);
      node.el.appendChild(node.svg);
    }
    nodes.set(id, node);
  }

  function forget(node) {
    for (const child of node.children) forget(child);
    nodes.delete(node.id);
  }

  function detach(node) {
    const parent = node.parent;
    if (!parent) return;
    const i = parent.children.indexOf(node);
    if (i >= 0) parent.children.splice(i, 1);
    node.el.remove();
    node.parent = null;
  }

  function destroy(id) {
    const node = nodes.get(id);
    if (!node) return;
    detach(node);
    forget(node);
  }

  // A node that moves within the page goes in one state-preserving move where the browser has it: taken
  // out and put back, a subtree would lose the focus it holds, and giving it again lays the page out.
  function attach(node, parent, beforeId) {
    const moving = node.parent !== null && node.el.isConnected && parent.el.isConnected &&
      typeof parent.el.moveBefore === 'function';
    if (node.parent) {
      const old = node.parent.children;
      const i = old.indexOf(node);
      if (i >= 0) old.splice(i, 1);
      node.parent = null;
    }
    const kids = parent.children;
    const before = beforeId ? nodes.get(beforeId) : null;
    let index = before && before.parent === parent ? kids.indexOf(before) : -1;
    if (index < 0) index = kids.length;
    const next = index < kids.length ? kids[index].el : null;
    let moved = false;
    if (moving) {
      try {
        parent.el.moveBefore(node.el, next);
        moved = true;
      } catch (e) { /* not movable in place (another document, a shadow boundary): inserted instead */ }
    }
    if (!moved) parent.el.insertBefore(node.el, next);
    kids.splice(index, 0, node);
    node.parent = parent;
  }

  function ensureDeco(node) {
    if (!node.deco) {
      node.deco = document.createElement('div');
      node.deco.className = 'ui-deco';
      node.el.insertBefore(node.deco, node.el.firstChild);
    }
    return node.deco;
  }

  // A text box's element can hold no decoration layer: its own face and edge are the box's background
  // and border.
  function isNativeKind(node) {
    return node.kind === 'input' || node.kind === 'textarea';
  }

  function setBackground(node, brush) {
    node.fill = brush;
    if (isNativeKind(node)) {
      node.el.style.background = brush === null ? '' : solidOf(brush);
      return;
    }
    if (brush === null && !node.border && !node.deco) return;
    const deco = ensureDeco(node);
    if (isGradient(brush)) {
      deco.style.background = 'none';
      if (!node.svg) {
        node.svg = document.createElementNS(SVGNS, 'svg');
        node.svg.setAttribute('class', 'ui-svg');
        node.shape = document.createElementNS(SVGNS, 'rect');
        node.shape.setAttribute('width', '100%');
        node.shape.setAttribute('height', '100%');
        node.svg.appendChild(node.shape);
        deco.appendChild(node.svg);
      }
      node.shape.setAttribute('fill', paint(node.svg, 'ui-g' + node.id + 'b', brush));
      node.shape.setAttribute('fill-opacity', brushOpacity(brush));
      node.shape.setAttribute('rx', node.radius);
    } else {
      if (node.svg) {
        node.svg.remove();
        node.svg = null;
        node.shape = null;
      }
      deco.style.background = brush === null ? 'none' : brush;
    }
  }

  function setBorder(node, op) {
    const brush = op[2];
    node.border = brush;
    node.radius = op[7] || 0;
    const deco = isNativeKind(node) ? node.el : ensureDeco(node);
    deco.style.borderStyle = brush === null ? 'none' : 'solid';
    deco.style.borderColor = solidOf(brush);
    deco.style.borderWidth = op[4] + 'px ' + op[5] + 'px ' + op[6] + 'px ' + op[3] + 'px';
    deco.style.borderRadius = node.radius + 'px';
    if (node.shape) node.shape.setAttribute('rx', node.radius);
  }

  // Rectangle and ellipse strokes lie inside the box; a path's stroke is centred on its geometry.
  function layoutShape(node) {
    const s = node.shape;
    const inset = node.stroke !== null && node.stroke !== undefined ? node.strokeWidth / 2 : 0;
    const w = Math.max(0, node.w - 2 * inset);
    const h = Math.max(0, node.h - 2 * inset);
    if (node.kind === 'rect') {
      s.setAttribute('x', inset);
      s.setAttribute('y', inset);
      s.setAttribute('width', w);
      s.setAttribute('height', h);
      s.setAttribute('rx', Math.min(node.rx, w / 2));
      s.setAttribute('ry', Math.min(node.ry, h / 2));
    } else if (node.kind === 'ellipse') {
      s.setAttribute('cx', node.w / 2);
      s.setAttribute('cy', node.h / 2);
      s.setAttribute('rx', w / 2);
      s.setAttribute('ry', h / 2);
    }
  }

  function setBounds(node, x, y, w, h) {
    const st = node.el.style;
    st.left = x + 'px';
    st.top = y + 'px';
    st.width = w + 'px';
    st.height = h + 'px';
    node.w = w;
    node.h = h;
    if (node.kind === 'rect' || node.kind === 'ellipse') layoutShape(node);
  }

  // A line and its spans are cloned from one element per font, line height and colour, whose inline
  // style is parsed once: setting each span's font, line height and colour parses them every time.
  const lineModels = new Map();  // "fontId|lineHeight" -> a line division
  const spanModels = new Map();  // "fontId|lineHeight|colour" -> a span

  function modelLine(fontId, lh) {
    const key = fontId + '|' + lh;
    let model = lineModels.get(key);
    if (!model) {
      model = document.createElement('div');
      model.className = 'ui-line';
      const font = fonts.get(fontId);
      if (font) model.style.font = font.css;
      model.style.lineHeight = lh;
      model.style.height = lh;
      lineModels.set(key, model);
    }
    return model.cloneNode(false);
  }

  function modelSpan(fontId, lh, color) {
    const key = fontId + '|' + lh + '|' + color;
    let model = spanModels.get(key);
    if (!model) {
      model = document.createElement('span');
      const font = fonts.get(fontId);
      if (font) model.style.font = font.css;
      model.style.lineHeight = lh;
      model.style.color = color;
      // Colours an animation runs through would otherwise pile up.
      if (spanModels.size > 1000) spanModels.clear();
      spanModels.set(key, model);
    }
    return model.cloneNode(false);
  }

  function declareFont(fontId, css) {
    const known = fonts.get(fontId);
    if (known && known.css === css) return;
    fonts.set(fontId, { css });
    lineModels.clear();
    spanModels.clear();
  }

  function setText(node, lines) {
    const el = node.el;
    el.textContent = '';
    for (const line of lines) {
      const lh = line[2] + 'px';
      const div = modelLine(line[3], lh);
      div.style.left = line[0] + 'px';
      div.style.top = line[1] + 'px';
      for (let i = 3; i + 2 < line.length; i += 3) {
        const span = modelSpan(line[i], lh, line[i + 1]);
        span.textContent = line[i + 2];
        div.appendChild(span);
      }
      el.appendChild(div);
    }
  }

  // A multi-line box is a textarea: the element is swapped in place, keeping its node styles. A list
  // keeps its element and takes the font and colour alone.
  function setInput(node, fontId, color, multiLine, readOnly) {
    if (node.kind === 'select') {
      setInputLook(node, fontId, color);
      return;
    }
    const wantTag = multiLine ? 'TEXTAREA' : 'INPUT';
    if (node.el.tagName !== wantTag) {
      const el = makeElement(multiLine ? 'textarea' : 'input');
      el.style.cssText = node.el.style.cssText;
      el.value = node.el.value;
      el._uiId = node.id;
      for (const a of ['data-name', 'title']) {
        if (node.el.hasAttribute(a)) el.setAttribute(a, node.el.getAttribute(a));
      }
      const hadFocus = document.activeElement === node.el;
      // The swap is not a focus change the host should hear of.
      quietFocus = true;
      try {
        if (node.el.parentNode) node.el.parentNode.replaceChild(el, node.el);
        node.el = el;
        if (hadFocus) el.focus({ preventScroll: true });
      } finally {
        quietFocus = false;
      }
    }
    node.el.readOnly = !!readOnly;
    setInputLook(node, fontId, color);
  }

  // The font its box was measured for: without it a list draws in the engine's own control font, which
  // WebKitGTK sets so low in the box that the descenders are cut. (A list's line height is the engines'
  // own: their style sheets hold it at normal.)
  function setInputLook(node, fontId, color) {
    const font = fonts.get(fontId);
    const st = node.el.style;
    if (font) {
      st.font = font.css;
      if (node.kind !== 'select') st.lineHeight = lineHeight(font.css) + 'px';
    }
    st.color = color;
  }

  function setInputValue(node, text, caretToEnd) {
    const el = node.el;
    if (el.value !== text) el.value = text;
    if (caretToEnd) {
      const n = el.value.length;
      try { el.setSelectionRange(n, n); } catch (e) { /* not focusable yet */ }
    }
  }

  function setItems(node, texts) {
    const el = node.el;
    const keep = el.selectedIndex;
    el.textContent = '';
    for (const t of texts) {
      const o = document.createElement('option');
      o.textContent = t;
      el.appendChild(o);
    }
    el.selectedIndex = keep < texts.length ? keep : -1;
  }

  // Focusing lays the page out first, and a text box's focus costs about a millisecond in itself: so
  // nothing is focused that holds the focus already, and the surface is not focused where nothing in
  // the page holds it (a removed node leaves it to the body): keys reach the page's listener alike.
  function focusNode(id) {
    const node = id === 0 ? rootNode : nodes.get(id);
    if (!node) return;
    const active = document.activeElement;
    if (active === node.el) return;
    if (id === 0 && (!active || active === document.body)) return;
    try { node.el.focus({ preventScroll: true }); } catch (e) { /* ignored as the host does */ }
  }

  // The focus the last batch asked for (a node id, 0 = the surface), not given yet.
  let focusWanted = null;
  function giveFocus() {
    const id = focusWanted;
    focusWanted = null;
    if (id !== null) focusNode(id);
  }

  function nodeOf(id) {
    return id === 0 ? rootNode : nodes.get(id);
  }

  function applyOp(op) {
    const code = op[0];
    if (code === 'fn') {
      // Its line height is read where a text box needs it: a probe here would lay the page out
      // between the batch's writes (layout has measured the font's already, which is kept).
      declareFont(op[1], op[2]);
      return;
    }
    if (code === 'cu') {
      surface.style.cursor = op[1] || '';
      return;
    }
    if (code === 'cl') {
      for (const child of rootNode.children.slice()) destroy(child.id);
      nodes.clear();
      return;
    }
    if (code === 'c') {
      create(op[1], op[2]);
      return;
    }
    if (code === 'd') {
      destroy(op[1]);
      return;
    }
    if (code === 'fo') {
      focusWanted = op[1];
      return;
    }
    const node = nodeOf(op[1]);
    if (!node) return;
    switch (code) {
      case 'a': {
        const parent = nodeOf(op[2]);
        if (parent) attach(node, parent, op[3]);
        break;
      }
      case 'r': detach(node); break;
      case 'b': setBounds(node, op[2], op[3], op[4], op[5]); break;
      case 'v': node.el.style.display = op[2] ? '' : 'none'; break;
      case 'o': node.el.style.opacity = op[2] === 1 ? '' : op[2]; break;
      case 'z': node.el.style.zIndex = op[2]; break;
      case 'n': node.el.setAttribute('data-name', op[2]); break;
      case 't':
        node.el.style.transform = op.length > 2
          ? 'matrix(' + op[2] + ',' + op[3] + ',' + op[4] + ',' + op[5] + ',' + op[6] + ',' + op[7] + ')' : '';
        break;
      case 'k': node.el.style.clipPath = op.length > 2 && op[2] ? clipPath(op[2]) : ''; break;
      case 'bg': setBackground(node, op[2]); break;
      case 'bd': setBorder(node, op); break;
      case 'f':
        node.fill = op[2];
        if (node.shape) {
          node.shape.setAttribute('fill', paint(node.svg, 'ui-g' + node.id + 'f', op[2]));
          node.shape.setAttribute('fill-opacity', brushOpacity(op[2]));
        }
        break;
      case 's':
        node.stroke = op[2];
        node.strokeWidth = op[3] || 0;
        if (node.shape) {
          const s = node.shape;
          s.setAttribute('stroke', paint(node.svg, 'ui-g' + node.id + 's', op[2]));
          s.setAttribute('stroke-opacity', brushOpacity(op[2]));
          s.setAttribute('stroke-width', node.strokeWidth);
          s.setAttribute('stroke-linecap', op[4] || 'butt');
          s.setAttribute('stroke-linejoin', op[5] || 'miter');
          layoutShape(node);
        }
        break;
      case 'rr':
        node.rx = op[2];
        node.ry = op[3];
        if (node.shape) layoutShape(node);
        break;
      case 'g': if (node.shape) node.shape.setAttribute('d', pathData(op[2], false)); break;
      case 'tx': setText(node, op[2]); break;
      case 'in': setInput(node, op[2], op[3], op[4], op[5]); break;
      case 'it': setItems(node, op[2]); break;
      case 'se': node.el.selectedIndex = op[2]; break;
      case 'en': node.el.disabled = !op[2]; break;
      case 'tt':
        if (op[2]) {
          node.el.title = op[2];
          node.el.style.pointerEvents = 'auto';
        } else {
          node.el.removeAttribute('title');
          node.el.style.pointerEvents = '';
        }
        break;
      case 'iv': setInputValue(node, op[2], op[3]); break;
      case 'im': node.el.src = op[2]; break;
      default: break;
    }
  }

  // Never throws: a script exception would unwind the wasm caller's frames without its destructors.
  // A bad operation is reported and skipped; the rest of the batch is applied.
  function apply(batch) {
    try {
      if (typeof batch === 'string') batch = JSON.parse(batch);
    } catch (e) {
      console.error('UiRuntime: unreadable batch: ' + e);
      return;
    }
    for (let i = 0; i < batch.length; ++i) {
      try {
        applyOp(batch[i]);
      } catch (e) {
        console.error('UiRuntime: operation ' + JSON.stringify(batch[i]).slice(0, 200) + ' failed: ' + e);
      }
    }
    // The batch's focus is given once its writes are all in (within an input's turns, once they have run).
    if (!askedTurns) giveFocus();
  }

  // ---- events --------------------------------------------------------------------------------------
  function refreshRect() {
    surfaceRect = surface.getBoundingClientRect();
  }

  // The surface may have moved since the last event (host page layout), so its offset is read each time.
  function local(e) {
    refreshRect();
    return [e.clientX - surfaceRect.left, e.clientY - surfaceRect.top];
  }

  // Keys whose browser default would scroll the page, leave it or open a menu.
  const ALWAYS_SUPPRESSED = new Set([18, 33, 34]);
  const NATIVE = new Set(['INPUT', 'TEXTAREA', 'SELECT']);

  function idOf(target) {
    while (target && target !== surface) {
      if (target._uiId !== undefined) return target._uiId;
      target = target.parentNode;
    }
    return 0;
  }

  // The host's hit test decides what lies under the pointer, and the browser's must agree with it.
  // Native controls take no pointer (ui.css) but the one the host finds topmost under the pointer
  // (its answer to every move and press): so a panel, veil or popup drawn over a text box or list takes
  // the press where it lies, and the control takes it where nothing lies over it.
  let armed = null;         // the native element that now takes the browser's pointer
  let held = false;         // a press the page saw is down
  let nativePress = false;  // that press belongs to a native control (its own caret and dropdown)

  function arm(id) {
    const node = id ? nodes.get(id) : null;
    const el = node && NATIVE.has(node.el.tagName) ? node.el : null;
    if (el === armed) return;
    if (armed) armed.classList.remove('ui-armed');
    armed = el;
    if (armed) armed.classList.add('ui-armed');
  }

  // The press is over without its release reaching the page: the host ends what it held.
  function lose() {
    if (!held) return;
    held = false;
    nativePress = false;
    if (sink) sink.mouse('lost', 0, 0, false);
  }

  // What a key down would type if its default went ahead: one character, else ''.
  function typedText(type, e) {
    if (type !== 'down' || e.ctrlKey || e.altKey || e.metaKey || e.isComposing) return '';
    return typeof e.key === 'string' && [...e.key].length === 1 ? e.key : '';
  }

  function listen() {
    surface.addEventListener('pointerdown', (e) => {
      if (e.button !== 0) return;
      const p = local(e);
      const native = sink ? sink.mouse('down', p[0], p[1], true) : 0;
      held = true;
      // A control armed before something was drawn over it still got the press from the browser:
      // the host's verdict holds, and the mousedown below loses its default (no focus, no dropdown).
      nativePress = !!native && NATIVE.has(e.target.tagName) && idOf(e.target) === native;
      // Every other press keeps its moves and the release coming while the button is down, also
      // outside the page.
      if (!nativePress) {
        try { surface.setPointerCapture(e.pointerId); } catch (err) { /* synthetic events */ }
        // A native control's press is the browser's to finish (its focus, caret or dropdown) first.
        runAskedTurns();
      }
    });
    surface.addEventListener('pointerup', (e) => {
      if (e.button !== 0) return;
      held = false;
      nativePress = false;
      const p = local(e);
      if (sink) arm(sink.mouse('up', p[0], p[1], false));
      runAskedTurns();
    });
    surface.addEventListener('pointermove', (e) => {
      const p = local(e);
      const left = (e.buttons & 1) !== 0;
      // A move without the button after a press: its release never came (the host ends the drag).
      if (!left) held = false;
      const native = sink ? sink.mouse('move', p[0], p[1], left) : 0;
      // While a press is held the control that has it keeps it (a native selection drag).
      if (!left) arm(native);
    });
    surface.addEventListener('pointerleave', (e) => {
      if (surface.hasPointerCapture && surface.hasPointerCapture(e.pointerId)) return;
      const p = local(e);
      if (sink) sink.mouse('leave', p[0], p[1], false);
    });
    surface.addEventListener('pointercancel', lose);
    // Also fired after a release, when the capture ends; then nothing is held any more.
    surface.addEventListener('lostpointercapture', lose);
    surface.addEventListener('wheel', (e) => {
      const p = local(e);
      if (sink && sink.wheel(p[0], p[1], e.deltaX, e.deltaY)) e.preventDefault();
    }, { passive: false });
    const key = (type) => (e) => {
      const modifiers = (e.altKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.shiftKey ? 4 : 0);
      const handled = sink ? sink.key(type, e.keyCode, modifiers, typedText(type, e)) : false;
      const prevented = handled || ALWAYS_SUPPRESSED.has(e.keyCode);
      if (prevented) e.preventDefault();
      // A key down left to the browser types its character after this, into whatever has the focus
      // then: its turns, which may move the focus, wait for their queued wake.
      if (prevented || type === 'up') runAskedTurns();
    };
    // Keys are taken page-wide: before anything has the focus they go to the body, not the surface.
    keyTarget = document;
    keyListeners = [key('down'), key('up')];
    document.addEventListener('keydown', keyListeners[0]);
    document.addEventListener('keyup', keyListeners[1]);
    // A window that loses the focus during a press does not see its release.
    global.addEventListener('blur', lose);
    surface.addEventListener('input', (e) => {
      const id = idOf(e.target);
      if (sink && id && e.target.tagName !== 'SELECT') sink.text(id, e.target.value);
      runAskedTurns();
    });
    surface.addEventListener('change', (e) => {
      const id = idOf(e.target);
      if (sink && id && e.target.tagName === 'SELECT') sink.select(id, e.target.selectedIndex);
      runAskedTurns();
    });
    // The host hears which node has the focus; 0 when it went to the surface or left the page's nodes.
    surface.addEventListener('focusin', (e) => {
      if (sink && !quietFocus) sink.focus(idOf(e.target));
    });
    surface.addEventListener('focusout', (e) => {
      const next = e.relatedTarget;
      if (sink && !quietFocus && (!next || !surface.contains(next))) sink.focus(0);
    });
    // A press moves the focus only through the host (its Focus operations): but for a press of a native
    // control the browser's own focus change on mousedown is suppressed, so a click beside the text box
    // keeps it focused, and a press on a panel over a list neither focuses nor opens that list.
    surface.addEventListener('mousedown', (e) => {
      if (!nativePress) e.preventDefault();
    });
    surface.addEventListener('dragstart', (e) => e.preventDefault());
    surface.addEventListener('contextmenu', (e) => e.preventDefault());
    resizeObserver = new ResizeObserver(() => {
      const w = surface.clientWidth;
      const h = surface.clientHeight;
      if (w === hostSize.w && h === hostSize.h) return;
      hostSize = { w, h };
      if (sink) sink.resize(w, h);
    });
    resizeObserver.observe(surface);
  }

  // Draws into the host's root division (the element or its id; default "uiroot").
  function mount(root) {
    if (typeof root === 'string' || root === undefined) root = document.getElementById(root || 'uiroot');
    if (!root) throw new Error('UiRuntime: no root division');
    if (surface) {
      surface.remove();
      if (resizeObserver) resizeObserver.disconnect();
      if (keyTarget) {
        keyTarget.removeEventListener('keydown', keyListeners[0]);
        keyTarget.removeEventListener('keyup', keyListeners[1]);
      }
      global.removeEventListener('blur', lose);
      armed = null;
      held = false;
      nativePress = false;
    }
    surface = document.createElement('div');
    surface.className = 'ui-surface';
    surface.tabIndex = 0;
    root.appendChild(surface);
    rootNode = new UiNode(0, 'box', surface);
    surface._uiId = 0;
    nodes.clear();
    refreshRect();
    hostSize = { w: surface.clientWidth, h: surface.clientHeight };
    listen();
    return surface;
  }

  // ---- services the backend uses -------------------------------------------------------------------
  // Zero-delay wake-ups go through a message channel: nested timeouts are clamped to 4 ms by browsers.
  // handle -> { fn, at, timeout }: the wake, when it is due and, for a delayed one, its timeout.
  const pending = new Map();
  let nextHandle = 1;
  let channel = null;
  let waking = 0;             // wakes running now (a batch they apply may raise events at once)

  // `held`: more wakes run in this task, and the sink draws once after them.
  function wake(handle, held) {
    const w = pending.get(handle);
    if (!w) return;
    pending.delete(handle);
    ++waking;
    try {
      w.fn(held);
    } finally {
      --waking;
    }
  }

  // The oldest zero-delay wake not run yet that was asked for by `at`, or 0.
  function nextImmediate(at = Infinity) {
    for (const [handle, w] of pending) if (w.timeout === undefined) return w.at <= at ? handle : 0;
    return 0;
  }

  // One message is in flight at a time, and each runs the oldest wake still due: the turns an input
  // runs at once leave no message of their own behind (a post costs tens of microseconds).
  let messagePosted = false;
  function post() {
    if (messagePosted) return;
    messagePosted = true;
    channel.port2.postMessage(0);
  }

  function schedule(fn, delayMs) {
    const handle = nextHandle++;
    const w = { fn, at: performance.now() + Math.max(delayMs, 0), timeout: undefined };
    pending.set(handle, w);
    if (delayMs > 0) {
      w.timeout = setTimeout(() => {
        // The zero-delay wakes asked for before this one was due run first: on a busy page its task
        // can come before their message.
        try {
          for (let next = nextImmediate(w.at); next; next = nextImmediate(w.at)) wake(next);
        } finally {
          wake(handle);
        }
      }, delayMs);
      return handle;
    }
    if (!channel) {
      channel = new MessageChannel();
      channel.port1.onmessage = () => {
        messagePosted = false;
        const next = nextImmediate();
        if (!next) return;
        try {
          wake(next);
        } finally {
          if (nextImmediate()) post();
        }
      };
    }
    post();
    return handle;
  }

  // After a key, a press or an edit the browser holds queued tasks back until it has drawn a frame, so
  // the turns the input asked for (and each turn the one before asks for) would land frames later.
  // They run here, in the input's own task, for up to a frame's time; the rest keeps its queued wake.
  // Only where the browser has nothing of its own left to do with the input (a key whose default is
  // dropped, a release, an edit done, a press that is not a native control's).
  // The browser draws nothing between them, so they are drawn once, after the last (a command line the
  // first hides and the last shows again goes over untouched). Focusing lays the page out first, so
  // only the focus the last of them asked for is given, once they are drawn.
  const INPUT_TURNS_MS = 16;
  let askedTurns = false;
  function runAskedTurns() {
    if (waking || askedTurns) return;
    askedTurns = true;
    let ran = false;
    try {
      const start = performance.now();
      while (performance.now() - start < INPUT_TURNS_MS) {
        const next = nextImmediate();
        if (!next) break;
        ran = true;
        wake(next, true);
      }
    } finally {
      try {
        if (ran && sink) sink.draw();
      } finally {
        askedTurns = false;
        giveFocus();
      }
    }
  }

  function cancel(handle) {
    const w = pending.get(handle);
    if (!w) return;
    pending.delete(handle);
    if (w.timeout !== undefined) clearTimeout(w.timeout);
  }

  // Runs a snippet with its arguments bound to $0, $1, ...: [true, text or null] or [false, message].
  const snippets = new Map();
  function runScript(snippet, args) {
    try {
      const key = args.length + ':' + snippet;
      let fn = snippets.get(key);
      if (!fn) {
        const names = args.map((_, i) => '$' + i);
        fn = new Function(...names, 'return (' + snippet + '\n);');
        snippets.set(key, fn);
      }
      const r = fn(...args);
      return [true, r === null || r === undefined ? null : String(r)];
    } catch (e) {
      return [false, String(e && e.message ? e.message : e)];
    }
  }

  function callWindowFunction(name) {
    try {
      const f = global[name];
      if (typeof f === 'function') f();
    } catch (e) { /* every failure is ignored */ }
  }

  function toggleFullScreen() {
    try {
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      else document.documentElement.requestFullscreen().catch(() => {});
    } catch (e) { /* not allowed here */ }
  }

  // Pictures asked for ahead of their nodes: the page's cache hands them to the nodes' images later. Each
  // is held until it has loaded (and is decoded), so that nothing drops it on the way.
  const preloads = new Map();  // url -> its image while loading, null once in
  function preloadImage(url) {
    if (!global.document || preloads.has(url)) return;
    const img = new Image();
    preloads.set(url, img);
    const done = () => preloads.set(url, null);
    img.onload = () => (img.decode ? img.decode().then(done, done) : done());
    img.onerror = done;
    img.src = url;
  }

  function fetchText(path, done) {
    fetch(path).then((r) => (r.ok ? r.text() : null)).catch(() => null).then((t) => done(t));
  }

  global.UiRuntime = {
    schedule,
    cancel,
    runScript,
    callWindowFunction,
    toggleFullScreen,
    fetchText,
    preloadImage,
    // The families the player offers.
    families: [...new Set(FACES.map((face) => face[0]))],
    get ready() { return whenReady(); },
    prepare,
    loadAllFaces,
    mount,
    apply,
    advance,
    lineHeight,
    setSink(s) { sink = s; },
    // Kept current by the resize observer: reading the DOM here would force a reflow on every layout pass.
    hostSize() { return hostSize; },
    surface() { return surface; },
    element(id) { const n = nodeOf(id); return n ? n.el : null; },
    nodeCount() { return nodes.size; },
  };
})(typeof window !== 'undefined' ? window : globalThis);

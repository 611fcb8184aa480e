// In the page (a plain script, run after on-view.js, the same in Chromium and WebKitGTK): the drawn-page
// check. window.drawnPage.problems(expect) looks at what is on view as a reader does and returns one
// line per fault found: a text whose ink (its own rectangles) leaves its element's box, its page or a
// clip; a picture drawn past its page or cut by a clip; a page footer that reads another number than
// its page's or is not centred under it; two texts on view that overlap.
(() => {
  // Layout rounds to whole pixels in one engine and not in the other; a pixel is no fault.
  const slack = 1;
  // The footer line's box starts 10 px left of its page (its margin) and centres its number: the number's
  // middle is 5 px left of the page's, and a few pixels of rounding more are no fault.
  const centreSlack = 8;
  // The pictures that are a page's own paper: they bleed under the page's edge and its clip cuts them.
  const paper = new Set(['BookPage1', 'BookPage2', 'ManualPagePicture']);
  // The pictures of the book itself (its binding, its closed cover), larger than its pages.
  const binding = new Set(['Art_Book', 'BookCoverImage']);
  const faces = new Set(['page0', 'page1', 'page2']);

  const round = (v) => Math.round(v * 10) / 10;
  const box = (r) => ({ left: r.left, top: r.top, right: r.right, bottom: r.bottom });
  const show = (r) => `[${round(r.left)},${round(r.top)} ${round(r.right - r.left)}x${round(r.bottom - r.top)}]`;
  const union = (rects) => rects.reduce((u, r) => ({
    left: Math.min(u.left, r.left), top: Math.min(u.top, r.top),
    right: Math.max(u.right, r.right), bottom: Math.max(u.bottom, r.bottom),
  }));
  const inside = (inner, outer, by = slack) => inner.left >= outer.left - by && inner.top >= outer.top - by &&
    inner.right <= outer.right + by && inner.bottom <= outer.bottom + by;
  const overlap = (a, b) => Math.min(a.right, b.right) - Math.max(a.left, b.left) > slack &&
    Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > slack;
  const named = (el) => el.closest('[data-name]')?.dataset.name || '(unnamed)';
  const selector = (names) => [...names].map((n) => `[data-name="${n}"]`).join(',');
  const paperOf = (el) => el.closest(selector(paper))?.dataset.name;
  const bindingOf = (el) => el.closest(selector(binding))?.dataset.name;
  const windowBox = () => ({ left: 0, top: 0, right: innerWidth, bottom: innerHeight });

  // The ink of a drawn text: the rectangles of its glyph runs, one or more a line.
  const inkOf = (el) => {
    const rects = [];
    for (const line of el.children) {
      if (!line.classList.contains('ui-line')) continue;
      const range = document.createRange();
      range.selectNodeContents(line);
      for (const r of range.getClientRects()) if (r.width > 0 && r.height > 0) rects.push(box(r));
    }
    return rects;
  };

  // The page an element is drawn on: the flip page's face it belongs to; an element laid over the book
  // (the manual, a dialog) lies within the open pages; anything else within the window.
  const pageOf = (el) => {
    const face = [...ancestors(el)].find((a) => faces.has(a.dataset.name));
    if (face) {
      const side = face.closest('[data-name="leftPage"]') ? 'left page' : 'right page';
      return { name: side, box: box(face.getBoundingClientRect()), el: face };
    }
    const pages = [...document.querySelectorAll('[data-name="BookPagesGrid"]')].find((g) => window.onView(g));
    if (pages && pages.compareDocumentPosition(el) & Node.DOCUMENT_POSITION_FOLLOWING) {
      const open = box(pages.getBoundingClientRect());
      const r = el.getBoundingClientRect();
      const mid = { x: (r.left + r.right) / 2, y: (r.top + r.bottom) / 2 };
      if (mid.x > open.left && mid.x < open.right && mid.y > open.top && mid.y < open.bottom) {
        return { name: 'open pages', box: open, el: pages };
      }
    }
    return { name: 'window', box: windowBox(), el: null };
  };

  function* ancestors(el) {
    for (let a = el.parentElement; a && !a.classList.contains('ui-surface'); a = a.parentElement) yield a;
  }

  // The clipped ancestor that cuts the rectangle (a corner of it outside the clip), or null.
  const cutBy = (el, r) => {
    const corners = [[r.left + slack, r.top + slack], [r.right - slack, r.top + slack],
      [r.left + slack, r.bottom - slack], [r.right - slack, r.bottom - slack]].map(([x, y]) => new DOMPoint(x, y));
    for (const a of ancestors(el)) {
      if (!corners.every((p) => window.viewClip.clipLets(a, p))) return a;
    }
    return null;
  };

  // What hides what is drawn before it: a box with an opaque background, and a page's paper, drawn later
  // than the text and not holding it (a dialog over the book, the manual over the story's page).
  const opaque = (el) => /^rgb\(/.test(getComputedStyle(el).backgroundColor);
  const covers = () => [
    ...[...document.querySelectorAll('.ui-surface .ui-deco')].filter(opaque).map((d) => d.parentElement),
    ...[...document.querySelectorAll('.ui-surface .ui-img')].filter((el) => paperOf(el) || bindingOf(el)),
  ].filter((el) => window.onView(el));
  const hiddenBy = (el, ink, over) => {
    const mid = { x: (ink.left + ink.right) / 2, y: (ink.top + ink.bottom) / 2 };
    const later = (c) => el.compareDocumentPosition(c) & Node.DOCUMENT_POSITION_FOLLOWING;
    return over.find((c) => !c.contains(el) && later(c) &&
      inside({ left: mid.x, top: mid.y, right: mid.x, bottom: mid.y }, box(c.getBoundingClientRect()), 0));
  };

  // What the reader sees: texts and pictures displayed, not beneath a turned leaf or a collapsed part.
  // A text counts when any of its ink shows (its middle, or its top or bottom edge's middle): a line a
  // clip cuts through is on view.
  const showing = (el, ink) => {
    const x = (ink.left + ink.right) / 2;
    return [(ink.top + ink.bottom) / 2, ink.top + slack, ink.bottom - slack]
      .some((y) => window.onView(el, new DOMPoint(x, y)));
  };
  const drawnTexts = () => [...document.querySelectorAll('.ui-surface .ui-text')]
    .filter((el) => el.querySelector('.ui-line') && el.textContent.trim());
  const drawnPictures = () => [...document.querySelectorAll('.ui-surface .ui-img')]
    .filter((el) => el.getAttribute('src') && window.onView(el));

  // expect: { pages: [left, right] } the page numbers that lie open (null: not checked).
  function problems(expect = {}) {
    const found = [];
    const texts = [];
    const over = covers();
    for (const el of drawnTexts()) {
      const ink = inkOf(el);
      if (!ink.length) continue;
      const all = union(ink);
      if (!showing(el, all) || hiddenBy(el, all, over)) continue;
      const text = el.textContent.replace(/\s+/g, ' ').trim();
      const what = `"${text.slice(0, 40)}" (${named(el)}) ink ${show(all)}`;
      const own = box(el.getBoundingClientRect());
      if (!inside(all, own)) found.push(`${what} leaves its box ${show(own)}`);
      const page = pageOf(el);
      if (!inside(all, page.box)) found.push(`${what} leaves its ${page.name} ${show(page.box)}`);
      const cut = ink.map((r) => cutBy(el, r)).find((a) => a);
      if (cut) found.push(`${what} is cut by the clip of ${named(cut)} ${show(cut.getBoundingClientRect())}`);
      texts.push({ el, ink, what, text, page });
    }
    for (let i = 0; i < texts.length; i++) {
      for (let j = i + 1; j < texts.length; j++) {
        const a = texts[i];
        const b = texts[j];
        if (a.ink.some((r) => b.ink.some((s) => overlap(r, s)))) found.push(`${a.what} overlaps ${b.what}`);
      }
    }
    for (const t of texts) {
      if (named(t.el) !== 'TimeChannel' || !/^\d+$/.test(t.text) || !t.page.el) continue;
      const want = expect.pages?.[t.page.name === 'left page' ? 0 : 1];
      if (want != null && Number(t.text) !== want) {
        found.push(`the ${t.page.name}'s footer reads ${t.text}, not ${want}`);
      }
      const ink = union(t.ink);
      const off = (ink.left + ink.right) / 2 - (t.page.box.left + t.page.box.right) / 2;
      if (Math.abs(off) > centreSlack) {
        found.push(`the ${t.page.name}'s footer "${t.text}" is ${round(off)} px off its page's middle ` +
          `(ink ${show(ink)}, page ${show(t.page.box)})`);
      }
    }
    for (const el of drawnPictures()) {
      const r = box(el.getBoundingClientRect());
      const name = paperOf(el) || bindingOf(el) || named(el);
      const what = `the picture ${name} ${show(r)}`;
      const page = pageOf(el);
      if (binding.has(name)) continue;
      if (paper.has(name)) {
        // Paper may bleed under its page's clip: what of it shows lies within the page.
        const cut = cutBy(el, r);
        if (!cut && !inside(r, page.box) && page.el !== null) {
          found.push(`${what} shows past its ${page.name} ${show(page.box)}`);
        }
        continue;
      }
      if (!inside(r, page.box)) found.push(`${what} leaves its ${page.name} ${show(page.box)}`);
      const cut = cutBy(el, r);
      if (cut) found.push(`${what} is cut by the clip of ${named(cut)} ${show(cut.getBoundingClientRect())}`);
    }
    return found;
  }

  // The native lists (select) on view, with the rectangle inside their frame where the text is drawn.
  const lists = () => [...document.querySelectorAll('.ui-surface select')].filter((el) => window.onView(el))
    .map((el) => ({ name: named(el), text: el.selectedOptions[0]?.text || '', ...box(el.getBoundingClientRect()) }));

  // A list's picture cut from a screenshot (PNG, base64): what a list draws inside its frame is not in
  // the DOM, so it is read from the pixels.
  async function listPicture(png, list) {
    const picture = new Image();
    picture.src = `data:image/png;base64,${png}`;
    await picture.decode();
    const canvas = document.createElement('canvas');
    const left = Math.round(list.left);
    const top = Math.round(list.top);
    canvas.width = Math.round(list.right) - left;
    canvas.height = Math.round(list.bottom) - top;
    const g = canvas.getContext('2d');
    g.drawImage(picture, -left, -top);
    const { data, width, height } = g.getImageData(0, 0, canvas.width, canvas.height);
    return { width, height, at: (x, y) => data.subarray((y * width + x) * 4, (y * width + x) * 4 + 3) };
  }

  const distance = (p, q) => Math.abs(p[0] - q[0]) + Math.abs(p[1] - q[1]) + Math.abs(p[2] - q[2]);

  // The faults of a list's drawn text: ink (text-dark pixels) in rows outside the list's inner field,
  // the rows of the field's own colour between its frame's edges (a descender drawn through the lower
  // edge), or no text at all.
  async function listProblems(png) {
    const found = [];
    for (const list of lists()) {
      const { width, height, at } = await listPicture(png, list);
      const what = `the list ${list.name} ("${list.text}") ${show(list)}`;
      const middle = height >> 1;
      // The field's colour is the one most of the middle row has.
      const counts = new Map();
      for (let x = 0; x < width; x++) {
        const key = [...at(x, middle)].join();
        counts.set(key, (counts.get(key) || 0) + 1);
      }
      const field = [...counts].sort((a, b) => b[1] - a[1])[0][0].split(',').map(Number);
      const plain = (p) => distance(p, field) < 40;
      let edge = 0;
      while (edge < width && !plain(at(edge, middle))) edge += 1;
      // The text's part of a row: inside the frame's left edge, short of the arrow.
      const from = edge + 1;
      const to = Math.max(from + 1, Math.floor(width * 0.6));
      // A row of the field is mostly of its colour (text leaves most of it plain); a frame's row is not.
      const fieldRow = (y) => {
        let n = 0;
        for (let x = from; x < to; x++) if (plain(at(x, y))) n += 1;
        return n > 0.5 * (to - from);
      };
      let top = middle;
      while (top > 0 && fieldRow(top - 1)) top -= 1;
      let bottom = middle;
      while (bottom < height - 1 && fieldRow(bottom + 1)) bottom += 1;
      // Ink: pixels as dark against the field as text is; a row dark across the text's part is a frame.
      const inked = [];
      for (let y = 0; y < height; y++) {
        let ink = 0;
        for (let x = from; x < to; x++) if (distance(at(x, y), field) > 250) ink += 1;
        if (ink > 0 && ink < 0.6 * (to - from)) inked.push(y);
      }
      if (!inked.some((y) => y >= top && y <= bottom)) {
        found.push(`${what} shows no text in its field (rows ${top}-${bottom})`);
        continue;
      }
      const outside = inked.filter((y) => y < top || y > bottom || y === 0 || y === height - 1);
      // The box's own first and last rows are its edge even where no frame is drawn.
      if (outside.length) {
        found.push(`${what}: its text's ink is drawn in rows ${outside.join(', ')}, outside its field ` +
          `(rows ${top}-${bottom} of ${height}): its edge cuts it`);
      }
    }
    return found;
  }

  window.drawnPage = { problems, lists, listProblems };
})();

// The page runtime alone, in Chromium: batches written by hand, as the encoder writes them, and the
// events the runtime hands back.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openPage, ORIGIN } from './harness.mjs';

let browser;
let page;

before(async () => {
  browser = await launch();
  page = await openPage(browser, { width: 800, height: 600 });
  await page.evaluate(() => {
    window.events = [];
    UiRuntime.mount('uiroot');
    UiRuntime.setSink({
      // The host's answer: the native control topmost under the pointer (none unless a test says).
      mouse: (type, x, y, left) => {
        events.push(['mouse', type, x, y, left]);
        return window.nativeAt ? window.nativeAt(x, y) : 0;
      },
      wheel: (x, y, dx, dy) => { events.push(['wheel', dy]); return false; },
      key: (type, code) => { events.push(['key', type, code]); return code === 13; },
      text: (id, value) => { events.push(['text', id, value]); },
      select: (id, index) => { events.push(['select', id, index]); },
      focus: (id) => { events.push(['focus', id]); },
      resize: (w, h) => { events.push(['resize', w, h]); },
      draw: () => { events.push(['draw']); },
    });
  });
});

after(async () => {
  await browser?.close();
});

async function apply(batch) {
  await page.evaluate((b) => UiRuntime.apply(JSON.stringify(b)), batch);
}

test('nested nodes are placed relative to their parent, in child order, and destroyed with their subtree', async () => {
  await apply([
    ['cl'],
    ['c', 1, 'box'], ['c', 2, 'box'], ['c', 3, 'rect'], ['c', 4, 'box'],
    ['a', 1, 0, 0], ['a', 2, 1, 0], ['a', 3, 1, 2], ['a', 4, 2, 0],
    ['b', 1, 100, 50, 300, 200], ['b', 2, 10, 20, 100, 80], ['b', 3, 0, 0, 20, 20], ['b', 4, 5.5, 6.25, 10, 10],
    ['n', 1, 'Outer'], ['n', 2, 'Inner'], ['n', 4, 'Leaf'],
    // A border on the outer box must not move its children.
    ['bd', 1, '#8c7052ff', 2, 2, 2, 2, 10],
  ]);
  const r = await page.evaluate(() => {
    const rect = (n) => { const b = document.querySelector(`[data-name="${n}"]`).getBoundingClientRect(); return [b.x, b.y, b.width, b.height]; };
    const order = [...UiRuntime.element(1).children].filter((e) => e._uiId !== undefined).map((e) => e._uiId);
    return { inner: rect('Inner'), leaf: rect('Leaf'), order };
  });
  assert.deepEqual(r.inner, [110, 70, 100, 80]);
  assert.deepEqual(r.leaf, [115.5, 76.25, 10, 10]);
  assert.deepEqual(r.order, [3, 2], 'attach before a sibling puts the node under it');

  await apply([['d', 2], ['d', 4], ['a', 3, 0, 99]]);
  const after = await page.evaluate(() => ({
    count: UiRuntime.nodeCount(), leaf: document.querySelector('[data-name="Leaf"]'),
    moved: UiRuntime.element(3).parentNode === UiRuntime.surface(),
  }));
  assert.equal(after.count, 2, 'node 4 went with its parent; destroying it again is ignored');
  assert.equal(after.leaf, null);
  assert.ok(after.moved, 'attach moves a node to its new parent');
});

test('display operations map to CSS: visibility, opacity, z-index, matrix transform and clips', async () => {
  await apply([
    ['cl'], ['c', 1, 'box'], ['a', 1, 0, 0], ['b', 1, 0, 0, 100, 100],
    ['v', 1, 0], ['o', 1, 0.7], ['z', 1, 1], ['t', 1, 0.8, 0, 0, 0.8, 30, 20],
    ['k', 1, [[1, 0, 0, 150, 0, 150, 100, 0, 100]]],
  ]);
  let s = await page.evaluate(() => {
    const el = UiRuntime.element(1);
    const st = getComputedStyle(el);
    return [st.display, st.opacity, st.zIndex, el.style.transform, st.clipPath, st.transformOrigin];
  });
  assert.deepEqual(s, ['none', '0.7', '1', 'matrix(0.8, 0, 0, 0.8, 30, 20)',
    'polygon(evenodd, 0px 0px, 150px 0px, 150px 100px, 0px 100px)', '0px 0px']);
  await apply([['v', 1, 1], ['o', 1, 1], ['t', 1], ['k', 1, [[1, 0, 0, 10, 0, 10, 10], [1, 20, 20, 30, 20, 30, 30]]]]);
  s = await page.evaluate(() => {
    const st = getComputedStyle(UiRuntime.element(1));
    return [st.display, st.opacity, st.transform, st.clipPath];
  });
  assert.deepEqual(s, ['block', '1', 'none', 'path(evenodd, "M 0 0 L 10 0 L 10 10 Z M 20 20 L 30 20 L 30 30 Z")']);
  await apply([['k', 1]]);
  assert.equal(await page.evaluate(() => getComputedStyle(UiRuntime.element(1)).clipPath), 'none');
});

test('gradients are SVG gradients in bounding-box units whose axis and stops change in place', async () => {
  const grad = (x1, y1, o) => ['lg', 0, 0, x1, y1, o, 0, '#00000000', 0.5, '#00000060', 1, '#00000000'];
  await apply([['cl'], ['c', 1, 'box'], ['a', 1, 0, 0], ['b', 1, 0, 0, 381, 538], ['bg', 1, grad(1, 0, 0.5)],
    ['c', 2, 'ellipse'], ['a', 2, 0, 1], ['b', 2, 400, 0, 50, 50], ['f', 2, grad(0, 1, 1)]]);
  const read = () => page.evaluate(() => {
    const out = [];
    for (const id of [1, 2]) {
      const g = UiRuntime.element(id).querySelector('linearGradient');
      const shape = UiRuntime.element(id).querySelector('rect, ellipse');
      out.push({ units: g.getAttribute('gradientUnits'), axis: ['x1', 'y1', 'x2', 'y2'].map((a) => g.getAttribute(a)),
        stops: [...g.children].map((s) => [s.getAttribute('offset'), s.getAttribute('stop-color')]),
        fill: shape.getAttribute('fill'), opacity: shape.getAttribute('fill-opacity'), grads: UiRuntime.element(id).querySelectorAll('linearGradient').length });
    }
    return out;
  });
  let r = await read();
  assert.deepEqual(r[0].axis, ['0', '0', '1', '0']);
  assert.equal(r[0].units, 'objectBoundingBox');
  assert.equal(r[0].opacity, '0.5');
  assert.deepEqual(r[0].stops, [['0', '#00000000'], ['0.5', '#00000060'], ['1', '#00000000']]);
  assert.equal(r[0].fill, 'url(#ui-g1b)');
  assert.equal(r[1].fill, 'url(#ui-g2f)');
  await apply([['bg', 1, grad(0.3, 0.7, 1)]]);
  r = await read();
  assert.deepEqual(r[0].axis, ['0', '0', '0.3', '0.7']);
  assert.equal(r[0].grads, 1, 'the gradient is updated, not added again');
  await apply([['bg', 1, '#ff0000ff'], ['f', 2, null]]);
  const solid = await page.evaluate(() => [getComputedStyle(UiRuntime.element(1).querySelector('.ui-deco')).backgroundColor,
    UiRuntime.element(1).querySelector('svg'), UiRuntime.element(2).querySelector('ellipse').getAttribute('fill')]);
  assert.deepEqual(solid, ['rgb(255, 0, 0)', null, 'none']);
});

test('shapes: rectangle and ellipse strokes lie inside the box; paths are drawn from their figures', async () => {
  await apply([['cl'], ['c', 1, 'rect'], ['a', 1, 0, 0], ['b', 1, 0, 0, 100, 40], ['s', 1, '#000000ff', 4, 'butt', 'round'],
    ['rr', 1, 16, 16], ['f', 1, '#ffffffff'],
    ['c', 2, 'path'], ['a', 2, 0, 1], ['b', 2, 0, 50, 40, 30], ['g', 2, [[1, 0, 0, 40, 0, 20, 30], [0, 0, 0, 5, 5]]]]);
  const r = await page.evaluate(() => {
    const rect = UiRuntime.element(1).querySelector('rect');
    const path = UiRuntime.element(2).querySelector('path');
    return [['x', 'y', 'width', 'height', 'rx', 'stroke-width', 'stroke-linejoin'].map((a) => rect.getAttribute(a)), path.getAttribute('d')];
  });
  assert.deepEqual(r[0], ['2', '2', '96', '36', '16', '4', 'round']);
  assert.equal(r[1], 'M0 0L40 0L20 30ZM0 0L5 5');
});

test('text lines are drawn where layout put them, at the line height it measured', async () => {
  const css = '13px "Georgia"';
  const lh = await page.evaluate((c) => UiRuntime.lineHeight(c), css);
  await apply([['cl'], ['fn', 1, css], ['fn', 2, 'italic bold 13px "Georgia"'], ['c', 1, 'text'], ['a', 1, 0, 0], ['b', 1, 10, 10, 300, 2 * lh],
    ['tx', 1, [[0, 0, lh, 1, '#333333ff', 'You see ', 2, '#c85037ff', 'a door. '], [12.5, lh, lh, 1, '#333333ff', '<b>&amp;</b>']]]]);
  const r = await page.evaluate(({ c, lh }) => {
    const lines = [...UiRuntime.element(1).children];
    return lines.map((l) => {
      const b = l.getBoundingClientRect();
      return { x: b.x, y: b.y, h: b.height, w: b.width, text: l.textContent,
        measured: [...l.children].reduce((s, span) => s + UiRuntime.advance(span.style.font, span.textContent), 0) };
    });
  }, { c: css, lh });
  assert.equal(r.length, 2);
  assert.deepEqual([r[0].x, r[0].y, r[0].h], [10, 10, lh]);
  assert.deepEqual([r[1].x, r[1].y, r[1].h], [22.5, 10 + lh, lh]);
  assert.equal(r[1].text, '<b>&amp;</b>', 'text is text, never markup');
  for (const line of r) assert.ok(Math.abs(line.w - line.measured) <= 1, `drawn ${line.w} vs measured ${line.measured}`);
});

test('faces load when asked for or when text first needs them, and text is never measured without its face', async () => {
  // Faces with no local name, so the machine's own fonts cannot stand in.
  const loaded = (c) => page.evaluate((css) => document.fonts.check(css), c);
  assert.equal(await loaded('italic 16px "Arial Black"'), false, 'no face loads before it is asked for');
  await page.evaluate(() => UiRuntime.prepare(['italic 16px "Arial Black"']));
  assert.equal(await loaded('italic 16px "Arial Black"'), true, 'prepare loads the faces it is given');
  assert.equal(await loaded('italic 16px "Tahoma"'), false, 'and no others');

  // Measured at once, before anything loaded the face, and by a face of its own loaded from the same file.
  const css = 'italic bold 20px "Tahoma"';
  const text = 'Hello, world';
  assert.equal(await loaded(css), false);
  const [width, lh] = await page.evaluate(({ c, t }) => [UiRuntime.advance(c, t), UiRuntime.lineHeight(c)], { c: css, t: text });
  const reference = await page.evaluate(async (t) => {
    const face = new FontFace('Reference', 'url("libs/fonts/DejaVuSans-BoldOblique.ttf")', { style: 'italic', weight: '700' });
    document.fonts.add(face);
    await face.load();
    const ctx = document.createElement('canvas').getContext('2d');
    ctx.font = 'italic bold 20px "Reference"';
    const w = ctx.measureText(t).width;
    document.fonts.delete(face);
    return w;
  }, text);
  assert.equal(width, reference, 'measured with the face itself');
  assert.ok(lh >= 23 && lh <= 25, `line height ${lh}`);
  assert.equal(await loaded(css), true, 'and the face stays for the text drawn');
});

test('a picture asked for ahead of its node loads once, and the node draws it from the page', async () => {
  let requests = 0;
  await page.route(ORIGIN + '/pictures/**', (route) => {
    requests += 1;
    return route.fulfill({ status: 200, contentType: 'image/svg+xml',
      body: '<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="red"/></svg>' });
  });
  await page.evaluate(() => { UiRuntime.preloadImage('pictures/a.svg'); UiRuntime.preloadImage('pictures/a.svg'); });
  await page.waitForFunction(() => performance.getEntriesByType('resource').some((e) => e.name.endsWith('/pictures/a.svg')));
  await apply([['cl'], ['c', 1, 'img'], ['a', 1, 0, 0], ['b', 1, 0, 0, 10, 10], ['im', 1, 'pictures/a.svg']]);
  const natural = await page.evaluate(async () => {
    const img = UiRuntime.element(1);
    if (!img.complete) await new Promise((done) => img.addEventListener('load', done, { once: true }));
    return img.naturalWidth;
  });
  assert.equal(natural, 10);
  assert.equal(requests, 1);
});

// Dark pixels of a region of the page's screenshot, counted in the page (no image decoder here).
async function inkIn(region) {
  const png = (await page.screenshot({ clip: region })).toString('base64');
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const canvas = document.createElement('canvas');
    canvas.width = img.width;
    canvas.height = img.height;
    const ctx = canvas.getContext('2d');
    ctx.drawImage(img, 0, 0);
    const px = ctx.getImageData(0, 0, img.width, img.height).data;
    let ink = 0;
    for (let i = 0; i < px.length; i += 4) ink += px[i] + px[i + 1] + px[i + 2] < 600 ? 1 : 0;
    return ink;
  }, png);
}

test('a line box holds its glyphs: clipped to its box, a line loses no descender', async () => {
  // The version label's font first: its underscore was drawn below the line and cut off at the surface.
  const fonts = ['10px "Verdana"', '14px "Georgia"', '15px "Times New Roman"', '10px "Courier New"',
    '12px "Arial"', '24px "Georgia"', 'italic 17px "Palatino Linotype"', '13px "Tahoma"'];
  const text = 'Linux x86_64 (gjpqy_)';
  await page.evaluate(() => UiRuntime.ready);
  for (const [i, css] of fonts.entries()) {
    await page.evaluate((c) => document.fonts.load(c), css);
    const lh = await page.evaluate((c) => UiRuntime.lineHeight(c), css);
    const w = await page.evaluate(({ c, t }) => Math.ceil(UiRuntime.advance(c, t)) + 2, { c: css, t: text });
    const y = 20 + i * 60;
    const line = [[0, 0, lh, 10 + i, '#000000ff', text]];
    // The same line twice: once cut at its own box, once free.
    await apply([['cl'], ['fn', 10 + i, css], ['c', 1, 'text'], ['a', 1, 0, 0], ['b', 1, 20, y, w, lh],
      ['k', 1, [[1, 0, 0, w, 0, w, lh, 0, lh]]], ['tx', 1, line],
      ['c', 2, 'text'], ['a', 2, 0, 0], ['b', 2, 400, y, w, lh], ['tx', 2, line]]);
    const cut = await inkIn({ x: 16, y: y - 10, width: w + 8, height: lh + 20 });
    const free = await inkIn({ x: 396, y: y - 10, width: w + 8, height: lh + 20 });
    assert.ok(free > 0, `${css}: the line is drawn`);
    assert.equal(cut, free, `${css} (line height ${lh}): the glyphs lie inside the line box`);
  }
});

test('text boxes: value with the caret at the end, multi-line swap, focus and typing come back', async () => {
  await apply([['cl'], ['fn', 1, '14px "Georgia"'], ['c', 5, 'input'], ['a', 5, 0, 0], ['b', 5, 10, 300, 300, 20], ['n', 5, 'Command'],
    ['in', 5, 1, '#333333ff', 0, 0], ['iv', 5, 'look', 1], ['fo', 5]]);
  await page.keyboard.type('s');
  let r = await page.evaluate(() => {
    const el = document.querySelector('[data-name="Command"]');
    return { value: el.value, focused: document.activeElement === el, events: events.splice(0) };
  });
  assert.equal(r.value, 'looks', 'the caret was after the last character');
  assert.ok(r.focused);
  assert.deepEqual(r.events.filter((e) => e[0] !== 'key'), [['focus', 5], ['text', 5, 'looks']]);
  await page.keyboard.press('Enter');
  r = await page.evaluate(() => events.splice(0));
  assert.deepEqual(r, [['key', 'down', 13], ['key', 'up', 13]]);

  await apply([['in', 5, 1, '#333333ff', 1, 1]]);
  r = await page.evaluate(() => {
    const el = document.querySelector('[data-name="Command"]');
    return { tag: el.tagName, value: el.value, readOnly: el.readOnly, left: el.style.left,
      focused: document.activeElement === el, events: events.splice(0) };
  });
  assert.deepEqual(r, { tag: 'TEXTAREA', value: 'looks', readOnly: true, left: '10px', focused: true, events: [] },
    'the swap keeps the focus and tells the host nothing');
  await apply([['fo', 0]]);
  r = await page.evaluate(() => ({ active: document.activeElement === UiRuntime.surface(), events: events.splice(0) }));
  assert.ok(r.active);
  assert.deepEqual(r.events, [['focus', 0]]);
});

test('a batch gives its focus once its writes are in, and only where the focus is not already', async () => {
  // Each focus() call, with where the node stood when it came: a focus lays out what is written before it.
  await page.evaluate(() => {
    window.focusCalls = [];
    const focus = (window.nativeFocus = HTMLElement.prototype.focus);
    HTMLElement.prototype.focus = function (...args) {
      focusCalls.push([this._uiId, this.style.top]);
      return focus.apply(this, args);
    };
  });
  const cases = [
    { what: 'a new box, moved after its focus in the same batch', calls: [[7, '40px']], active: 7,
      batch: [['cl'], ['fn', 1, '14px "Georgia"'], ['c', 7, 'input'], ['a', 7, 0, 0], ['b', 7, 10, 20, 300, 20],
        ['in', 7, 1, '#333333ff', 0, 0], ['fo', 7], ['b', 7, 10, 40, 300, 20]] },
    { what: 'the box that holds the focus already', calls: [], active: 7, batch: [['fo', 7], ['b', 7, 10, 60, 300, 20]] },
    { what: 'the surface after the focused box was destroyed', calls: [], active: 'body', batch: [['d', 7], ['fo', 0]] },
    { what: 'the last of two in one batch', calls: [[8, '']], active: 8,
      batch: [['c', 8, 'input'], ['a', 8, 0, 0], ['fo', 0], ['fo', 8]] },
    { what: 'the surface while a box holds the focus', calls: [[0, '']], active: 0, batch: [['fo', 0]] },
  ];
  for (const c of cases) {
    await apply(c.batch);
    const r = await page.evaluate(() => {
      const a = document.activeElement;
      return { calls: focusCalls.splice(0), active: a === document.body ? 'body' : a._uiId };
    });
    assert.deepEqual(r, { calls: c.calls, active: c.active }, c.what);
  }
  await page.evaluate(() => { HTMLElement.prototype.focus = nativeFocus; events.splice(0); });
});

// A page turn moves a page's subtree to another slot: the text box in it keeps the focus through the
// move (the browser drops the focus of a node it takes out), so the host's focus asked for again afterwards
// finds it in place and lays nothing out.
test('a subtree moved to another parent or place keeps the focus it holds, and the host hears nothing', async () => {
  await apply([['cl'], ['fn', 1, '14px "Georgia"'], ['c', 1, 'box'], ['c', 2, 'box'], ['c', 3, 'box'], ['c', 4, 'box'],
    ['c', 5, 'input'], ['a', 1, 0, 0], ['a', 2, 0, 0], ['a', 3, 2, 0], ['a', 4, 1, 0], ['a', 5, 4, 0],
    ['in', 5, 1, '#333333ff', 0, 0], ['fo', 5]]);
  await page.evaluate(() => {
    window.focusCalls = [];
    window.blurs = 0;
    UiRuntime.element(5).addEventListener('blur', () => { blurs += 1; });
    const focus = (window.nativeFocus = HTMLElement.prototype.focus);
    HTMLElement.prototype.focus = function (...args) {
      focusCalls.push(this._uiId);
      return focus.apply(this, args);
    };
    events.splice(0);
  });
  const cases = [
    { what: 'to another parent', batch: [['a', 4, 2, 0], ['fo', 5]], parent: 2, next: null },
    { what: 'before a sibling in the same parent', batch: [['a', 4, 2, 3], ['fo', 5]], parent: 2, next: 3 },
  ];
  for (const c of cases) {
    await apply(c.batch);
    const r = await page.evaluate(() => {
      const box = UiRuntime.element(4);
      return { parent: box.parentNode._uiId, next: box.nextElementSibling?._uiId ?? null,
        active: document.activeElement._uiId, focusCalls: focusCalls.splice(0), blurs, events: events.splice(0) };
    });
    assert.deepEqual(r, { parent: c.parent, next: c.next, active: 5, focusCalls: [], blurs: 0, events: [] }, c.what);
  }
  await apply([['cl']]);
  await page.evaluate(() => { HTMLElement.prototype.focus = nativeFocus; events.splice(0); });
});

test('a batch reads no layout between its writes, also where it declares a font not measured yet', async () => {
  const reads = await page.evaluate((batch) => {
    const counted = [[Element.prototype, 'getBoundingClientRect'], [window, 'getComputedStyle']];
    const saved = counted.map(([owner, name]) => owner[name]);
    let n = 0;
    counted.forEach(([owner, name], k) => { owner[name] = function (...a) { n += 1; return saved[k].apply(this, a); }; });
    try {
      UiRuntime.apply(JSON.stringify(batch));
    } finally {
      counted.forEach(([owner, name], k) => { owner[name] = saved[k]; });
    }
    return n;
  }, [['cl'], ['fn', 9, 'italic 13px "Tahoma"'], ['c', 1, 'box'], ['a', 1, 0, 0], ['b', 1, 0, 0, 200, 100],
    ['c', 2, 'text'], ['a', 2, 1, 0], ['b', 2, 5, 5, 150, 20], ['tx', 2, [[0, 0, 17, 9, '#000000ff', 'Hello']]],
    ['bg', 1, '#ffffffff'], ['v', 2, 1], ['o', 1, 0.5]]);
  assert.equal(reads, 0);
});

test('a press beside the focused text box leaves the focus where the host put it', async () => {
  await apply([['cl'], ['fn', 1, '14px "Georgia"'], ['c', 5, 'input'], ['a', 5, 0, 0], ['b', 5, 10, 300, 300, 20],
    ['in', 5, 1, '#333333ff', 0, 0], ['fo', 5]]);
  await page.mouse.click(400, 100);
  const r = await page.evaluate(() => ({ kept: document.activeElement === UiRuntime.element(5),
    focus: events.splice(0).filter((e) => e[0] === 'focus') }));
  assert.deepEqual(r, { kept: true, focus: [['focus', 5]] });
  await page.mouse.click(20, 310);
  assert.ok(await page.evaluate(() => document.activeElement === UiRuntime.element(5)), 'a press on the box itself');
});

test('a native control takes the pointer only where the host finds it topmost under it', async () => {
  await apply([['cl'], ['fn', 1, '14px "Georgia"'], ['c', 5, 'input'], ['a', 5, 0, 0], ['b', 5, 10, 300, 300, 20],
    ['in', 5, 1, '#333333ff', 0, 0], ['fo', 0]]);
  const state = () => page.evaluate(() => ({
    focused: document.activeElement === UiRuntime.element(5),
    under: document.elementFromPoint(20, 310) === UiRuntime.element(5),
  }));
  // Something drawn lies over the box: the press is the surface's, the box keeps no focus.
  await page.evaluate(() => { window.nativeAt = () => 0; });
  await page.mouse.move(20, 310);
  await page.mouse.click(20, 310);
  assert.deepEqual(await state(), { focused: false, under: false }, 'covered');
  // Nothing over it: the browser hands it the pointer, and a press focuses it natively.
  await page.evaluate(() => { window.nativeAt = (x, y) => (x >= 10 && x < 310 && y >= 300 && y < 320 ? 5 : 0); });
  await page.mouse.move(21, 311);
  assert.deepEqual(await state(), { focused: false, under: true }, 'uncovered, after a move');
  await page.mouse.click(21, 311);
  assert.deepEqual(await state(), { focused: true, under: true }, 'uncovered, pressed');
  // Covered again while the pointer rests on it: the press that still reaches the box is refused.
  await apply([['fo', 0]]);
  await page.evaluate(() => { window.nativeAt = () => 0; });
  await page.mouse.down();
  await page.mouse.up();
  assert.equal((await state()).focused, false, 'covered without a move');
  await page.evaluate(() => { delete window.nativeAt; events.splice(0); });
});

test('a press the page loses without its release ends with a capture lost, once', async () => {
  await apply([['cl']]);
  const lostAfter = async (loseIt) => {
    await page.mouse.move(100, 100);
    await page.evaluate(() => events.splice(0));
    await page.mouse.down();
    await page.mouse.move(150, 120);
    await page.evaluate(loseIt);
    await page.mouse.up();
    return page.evaluate(() => events.splice(0).filter((e) => e[0] === 'mouse' && e[1] === 'lost').length);
  };
  assert.equal(await lostAfter(() => window.dispatchEvent(new Event('blur'))), 1, 'the window lost the focus');
  assert.equal(await lostAfter(() => UiRuntime.surface().dispatchEvent(new PointerEvent('pointercancel'))), 1,
    'the browser cancelled the pointer');
  assert.equal(await lostAfter(() => {}), 0, 'a press released in the page loses nothing');
});

test('keys: handled ones and PageUp/PageDown/Alt lose their browser default, others keep it', async () => {
  await apply([['cl'], ['fo', 0]]);
  const r = await page.evaluate(() => {
    const out = [];
    for (const keyCode of [13, 33, 34, 18, 65]) {
      const e = new KeyboardEvent('keydown', { keyCode, bubbles: true, cancelable: true });
      UiRuntime.surface().dispatchEvent(e);
      out.push([keyCode, e.defaultPrevented]);
    }
    events.splice(0);
    return out;
  });
  assert.deepEqual(r, [[13, true], [33, true], [34, true], [18, true], [65, false]]);
});

test('mouse: surface coordinates; moves and the release still arrive outside while the button is down', async () => {
  await page.evaluate(() => { document.getElementById('uiroot').style.inset = '20px 0 0 30px'; });
  // Let the browser settle hover state after the move of the surface (it may report a leave).
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  await page.evaluate(() => events.splice(0));
  await page.mouse.move(130, 70);
  await page.mouse.down();
  await page.mouse.move(5, 5);
  await page.mouse.up();
  const r = await page.evaluate(() => events.splice(0).filter((e) => e[0] === 'mouse'));
  await page.evaluate(() => { document.getElementById('uiroot').style.inset = ''; });
  assert.deepEqual(r.find((e) => e[1] === 'move'), ['mouse', 'move', 100, 50, false]);
  assert.deepEqual(r.find((e) => e[1] === 'down'), ['mouse', 'down', 100, 50, true]);
  assert.deepEqual(r.filter((e) => e[1] === 'move').at(-1), ['mouse', 'move', -25, -15, true]);
  assert.deepEqual(r.find((e) => e[1] === 'up'), ['mouse', 'up', -25, -15, false]);
});

test('the cursor the host names is shown on the surface', async () => {
  await apply([['cu', 'pointer']]);
  assert.equal(await page.evaluate(() => getComputedStyle(UiRuntime.surface()).cursor), 'pointer');
  await apply([['cu', 'default']]);
  assert.equal(await page.evaluate(() => getComputedStyle(UiRuntime.surface()).cursor), 'default');
});

test('keys reach the host also before anything has the focus', async () => {
  const r = await page.evaluate(() => {
    document.activeElement.blur();
    events.splice(0);
    const e = new KeyboardEvent('keydown', { keyCode: 13, bubbles: true, cancelable: true });
    document.body.dispatchEvent(e);
    return [events.splice(0), e.defaultPrevented];
  });
  assert.deepEqual(r, [[['key', 'down', 13]], true]);
});

test('select nodes list their items and report the chosen index', async () => {
  await apply([['cl'], ['c', 7, 'select'], ['a', 7, 0, 0], ['b', 7, 10, 10, 150, 22], ['it', 7, ['Arial', 'Georgia', 'Verdana']], ['se', 7, -1]]);
  let r = await page.evaluate(() => ({ n: UiRuntime.element(7).options.length, i: UiRuntime.element(7).selectedIndex }));
  assert.deepEqual(r, { n: 3, i: -1 });
  await page.evaluate(() => {
    const el = UiRuntime.element(7);
    el.selectedIndex = 2;
    el.dispatchEvent(new Event('change', { bubbles: true }));
  });
  r = await page.evaluate(() => events.splice(0).filter((e) => e[0] === 'select'));
  assert.deepEqual(r, [['select', 7, 2]]);
});

// A list is drawn in the font its box was measured for (WebKitGTK drew its own control font so low in
// the box that the descenders were cut), and stays a list.
test('select nodes draw their text in the font and colour they are given', async () => {
  await apply([['cl'], ['fn', 1, '11px "Georgia"'], ['c', 7, 'select'], ['a', 7, 0, 0], ['b', 7, 10, 10, 150, 19],
    ['it', 7, ['Georgia']], ['in', 7, 1, '#333333ff', 0, 0]]);
  const look = await page.evaluate(() => {
    const el = UiRuntime.element(7);
    const cs = getComputedStyle(el);
    return { tag: el.tagName, options: el.options?.length, size: cs.fontSize, family: cs.fontFamily, color: cs.color };
  });
  assert.deepEqual(look, { tag: 'SELECT', options: 1, size: '11px', family: 'Georgia', color: 'rgb(51, 51, 51)' });
});

test('services: snippets with bound arguments, failures reported, wake-ups in order', async () => {
  const r = await page.evaluate(async () => {
    const out = {};
    out.set = UiRuntime.runScript('localStorage.setItem($0, $1)', ['VEA_a', 'x"y']);
    out.get = UiRuntime.runScript('localStorage.getItem($0)', ['VEA_a']);
    out.missing = UiRuntime.runScript('localStorage.getItem($0)', ['VEA_none']);
    out.length = UiRuntime.runScript('localStorage.length', []);
    out.bad = UiRuntime.runScript('localStorage.nope($0)', ['a']);
    UiRuntime.runScript('localStorage.removeItem($0)', ['VEA_a']);
    const order = [];
    await new Promise((done) => {
      UiRuntime.schedule(() => order.push('t20'), 20);
      const cancelled = UiRuntime.schedule(() => order.push('never'), 5);
      UiRuntime.cancel(cancelled);
      UiRuntime.schedule(() => order.push('now1'), 0);
      UiRuntime.schedule(() => order.push('now2'), 0);
      UiRuntime.schedule(done, 40);
    });
    out.order = order;
    UiRuntime.callWindowFunction('noSuchFunction');
    window.resetStory = () => { throw new Error('boom'); };
    UiRuntime.callWindowFunction('resetStory');
    return out;
  });
  assert.deepEqual(r.set, [true, null]);
  assert.deepEqual(r.get, [true, 'x"y']);
  assert.deepEqual(r.missing, [true, null]);
  assert.equal(r.length[0], true);
  assert.match(r.length[1], /^\d+$/);
  assert.equal(r.bad[0], false);
  assert.deepEqual(r.order, ['now1', 'now2', 't20']);
});

test('zero-delay wakes run before a timer due after them, also on a page too busy to run them in time', async () => {
  const order = await page.evaluate(async () => {
    const order = [];
    await new Promise((done) => {
      UiRuntime.schedule(() => order.push('t10'), 10);
      UiRuntime.schedule(() => order.push('now1'), 0);
      UiRuntime.schedule(() => order.push('now2'), 0);
      UiRuntime.schedule(done, 60);
      // A busy page: the timer is overdue before the first wake runs, so its task is queued before the
      // second wake's.
      const start = performance.now();
      while (performance.now() - start < 30) { /* busy */ }
    });
    return order;
  });
  assert.deepEqual(order, ['now1', 'now2', 't10']);
});

test('the wakes a handled key runs in its task are held, and drawn once after the last', async () => {
  const r = await page.evaluate(() => {
    events.length = 0;
    const wakes = [];
    // Each wake asks for the next, as a turn that leaves work does.
    const turn = (n) => (held) => {
      wakes.push([n, held]);
      if (n < 3) UiRuntime.schedule(turn(n + 1), 0);
    };
    UiRuntime.schedule(turn(1), 0);
    document.dispatchEvent(new KeyboardEvent('keydown', { keyCode: 13, key: 'Enter', bubbles: true }));
    return { wakes, draws: events.filter((e) => e[0] === 'draw').length };
  });
  assert.deepEqual(r, { wakes: [[1, true], [2, true], [3, true]], draws: 1 });
});

test('a bad operation is reported and skipped, the rest of the batch still applies', async () => {
  const r = await page.evaluate(() => {
    const logged = [];
    const error = console.error;
    console.error = (m) => logged.push(String(m));
    try {
      UiRuntime.apply(JSON.stringify([['cl'], ['c', 1, 'box'], ['a', 1, 0, 0], ['tx', 1, 5], ['b', 1, 1, 2, 3, 4]]));
      UiRuntime.apply('[["c", 2');
    } finally {
      console.error = error;
    }
    return { logged: logged.length, left: UiRuntime.element(1).style.left };
  });
  assert.deepEqual(r, { logged: 2, left: '1px' });
});

test('the runtime raised no page errors', () => {
  assert.deepEqual(page.errors, []);
});

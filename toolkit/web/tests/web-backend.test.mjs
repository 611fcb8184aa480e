// The C++ web backend in Chromium, through the test-only wasm scene (tests/TestScene.cpp): what the page
// draws must be what the C++ side laid out, hit-tested, measured and animated.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { launch, openPage, HOST_PAGE, webBuild } from './harness.mjs';

const SCENE = 'toolkit_web_testscene.js';
let browser;
let page;

before(async () => {
  assert.ok(existsSync(path.join(webBuild, SCENE)),
    `${SCENE} is missing in ${webBuild}: build the WebAssembly build first (TOOLKIT_WEB_BUILD names its toolkit/web folder)`);
  browser = await launch();
  const html = HOST_PAGE.replace('</head>', `<script src="${SCENE}"></script></head>`);
  page = await openPage(browser, { width: 1000, height: 720, html, extra: {
    '/hello.txt': 'Hello, “Vellamore”.\n',
    '/images/spot.svg': '<svg xmlns="http://www.w3.org/2000/svg" width="10" height="5"><rect width="10" height="5" fill="#8c7052"/></svg>',
  } });
  await page.evaluate(async () => {
    window.scene = await window.createTestScene();
    // Let the first turns run: layout and the first batch.
    await new Promise((done) => setTimeout(done, 100));
  });
});

after(async () => {
  await browser?.close();
});

const cppElements = async () => JSON.parse(await page.evaluate(() => scene.sceneElements()));

test('DOM rectangles match the C++ layout within half a pixel', async () => {
  const elements = await cppElements();
  const dom = await page.evaluate((names) => {
    const origin = UiRuntime.surface().getBoundingClientRect();
    const out = {};
    for (const n of names) {
      const el = document.querySelector(`[data-name="${n}"]`);
      if (!el) continue;
      const b = el.getBoundingClientRect();
      out[n] = { x: b.x - origin.x, y: b.y - origin.y, w: b.width, h: b.height };
    }
    return out;
  }, elements.map((e) => e.name));
  assert.ok(elements.length >= 40, `the scene names its elements (${elements.length})`);
  for (const e of elements) {
    const d = dom[e.name];
    assert.ok(d, `no DOM node with data-name="${e.name}"`);
    for (const k of ['x', 'y', 'w', 'h']) {
      assert.ok(Math.abs(d[k] - e[k]) <= 0.5, `${e.name}.${k}: DOM ${d[k]} vs C++ ${e[k]}`);
    }
  }
});

test('pictures are drawn stretched to their laid-out box', async () => {
  const r = await page.evaluate(async () => {
    const img = document.querySelector('[data-name="Picture"]');
    if (!img.complete) await new Promise((done) => img.addEventListener('load', done, { once: true }));
    const b = img.getBoundingClientRect();
    return { tag: img.tagName, src: new URL(img.src).pathname, natural: img.naturalWidth, w: b.width, h: b.height };
  });
  const e = (await cppElements()).find((x) => x.name === 'Picture');
  assert.deepEqual([r.tag, r.src, r.natural], ['IMG', '/images/spot.svg', 10]);
  assert.ok(Math.abs(r.w - e.w) <= 0.5 && Math.abs(r.h - e.h) <= 0.5, `drawn ${r.w}x${r.h}, laid out ${e.w}x${e.h}`);
});

test('a click reaches the element the C++ hit test names, through a transform and a clip', async () => {
  // Points in the Master's own coordinates (it is scaled by 0.8 and moved); what each must hit.
  const cases = [
    { at: 'Target', x: 20, y: 20, expect: 'Target', why: 'inside the clip' },
    { at: 'Target', x: 80, y: 20, expect: 'Master', why: 'the target, but outside its canvas clip' },
    { at: 'Target', x: 20, y: 80, expect: 'Master', why: 'below the clip' },
    { at: 'Clipped', x: 10, y: 10, expect: 'Clipped', why: 'the clipped canvas itself' },
    { at: 'SeeThrough', x: 30, y: 30, expect: 'Master', why: 'a grid without background' },
    { at: 'Rotated', x: 40, y: 15, expect: 'Rotated', why: 'the centre of the rotated ellipse' },
    { at: 'Rotated', x: 3, y: 3, expect: 'Master', why: 'a corner of the ellipse box, rotated away' },
    { at: 'Triangle', x: 20, y: 5, expect: 'Triangle', why: 'inside the path' },
    { at: 'Triangle', x: 3, y: 27, expect: 'Master', why: 'inside the path box, outside its figure' },
    { at: 'CellB', x: 5, y: 5, expect: 'CellB', why: 'an untransformed cell with negative margin' },
  ];
  for (const c of cases) {
    const [x, y] = await page.evaluate(({ at, x, y }) => JSON.parse(scene.sceneToSurface(at, x, y)), c);
    const hit = await page.evaluate(({ x, y }) => scene.sceneHitTest(x, y), { x, y });
    assert.equal(hit, c.expect, `C++ hit test at ${c.at}(${c.x},${c.y}) = (${x.toFixed(1)},${y.toFixed(1)}): ${c.why}`);
    await page.mouse.click(x, y);
    const downs = JSON.parse(await page.evaluate(() => scene.sceneDowns()));
    assert.equal(downs.at(-1), c.expect, `click at ${c.at}(${c.x},${c.y}): ${c.why}`);
  }
});

test('drawn text width matches measured width within one pixel for the fonts of the game', async () => {
  const widths = JSON.parse(await page.evaluate(() => scene.sceneTextWidths()));
  assert.equal(widths.length, 27);
  const drawn = await page.evaluate((names) => names.map((n) => {
    const lines = document.querySelectorAll(`[data-name="${n}"] .ui-line`);
    const b = lines.length === 1 ? lines[0].getBoundingClientRect() : null;
    return b && { w: b.width, h: b.height, fontLoaded: document.fonts.check(lines[0].style.font) };
  }), widths.map((w) => w.name));
  widths.forEach((m, i) => {
    const d = drawn[i];
    assert.ok(d, `${m.name} is drawn as one line`);
    assert.ok(d.fontLoaded, `${m.name}: its face is loaded`);
    assert.ok(m.width > 100, `${m.name} measured ${m.width}`);
    assert.ok(Math.abs(d.w - m.width) <= 1, `${m.name}: drawn ${d.w} vs measured ${m.width}`);
    assert.ok(Math.abs(d.h - m.height) <= 0.01, `${m.name}: drawn line height ${d.h} vs measured ${m.height}`);
  });
});

test('a storyboard runs in real time', async () => {
  const r = await page.evaluate(async () => {
    const node = document.querySelector('[data-name="Animated"]');
    const offset = () => {
      const t = node.style.transform;
      return t ? new DOMMatrix(t).e : 0;
    };
    const start = scene.sceneStartStoryboard();
    const samples = [];
    for (;;) {
      await new Promise((done) => requestAnimationFrame(done));
      const [completions, completedAt] = JSON.parse(scene.sceneStoryboardState());
      samples.push([performance.now() - start, offset()]);
      if (completions > 0 && completedAt >= 0) {
        await new Promise((done) => setTimeout(done, 50));
        const state = JSON.parse(scene.sceneStoryboardState());
        return { samples, completedAfter: completedAt - start, final: offset(), completions: state[0],
          set: state[3].map(([t, x]) => [t - start, x]) };
      }
      if (performance.now() - start > 5000) return { samples, completedAfter: -1, final: offset(), completions, set: [] };
    }
  });
  assert.equal(r.completions, 1, 'Completed fires once');
  assert.ok(r.completedAfter >= 600, `completed after ${r.completedAfter} ms, not before its 600 ms`);
  assert.ok(r.completedAfter < 600 + 600, `completed after ${r.completedAfter} ms`);
  assert.equal(r.final, 200, 'holds its end value');
  // Each step sets the value of the wall-clock time its turn began at (not a fixed increment per frame).
  // The turn's clock is read before the set is recorded, so a value lies between the one of the previous
  // set's time and the one of its own: a loaded machine may delay a set, never move its value.
  assert.ok(r.set.length >= 5, `${r.set.length} steps`);
  const at = (t) => Math.min(200, (200 * t) / 600);
  r.set.forEach(([t, x], i) => {
    const before = i > 0 ? r.set[i - 1][0] : 0;
    assert.ok(x >= at(before) - 1 && x <= at(t) + 1, `at ${t.toFixed(1)} ms (previous set at ${before.toFixed(1)} ms) the value is ${x}`);
  });
  const drawn = r.samples.filter(([, x]) => x > 0 && x < 200);
  assert.ok(drawn.length >= 3, `drawn in between on ${drawn.length} frames`);
  for (let i = 1; i < r.samples.length; ++i) assert.ok(r.samples[i][1] >= r.samples[i - 1][1], 'never moves back');
});

test('the text box edits natively: focus, typing and keys reach the C++ element', async () => {
  await page.evaluate(() => scene.sceneFocusCommand());
  await page.waitForFunction(() => document.activeElement === document.querySelector('[data-name="Command"]'));
  await page.keyboard.type('look');
  await page.keyboard.press('Enter');
  const [text, focused, keys] = JSON.parse(await page.evaluate(() => scene.sceneInputState()));
  assert.equal(text, 'look');
  assert.equal(focused, 'Command');
  assert.deepEqual(keys.slice(-5), [76, 79, 79, 75, 13], 'key downs bubble from the focused box to the root');
  const prevented = await page.evaluate(() => [13, 65].map((keyCode) => {
    const e = new KeyboardEvent('keydown', { keyCode, bubbles: true, cancelable: true });
    document.querySelector('[data-name="Command"]').dispatchEvent(e);
    return e.defaultPrevented;
  }));
  assert.deepEqual(prevented, [true, false], 'the default of a handled key is suppressed, others are kept');
});

test('the cursor follows the element under the pointer', async () => {
  const cursorAt = async (name, x, y) => {
    const [sx, sy] = await page.evaluate(({ name, x, y }) => JSON.parse(scene.sceneToSurface(name, x, y)), { name, x, y });
    await page.mouse.move(sx, sy);
    await page.evaluate(() => new Promise((done) => setTimeout(done, 30)));
    return page.evaluate(() => getComputedStyle(UiRuntime.surface()).cursor);
  };
  assert.equal(await cursorAt('Target', 20, 20), 'pointer');
  assert.equal(await cursorAt('Master', 250, 20), 'default');
});

test('the root follows the size of the page', async () => {
  await page.setViewportSize({ width: 900, height: 650 });
  await page.evaluate(() => new Promise((done) => setTimeout(done, 100)));
  const root = (await cppElements()).find((e) => e.name === 'SceneRoot');
  const dom = await page.evaluate(() => {
    const b = document.querySelector('[data-name="SceneRoot"]').getBoundingClientRect();
    return [b.width, b.height];
  });
  await page.setViewportSize({ width: 1000, height: 720 });
  assert.deepEqual([root.w, root.h], [900, 650]);
  assert.deepEqual(dom, [900, 650]);
});

test('page services: storage snippets with bound values, failures as errors, text fetched on a later turn', async () => {
  const services = JSON.parse(await page.evaluate(() => scene.sceneServices()));
  assert.equal(services[0], null, 'setItem gives nothing');
  assert.equal(services[1], true, 'the value comes back as it was stored');
  assert.equal(services[2], null, 'a missing key gives none');
  assert.match(services[3], /^\d+$/, 'the length in its script text form');
  assert.ok(services[4] > 0, 'a failing snippet throws with a message');
  const r = await page.evaluate(async () => {
    scene.sceneFetch('hello.txt');
    const right = scene.sceneFetched();
    for (let i = 0; i < 100 && scene.sceneFetched() === 'pending'; ++i) await new Promise((d) => setTimeout(d, 10));
    const ok = scene.sceneFetched();
    scene.sceneFetch('missing.txt');
    for (let i = 0; i < 100 && scene.sceneFetched() === 'pending'; ++i) await new Promise((d) => setTimeout(d, 10));
    return [right, ok, scene.sceneFetched()];
  });
  assert.deepEqual(r, ['pending', 'text:Hello, “Vellamore”.\n', 'failed']);
});

// After a key the browser holds queued tasks back until it has drawn a frame: the turns a key asks
// for would land a frame late. They run within the key's event, a chain of them for up to a frame.
test('the turns a key asks for are drawn before its event is over, an endless chain of them for a while', async () => {
  const r = await page.evaluate(async () => {
    const shown = () => document.querySelector('[data-name="Chain"] .ui-line')?.textContent ?? '';
    const press = () => {
      for (const type of ['keydown', 'keyup']) {
        document.body.dispatchEvent(new KeyboardEvent(type, { keyCode: 113, bubbles: true, cancelable: true }));
      }
    };
    const idle = () => new Promise((done) => setTimeout(done, 50));
    await idle();
    scene.sceneSetChain(3);
    press();
    const chain = shown();
    await idle();
    scene.sceneSetChain(-1);
    press();
    const inTheKey = scene.sceneChainSteps();
    await idle();
    const later = scene.sceneChainSteps();
    scene.sceneSetChain(0);
    await idle();
    return { chain, inTheKey, later };
  });
  assert.equal(r.chain, 'step 3', 'the three steps drawn within the key event');
  assert.ok(r.inTheKey > 3, `several steps of an endless chain within the key event (${r.inTheKey})`);
  assert.ok(r.later > r.inTheKey, `the rest of the chain in later tasks (${r.inTheKey}, then ${r.later})`);
});

// A timer's task can wait behind queued keys past its time (a slow page): the turns a key asks for
// must not wait with it.
test('the turns a key asks for run within its event also while an earlier timer is overdue', async () => {
  const r = await page.evaluate(async () => {
    const shown = () => document.querySelector('[data-name="Chain"] .ui-line')?.textContent ?? '';
    const idle = () => new Promise((done) => setTimeout(done, 50));
    scene.sceneSetChain(0);
    await idle();
    const ticks = scene.sceneTimerTicks();
    scene.sceneStartTimer(5);
    const start = performance.now();
    while (performance.now() - start < 30) { /* the timer falls due while this task still runs */ }
    scene.sceneSetChain(2);
    for (const type of ['keydown', 'keyup']) {
      document.body.dispatchEvent(new KeyboardEvent(type, { keyCode: 113, bubbles: true, cancelable: true }));
    }
    const inTheKey = shown();
    await idle();
    return { inTheKey, ticked: scene.sceneTimerTicks() - ticks };
  });
  assert.equal(r.inTheKey, 'step 2', 'the steps drawn within the key event');
  assert.equal(r.ticked, 1, 'and the timer still ticks once');
});

// The turns run within the key for a frame's time at most: a key whose event took longer (a starved
// machine) may have left the second turn to the release, which then gives its own focus. Such a press
// shows nothing and is tried again.
test('of the focus moves the turns of a key ask for, the page is given the last one only', async () => {
  const r = await page.evaluate(async () => {
    const idle = () => new Promise((done) => setTimeout(done, 50));
    const press = (type) => document.body.dispatchEvent(new KeyboardEvent(type, { keyCode: 114, bubbles: true, cancelable: true }));
    for (let attempt = 1; ; ++attempt) {
      UiRuntime.surface().focus();
      await idle();
      const focused = [];
      const listener = (e) => focused.push(e.target.dataset.name || 'surface');
      document.addEventListener('focusin', listener);
      const start = performance.now();
      press('keydown');
      const keyTook = performance.now() - start;
      press('keyup');
      document.removeEventListener('focusin', listener);
      const state = JSON.parse(scene.sceneInputState());
      if (keyTook < 16 || attempt === 10) {
        return { focused, active: document.activeElement.dataset.name, host: state[1], attempt, keyTook };
      }
    }
  });
  assert.ok(r.keyTook < 16, `a key event within a frame in ${r.attempt} tries (the last took ${r.keyTook} ms)`);
  assert.deepEqual(r.focused, ['Command'], 'one focus change, to the command box');
  assert.equal(r.active, 'Command');
  assert.equal(r.host, 'Command', 'the C++ side has the same focus');
});

test('the turns of a key the page handles itself run after the browser typed its character', async () => {
  await page.evaluate(() => UiRuntime.surface().focus());
  await page.evaluate(() => new Promise((done) => setTimeout(done, 50)));
  await page.keyboard.press('g');
  await page.waitForFunction(() => document.activeElement?.dataset?.name === 'Note');
  const note = await page.evaluate(() => document.activeElement.value);
  assert.equal(note, '', 'the key typed nothing into the box its turn focused');
});

test('the scene raised no page errors', () => {
  assert.deepEqual(page.errors, []);
});

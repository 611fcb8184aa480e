// The pointer in Chromium as a reader uses it: a panel drawn over the page's native lists and text
// boxes takes the press where it lies (the colour picker over the settings rows, the "Quit?" veil over
// the command line), the lists and boxes take it where nothing lies over them, and a drag ends
// wherever its button comes up, inside the window or out of it, or where the page lost it. One
// reader's session.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  playerSession, waitForText, waitForNoText, clickText, boxOf, turnToStoryPage, typeCommand, reachCommandLine,
  openPages, waitForOpenPages, bookAtRest,
} from './player.mjs';

const player = playerSession();
const log = () => player.log();

const NATIVE = ['INPUT', 'SELECT', 'TEXTAREA'];

// The browser's own hit test on a grid over a rectangle (12 px apart): each point's element, named by
// its tag and the nearest element name, and whether it lies inside the node named `within`.
function sampleGrid(page, rect, within) {
  return page.evaluate(({ rect, within, natives }) => {
    const panel = within ? [...document.querySelectorAll(`[data-name="${within}"]`)].pop() : null;
    const points = [];
    for (let y = rect.y + 1; y < rect.y + rect.h; y += 12) {
      for (let x = rect.x + 1; x < rect.x + rect.w; x += 12) {
        const e = document.elementFromPoint(x, y);
        if (!e) continue;
        points.push({
          x, y, native: natives.includes(e.tagName), surface: e.classList.contains('ui-surface'),
          inPanel: !!panel && panel.contains(e), what: `${e.tagName}:${e.closest('[data-name]')?.dataset.name || ''}`,
        });
      }
    }
    return points;
  }, { rect, within, natives: NATIVE });
}

// How many sampled points went where, and the first of them.
function describe(points) {
  const count = {};
  for (const p of points) count[p.what] = (count[p.what] || 0) + 1;
  return `${JSON.stringify(count)}${points.length ? `, first at ${Math.round(points[0].x)},${Math.round(points[0].y)}` : ''}`;
}

const focusedElement = (page) => page.evaluate(() => ({
  tag: document.activeElement?.tagName, name: document.activeElement?.dataset?.name || '',
}));

// Whether any list of the page shows its dropdown (the browser's open state of a select).
const openDropdowns = (page) => page.evaluate(() => [...document.querySelectorAll('select')]
  .filter((s) => { try { return s.matches(':open'); } catch (e) { return false; } }).length);

const listValues = (page) => page.evaluate(() => [...document.querySelectorAll('select')].map((s) => s.selectedIndex));

const hexValue = (page) => page.evaluate(() =>
  [...document.querySelectorAll('[data-name="HexValue"]')].filter((e) => window.onView(e)).pop()?.textContent.trim());

const square = () => boxOf(player.page, 'rectSampleMonitor');
const at = (box, fx, fy) => ({ x: box.x + box.w * fx, y: box.y + box.h * fy });

test('the settings form opens and the first row\'s swatch opens the colour picker over the rows', async () => {
  const { page } = player;
  await waitForText(page, 'Click To Begin...', { timeout: 60000, context: log });
  await clickText(page, 'Click To Begin...');
  await clickText(page, 'Settings');
  await waitForText(page, 'Save Settings and Restart');
  const swatch = await page.evaluate(() => {
    const r = [...document.querySelectorAll('[data-name="BtnColor"]')].filter((e) => window.onView(e))[0]
      .getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  });
  await page.mouse.click(swatch.x, swatch.y);
  await waitForText(page, /^#[0-9A-F]{8}$/);
  assert.ok(await boxOf(page, 'ColorPickerPopup'), 'the picker is on view');
});

test('over the open colour picker every point is the drawn surface, never a list beneath it', async () => {
  const { page } = player;
  const points = await sampleGrid(page, await boxOf(page, 'ColorPickerPopup'), 'ColorPickerPopup');
  assert.ok(points.length > 300, `a grid over the picker (${points.length} points)`);
  const wrong = points.filter((p) => p.native || !(p.surface || p.inPanel));
  assert.equal(wrong.length, 0, `the picker takes every point: ${describe(wrong)}`);
});

test('a press in the middle of the colour square picks the colour and focuses no list, opens no dropdown', async () => {
  const { page } = player;
  const listsBefore = await listValues(page);
  const before = await hexValue(page);
  const middle = at(await square(), 0.5, 0.5);
  await page.mouse.click(middle.x, middle.y);
  await page.waitForTimeout(200);
  const picked = await hexValue(page);
  assert.notEqual(picked, before, 'the press picked a colour');
  assert.ok(!NATIVE.includes((await focusedElement(page)).tag), `no list has the focus: ${JSON.stringify(await focusedElement(page))}`);
  assert.equal(await openDropdowns(page), 0, 'no dropdown is open');
  // A second press there changes neither the colour nor any list.
  await page.mouse.click(middle.x, middle.y);
  await page.waitForTimeout(200);
  assert.equal(await hexValue(page), picked);
  assert.deepEqual(await listValues(page), listsBefore, 'no list changed');
});

test('a drag in the square let go outside the window ends there: moves with the button up change nothing', async () => {
  const { page } = player;
  const box = await square();
  for (const outside of [{ x: -40, y: -30 }, { x: 960, y: box.y + box.h / 2 }, { x: box.x + 20, y: 700 }]) {
    const start = at(box, 0.25, 0.3);
    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
    await page.mouse.move(outside.x, outside.y, { steps: 8 });
    await page.mouse.up();
    await page.waitForTimeout(100);
    const released = await hexValue(page);
    for (const [fx, fy] of [[0.8, 0.1], [0.1, 0.9], [0.6, 0.6]]) {
      const p = at(box, fx, fy);
      await page.mouse.move(p.x, p.y, { steps: 4 });
    }
    await page.waitForTimeout(100);
    assert.equal(await hexValue(page), released, `the colour stays after the release at ${JSON.stringify(outside)}`);
  }
});

test('a drag whose release the page never sees ends at the first move with the button up', async () => {
  const { page } = player;
  const cdp = await page.context().newCDPSession(page);
  const box = await square();
  const start = at(box, 0.7, 0.2);
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  const held = at(box, 0.4, 0.5);
  await page.mouse.move(held.x, held.y, { steps: 4 });
  await page.waitForTimeout(100);
  const dragged = await hexValue(page);
  // The button came up where the page could not see it: the next move says no button is down.
  for (const [fx, fy] of [[0.9, 0.9], [0.2, 0.1], [0.5, 0.8]]) {
    const p = at(box, fx, fy);
    await cdp.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: p.x, y: p.y, button: 'none', buttons: 0 });
  }
  await page.waitForTimeout(100);
  assert.equal(await hexValue(page), dragged, 'the colour stays where the drag ended');
  await page.mouse.up();
  await cdp.detach();
});

test('with the picker closed the lists take the press again and change by key', async () => {
  const { page } = player;
  const cancel = await page.evaluate(() => {
    const b = [...document.querySelectorAll('[data-name="ColorPickerPopup"] [data-name="BtnCancel"]')].pop();
    const r = b.getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  });
  await page.mouse.click(cancel.x, cancel.y);
  await page.waitForTimeout(300);
  assert.equal(await boxOf(page, 'ColorPickerPopup'), null, 'the picker is closed');
  const size = await page.evaluate(() => {
    const lists = [...document.querySelectorAll('[data-name="CBFontSize"]')].filter((e) => window.onView(e));
    const r = lists[lists.length - 1].getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2, index: lists[lists.length - 1].selectedIndex };
  });
  await page.mouse.click(size.x, size.y);
  await page.waitForTimeout(200);
  assert.deepEqual(await focusedElement(page), { tag: 'SELECT', name: 'CBFontSize' }, 'the list took the press');
  assert.equal(await openDropdowns(page), 1, 'its dropdown is open');
  await page.keyboard.press('Escape');
  await page.keyboard.press('ArrowDown');
  await page.waitForTimeout(200);
  const index = await page.evaluate(() => [...document.querySelectorAll('[data-name="CBFontSize"]')]
    .filter((e) => window.onView(e)).pop().selectedIndex);
  assert.equal(index, size.index + 1, 'the key chose the next size');
  await page.evaluate(() => document.activeElement?.blur());
  await clickText(page, 'Cancel');
  await waitForNoText(page, 'Save Settings and Restart');
});

test('under the "Quit?" veil no point reaches the command line, and a press on the veil leaves it unfocused', async () => {
  const { page } = player;
  await page.waitForTimeout(600);
  await clickText(page, 'Start a New Game');
  await waitForText(page, 'The island of Vellamore lies', { timeout: 60000, context: log });
  await turnToStoryPage(page);
  await typeCommand(page, 'quit');
  await waitForText(page, 'Are you sure you want to quit?');
  const line = await boxOf(page, '_tbInput');
  assert.ok(line, 'the command line lies under the veil');
  const points = await sampleGrid(page, { x: 0, y: 0, w: 900, h: 650 }, null);
  const wrong = points.filter((p) => p.native);
  assert.equal(wrong.length, 0, `the veil takes every point: ${describe(wrong)}`);
  await page.mouse.click(line.x + 20, line.y + line.h / 2);
  await page.waitForTimeout(200);
  assert.notEqual((await focusedElement(page)).name, '_tbInput', 'the hidden command line has no focus');
  await clickText(page, 'Cancel');
  await waitForNoText(page, 'Are you sure you want to quit?');
  await reachCommandLine(page);
  // Uncovered again, the command line takes the press.
  await page.mouse.click(line.x + 20, line.y + line.h / 2);
  await page.waitForTimeout(200);
  assert.equal((await focusedElement(page)).name, '_tbInput', 'the command line took the press');
});

test('a corner drag whose release the page never sees falls back, and Page Up turns again', async () => {
  const { page } = player;
  const story = await openPages(page);
  const left = await boxOf(page, 'leftPage');
  const cdp = await page.context().newCDPSession(page);
  await page.mouse.move(left.x + 4, left.y + left.h - 4);
  await page.mouse.down();
  await page.mouse.move(left.x + left.w * 1.4, left.y + left.h * 0.6, { steps: 10 });
  // The button came up where the page could not see it: the next moves say no button is down.
  for (const fx of [1.6, 1.2, 0.5]) {
    await cdp.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: left.x + left.w * fx, y: left.y + 40, button: 'none', buttons: 0 });
  }
  await cdp.detach();
  assert.ok(await bookAtRest(page, { timeout: 3000 }), 'the corner fell back and lies flat');
  assert.deepEqual(await openPages(page), story, 'no page turned');
  await page.keyboard.press('PageUp');
  await waitForOpenPages(page, (n) => n[0] === story[0] - 2, `two pages back from ${JSON.stringify(story)}`);
  // The release the page never saw comes at last, and finds nothing held.
  await page.mouse.up();
  await turnToStoryPage(page);
  assert.deepEqual(player.errors, []);
});

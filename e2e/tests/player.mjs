// What the player tests do as a reader does: look for the texts on screen, click and drag where they
// are drawn, type on the command line. The page draws every element as a DOM node that carries the
// element's name (data-name) and ignores the pointer itself: the C++ side hit-tests the coordinates, so
// every click here is a mouse action at a position, never a DOM click on a node.
import { mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import assert from 'node:assert/strict';
import { before, after } from 'node:test';
import { startBundleServer, launchChromium } from './browser.mjs';

// Screenshots go to the build folder (ctest sets the folder); each test names its own files.
export const artefactDir = process.env.VELLAMORE_ARTEFACTS || path.resolve('e2e-artefacts');

// The test's own scripts in the page, in both engines: window.onView and window.drawnTexts.
export const onViewScript = fileURLToPath(new URL('./on-view.js', import.meta.url));
export const drawnTextsScript = fileURLToPath(new URL('./drawn-texts.js', import.meta.url));
export const testScriptsSource = () => [onViewScript, drawnTextsScript].map((f) => readFileSync(f, 'utf8')).join('\n');

export async function saveScreenshot(page, name) {
  mkdirSync(artefactDir, { recursive: true });
  const file = path.join(artefactDir, name);
  await page.screenshot({ path: file });
  return file;
}

// Opens the player at "/" in a 900 x 650 view (the window's size) and collects its console.
// withoutLocalStorage: the page's "localStorage" is null, as the desktop window leaves it when the
// storage cannot be written. recordDrawnTexts false: no window.drawnTexts, and no observer of the page's
// nodes, which makes each of its DOM writes dearer (the benchmarks time those).
export async function openPlayer(browser, base, { withoutLocalStorage = false, recordDrawnTexts = true } = {}) {
  const context = await browser.newContext({ viewport: { width: 900, height: 650 } });
  const page = await context.newPage();
  if (withoutLocalStorage) {
    await page.addInitScript(() => Object.defineProperty(window, 'localStorage', { value: null }));
  }
  const consoleLines = [];
  const errors = [];
  page.on('console', (m) => {
    consoleLines.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  // Every line of text ever drawn, in order, with its time: a text may be on screen only briefly. Left
  // undefined when not recorded, so that a reader of it fails instead of seeing no text.
  if (recordDrawnTexts) await page.addInitScript({ path: drawnTextsScript });
  await page.addInitScript({ path: onViewScript });
  await page.goto(`${base}/`);
  return { page, consoleLines, errors, close: () => context.close() };
}

// One reader's session for a test file: the bundle server, Chromium and the player opened at "/"
// before the first test, all stopped after the last. The returned object is filled in `before`.
export function playerSession(options = {}) {
  const session = { log: () => session.consoleLines.slice(-15).join('\n') };
  let server;
  let browser;
  before(async () => {
    server = await startBundleServer();
    browser = await launchChromium();
    Object.assign(session, await openPlayer(browser, server.base, options));
  });
  after(async () => {
    await session.close?.();
    await browser?.close();
    server?.stop();
  });
  return session;
}

// The texts on screen: every drawn text block (its lines joined by blanks) and every text box value,
// with its rectangle, for the nodes that are displayed, not transparent and inside the view.
export function screenTexts(page) {
  return page.evaluate(() => {
    const out = [];
    for (const el of document.querySelectorAll('.ui-surface *')) {
      const lines = [...el.children].filter((c) => c.classList.contains('ui-line'));
      const isBox = el.tagName === 'INPUT' || el.tagName === 'TEXTAREA';
      if (!lines.length && !isBox) continue;
      if (!window.onView(el)) continue;
      const r = el.getBoundingClientRect();
      const text = isBox ? el.value : lines.map((l) => l.textContent).join(' ').replace(/\s+/g, ' ').trim();
      const named = el.closest('[data-name]');
      out.push({ text, name: named ? named.dataset.name : '', x: r.x, y: r.y, w: r.width, h: r.height });
    }
    return out;
  });
}

// All the text on screen as one string, for "does the reader see this" checks.
export async function screenText(page) {
  return (await screenTexts(page)).map((t) => t.text).join('\n');
}

// The same as running prose: the story lays each line out as its own block, so a phrase that wraps
// is found here and not in any one block.
export async function screenProse(page) {
  return (await screenTexts(page)).map((t) => t.text).join(' ').replace(/\s+/g, ' ');
}

export async function waitForProse(page, what, { timeout = 30000 } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const prose = await screenProse(page);
    if (matches(prose, what)) return prose;
    if (Date.now() > end) assert.fail(`"${what}" is not on screen after ${timeout} ms; on screen:\n${prose}`);
    await page.waitForTimeout(100);
  }
}

const matches = (text, what) => (what instanceof RegExp ? what.test(text) : text.includes(what));

// Waits until a text block on screen contains `what` (text or pattern); returns that block.
export async function waitForText(page, what, { timeout = 30000, context = () => '' } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const found = (await screenTexts(page)).find((t) => matches(t.text, what));
    if (found) return found;
    if (Date.now() > end) {
      assert.fail(`"${what}" did not appear on screen within ${timeout} ms; on screen:\n` +
        `${await screenText(page)}\n${context()}`);
    }
    await page.waitForTimeout(100);
  }
}

export async function waitForNoText(page, what, { timeout = 10000 } = {}) {
  const end = Date.now() + timeout;
  while ((await screenTexts(page)).some((t) => matches(t.text, what))) {
    if (Date.now() > end) assert.fail(`"${what}" is still on screen after ${timeout} ms`);
    await page.waitForTimeout(100);
  }
}

// The lines drawn so far, in the order they were first drawn.
export function drawnTexts(page) {
  return page.evaluate(() => window.drawnTexts.map((t) => t.text));
}

// The rectangle of the displayed element with that name (the last one when several are shown).
export async function boxOf(page, name) {
  return page.evaluate((n) => {
    const all = [...document.querySelectorAll(`[data-name="${n}"]`)].filter((e) => window.onView(e));
    if (!all.length) return null;
    const r = all[all.length - 1].getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height };
  }, name);
}

// Clicks the middle of the element named `name` once it is on view (waits up to 5 s for it).
export async function clickOn(page, name) {
  let box = null;
  for (let i = 0; i < 50 && !box; i++) {
    box = await boxOf(page, name);
    if (!box) await page.waitForTimeout(100);
  }
  assert.ok(box, `${name} is not on screen`);
  await page.mouse.click(box.x + box.w / 2, box.y + box.h / 2);
}

export async function isShown(page, name) {
  const box = await boxOf(page, name);
  return !!box && box.w > 0 && box.h > 0;
}

// Clicks the middle of the text block on screen that contains `what`.
export async function clickText(page, what) {
  const t = await waitForText(page, what);
  await page.mouse.click(t.x + t.w / 2, t.y + t.h / 2);
}

// The page numbers in the footers on screen, left to right (the game numbers its pages).
export async function pageNumbers(page) {
  const footers = (await screenTexts(page)).filter((t) => t.name === 'TimeChannel' && /^\d+$/.test(t.text));
  return footers.sort((a, b) => a.x - b.x).map((t) => Number(t.text));
}

// The numbers of the two pages that lie open, left and right (null for an empty side), read from the
// faces of the flip pages: also for pages whose footer is hidden.
export function openPages(page) {
  return page.evaluate(() => ['leftPage', 'rightPage'].map((side) => {
    const face = document.querySelector(`[data-name="${side}"] [data-name="page0"] [data-name="TimeChannel"]`);
    return face && /^\d+$/.test(face.textContent) ? Number(face.textContent) : null;
  }));
}

export async function waitForOpenPages(page, check, what, timeout = 10000) {
  const end = Date.now() + timeout;
  for (;;) {
    const numbers = await openPages(page);
    if (check(numbers)) return numbers;
    if (Date.now() > end) assert.fail(`page numbers ${JSON.stringify(numbers)}: expected ${what}`);
    await page.waitForTimeout(100);
  }
}

// In the page: the command line is up when its text box and its ">" lead are on screen.
export function commandLineShown() {
  const shown = (e) => e && window.onView(e);
  const lead = [...document.querySelectorAll('[data-name="_tbLeadText"]')].filter(shown).pop();
  const box = [...document.querySelectorAll('[data-name="_tbInput"]')].filter(shown).pop();
  return !!box && !!lead && lead.textContent.trim() === '>';
}

export function commandLineUp(page) {
  return page.evaluate(commandLineShown);
}

// Passes "<More>" prompts with a key, as a reader does, until the command line is up; returns how
// many prompts were passed.
export async function reachCommandLine(page, { timeout = 60000 } = {}) {
  const end = Date.now() + timeout;
  let passed = 0;
  for (;;) {
    if (await commandLineUp(page)) return passed;
    if (Date.now() > end) assert.fail(`no command line within ${timeout} ms; on screen:\n${await screenText(page)}`);
    if ((await screenTexts(page)).some((t) => t.text === '<More>')) {
      await page.keyboard.press('Space');
      passed += 1;
    }
    await page.waitForTimeout(200);
  }
}

// Types one command on the command line and presses Enter. The reader clicks into the command line
// only when it lacks the keyboard focus (two clicks on a page within 300 ms turn it).
export async function typeCommand(page, command) {
  const box = await boxOf(page, '_tbInput');
  assert.ok(box, 'the command line is on screen');
  const focused = await page.evaluate(() => document.activeElement?.dataset?.name === '_tbInput' &&
    window.onView(document.activeElement));
  if (!focused) await page.mouse.click(box.x + 5, box.y + box.h / 2);
  await page.keyboard.type(command, { delay: 15 });
  await page.keyboard.press('Enter');
}

// Types a command and waits for the turn to end with the command line up again.
export async function playTurn(page, command) {
  await typeCommand(page, command);
  await waitForText(page, '>' + command);
  await page.waitForTimeout(100);
  return reachCommandLine(page);
}

// From the cover to a running game on the first history spread, for the benchmarks.
export async function openBookAndStartGame(page) {
  await clickText(page, 'Click To Begin...');
  await clickText(page, 'Start a New Game');
  await waitForProse(page, 'The island of Vellamore lies');
}

// "save" on the command line, the title typed in the save dialog and saved; back at the command line
// once the story has answered.
export async function saveGameAs(page, title) {
  await typeCommand(page, 'save');
  await waitForText(page, 'Save Game');
  await clickOn(page, 'TbTitle');
  await page.keyboard.type(title, { delay: 15 });
  await clickOn(page, 'BtnSave');
  await waitForNoText(page, 'Save Game');
  await reachCommandLine(page);
}

// Whether the story page (the page with the command line) lies open as a face of the book, not just
// glimpsed on a curling leaf.
function storyPageOpen(page) {
  return page.evaluate(() => [...document.querySelectorAll('[data-name="_tbInput"]')].some((e) =>
    e.closest('[data-name="page0"]') && window.onView(e)));
}

// Whether the book was turned past the story page: it lies on the left flip page's leaf or beneath it.
function storyPageBehind(page) {
  return page.evaluate(() => [...document.querySelectorAll('[data-name="_tbInput"]')].some((e) =>
    e.closest('[data-name="leftPage"]') && !e.closest('[data-name="page0"]')));
}

// Waits until no leaf of the book moves (a flip page shows its shadow from the press or the start of
// a turn until it lies flat again), and a little longer: a key pressed while a turn settles is refused.
// Whether it came to rest within the time.
export async function bookAtRest(page, { timeout = 10000 } = {}) {
  const end = Date.now() + timeout;
  const moving = () => page.evaluate(() => [...document.querySelectorAll('[data-name="gridShadow"]')]
    .some((e) => e.checkVisibility()));
  while (Date.now() < end) {
    if (!(await moving())) {
      await page.waitForTimeout(300);
      if (!(await moving())) return true;
    }
    await page.waitForTimeout(100);
  }
  return false;
}

// Turns to the story page with the command line, one key at a time and each only once the book is at
// rest: a key that a slow page takes only after the turn before it has ended turns once more, and a
// book that went past the story page is turned back.
export async function turnToStoryPage(page) {
  for (let i = 0; i < 12; i++) {
    await bookAtRest(page);
    if (await storyPageOpen(page)) break;
    await page.keyboard.press((await storyPageBehind(page)) ? 'PageUp' : 'PageDown');
  }
  await reachCommandLine(page);
}

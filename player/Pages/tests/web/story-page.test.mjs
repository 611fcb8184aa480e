// The story page in Chromium: the real page folder of the WebAssembly build (host page, loader, the
// application with the game's story image) served from 127.0.0.1 (a secure context: the loader checks
// integrity with crypto.subtle). The reader opens the cover, starts a new game from the contents page,
// turns to the story and plays three turns, typing as a reader types.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { existsSync, readFileSync, statSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const repoRoot = path.resolve(here, '..', '..', '..', '..');
const require = createRequire(path.join(repoRoot, 'e2e', 'package.json'));
const { chromium } = require('playwright-core');

const pageDir = path.resolve(process.env.VELLAMORE_PAGE_DIR || path.join(repoRoot, 'build-wasm', 'page'));
const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.json': 'application/json',
  '.wasm': 'application/wasm', '.ttf': 'font/ttf', '.png': 'image/png', '.jpg': 'image/jpeg', '.xaml': 'text/xml',
};

let server;
let base;
let browser;
let page;
const consoleLines = [];
const errors = [];

// Serves the page folder; a path outside it or not in it answers 404.
function startServer() {
  server = http.createServer((request, response) => {
    let rel = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname).replace(/^\/+/, '');
    if (rel === '') rel = 'index.html';
    const file = path.resolve(pageDir, rel);
    if (!file.startsWith(pageDir + path.sep) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404, { 'content-type': 'text/plain' });
      response.end('not found');
      return;
    }
    response.writeHead(200, { 'content-type': TYPES[path.extname(file)] || 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    base = `http://127.0.0.1:${server.address().port}`;
    resolve();
  }));
}

before(async () => {
  assert.ok(existsSync(path.join(pageDir, 'index.html')), `no page folder at ${pageDir} (VELLAMORE_PAGE_DIR)`);
  await startServer();
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  page = await browser.newPage({ viewport: { width: 900, height: 650 } });
  page.on('console', (m) => consoleLines.push(m.text()));
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(base + '/');
});

after(async () => {
  await browser?.close();
  await new Promise((resolve) => (server ? server.close(resolve) : resolve()));
});

const log = () => consoleLines.slice(-12).join(' | ');

// The drawn nodes let the mouse through to the surface, so a reader's click is a click at the spot.
async function clickOn(name) {
  const box = await page.locator(`[data-name="${name}"]`).first().boundingBox();
  assert.ok(box, `${name} is not on the page`);
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
}

async function textOf(name) {
  return page.evaluate((n) => document.querySelector(`[data-name="${n}"]`)?.innerText ?? null, name);
}

// What the story page shows: the state of its command line and "More" prompt, and its text.
// The story page is a left-hand page: on view it is the flip control's left page. Under the turning
// sheet the next pages wait fully clipped away.
const storyState = () => page.evaluate(() => {
  const clippedAway = (e) => { for (; e; e = e.parentElement) if (/^polygon\(evenodd, 0px 0px\)$/.test(e.style.clipPath)) return true; return false; };
  const shown = (e) => !!e && e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden' && !clippedAway(e);
  const box = document.querySelector('[data-name="_tbInput"]');
  const lead = document.querySelector('[data-name="_tbLeadText"]');
  const more = [...document.querySelectorAll('[data-name="TBMore"]')].find(shown);
  const panel = box?.closest('[data-name="ContentPanel"]');
  const input = box && (box.matches('input, textarea') ? box : box.querySelector('input, textarea'));
  return {
    lineReady: shown(box) && !!panel && !!box.closest('[data-name="leftPage"]') && lead?.innerText.trim() === '>',
    more: !!more,
    boxText: input ? input.value : null,
    focused: document.activeElement?.closest('[data-name]')?.dataset?.name ?? null,
    text: panel ? panel.innerText : '',
  };
});

// Waits until the command line stands in line mode on the story page. A "More" prompt is passed
// with a key, but only while it is shown: a key pressed at the command line would be typed into it.
async function reachCommandLine(what) {
  for (let i = 0; i < 60; i++) {
    const state = await storyState();
    if (state.lineReady) return state;
    if (state.more) {
      await page.waitForTimeout(1100); // the prompt counts keys only from one second after it shows
      if ((await storyState()).more) await page.keyboard.press('Space');
    } else {
      await page.waitForTimeout(250);
    }
  }
  assert.fail(`no command line came ${what}: ${log()}`);
}

// The command line takes the focus back within a quarter of a second of being placed.
async function focusedLine(what) {
  for (let i = 0; i < 10; i++) {
    const state = await storyState();
    if (state.focused === '_tbInput') return state;
    await page.waitForTimeout(100);
  }
  assert.fail(`the command line does not hold the focus (${what})`);
}

test('the cover opens, a new game starts and three typed turns come back with echo, reply and the command line', async () => {
  await page.waitForFunction(() => document.querySelector('[data-name="LoadingText"]')?.innerText === 'Click To Begin...',
    null, { timeout: 60000 }).catch(() => assert.fail(`the cover never read "Click To Begin...": ${log()}`));
  assert.ok(consoleLines.some((l) => l.includes('[VEA] Page_Loaded: LoadStory complete.')), log());
  assert.match(await textOf('CreditsText') ?? '', /\u00a9/, 'the credits page carries the story\'s credits');

  await clickOn('LoadingText');
  await page.waitForFunction(() => !document.querySelector('[data-name="BookCover"]')?.getClientRects().length);
  await clickOn('BtnStartNewGame');
  // The book opens the game at its first history page; the reader turns forward to the story.
  for (let i = 0; i < 6 && !(await storyState()).lineReady; i++) {
    await page.waitForTimeout(400);
    if (!(await storyState()).lineReady) await page.keyboard.press('PageDown');
  }
  let state = await reachCommandLine('after the start');
  assert.match(state.text, /The Quay/, 'the opening room stands on the story page');

  for (const command of ['look', 'north', 'ask ansel about key']) {
    assert.equal(state.boxText, '', `the command line is empty before "${command}"`);
    state = await focusedLine(command);
    const before = state.text;
    await page.keyboard.type(command, { delay: 20 });
    await page.keyboard.press('Enter');
    // The line leaves the page at once, its echo stays.
    await page.waitForFunction(() => !document.querySelector('[data-name="_tbInput"]')?.closest('[data-name="ContentPanel"]'),
      null, { timeout: 5000 }).catch(() => {});
    state = await reachCommandLine(`after "${command}"`);
    const added = state.text.slice(state.text.lastIndexOf('>' + command));
    assert.ok(state.text.includes('>' + command), `echo of "${command}" not shown:\n${state.text}`);
    assert.notEqual(state.text, before, `no reply to "${command}"`);
    // Below the echo: the story's reply, then the prompt with the command line.
    const reply = added.slice(('>' + command).length).replace(/\s*>\s*$/, '').trim();
    assert.ok(reply.length > 0, `the reply to "${command}" is empty:\n${state.text}`);
    assert.ok(/>\s*$/.test(state.text), `the prompt does not end the text after "${command}"`);
  }
  await focusedLine('at the end');
  assert.ok(!consoleLines.some((l) => l.includes('Engine.RunAsync failed')), log());
  assert.deepEqual(errors, []);
});

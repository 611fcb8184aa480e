// The story page in Chromium: the real page folder of the WebAssembly build (host page, loader, the
// application with the game's story image) served by request interception; three turns typed as a
// reader types them.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const repoRoot = path.resolve(here, '..', '..', '..', '..');
const require = createRequire(path.join(repoRoot, 'e2e', 'package.json'));
const { chromium } = require('playwright-core');

const pageDir = path.resolve(process.env.VELLAMORE_PAGE_DIR || path.join(repoRoot, 'build-wasm', 'page'));
// localhost is a secure context: the loader checks integrity with crypto.subtle.
const ORIGIN = 'http://localhost:9';
const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.json': 'application/json',
  '.wasm': 'application/wasm', '.ttf': 'font/ttf', '.png': 'image/png', '.jpg': 'image/jpeg', '.xaml': 'text/xml',
};

let browser;
let page;
const consoleLines = [];
const errors = [];

before(async () => {
  assert.ok(existsSync(path.join(pageDir, 'index.html')), `no page folder at ${pageDir} (VELLAMORE_PAGE_DIR)`);
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  page = await browser.newPage({ viewport: { width: 900, height: 650 } });
  page.on('console', (m) => consoleLines.push(m.text()));
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.route(ORIGIN + '/**', async (route) => {
    const url = new URL(route.request().url());
    let rel = decodeURIComponent(url.pathname.replace(/^\/+/, ''));
    if (rel === '') rel = 'index.html';
    const file = path.join(pageDir, rel);
    if (!file.startsWith(pageDir) || !existsSync(file)) return route.fulfill({ status: 404, body: 'not found' });
    return route.fulfill({ status: 200, contentType: TYPES[path.extname(file)] || 'application/octet-stream',
      body: readFileSync(file) });
  });
  await page.goto(ORIGIN + '/');
});

after(async () => {
  await browser?.close();
});

const commandLine = () => page.locator('[data-name="_tbInput"]').last();

// The text the story page shows, as the reader sees it.
const storyText = () => page.evaluate(() => {
  const panel = document.querySelector('[data-name="StoryBookPage"]') || document.body;
  return panel.innerText;
});

// Passes "More" prompts with a key until the command line in line mode is on the page.
async function reachCommandLine() {
  for (let i = 0; i < 30; i++) {
    const ready = await page.evaluate(() => {
      const lead = [...document.querySelectorAll('[data-name="_tbLeadText"]')].pop();
      const box = [...document.querySelectorAll('[data-name="_tbInput"]')].pop();
      return !!box && box.offsetParent !== null && !!lead && lead.innerText.trim() === '>';
    });
    if (ready) return;
    await page.waitForTimeout(1100);
    await page.keyboard.press('Space');
  }
  assert.fail(`no command line came: ${consoleLines.slice(-10).join(' | ')}`);
}

test('the story opens and three typed turns come back with echo, reply and the command line', async () => {
  await reachCommandLine();
  assert.ok(consoleLines.some((l) => l.includes('[VEA] Page_Loaded: LoadStory complete.')), consoleLines.join('\n'));
  for (const command of ['look', 'north', 'ask ansel about key']) {
    const before = await storyText();
    await commandLine().click();
    await page.keyboard.type(command, { delay: 20 });
    await page.keyboard.press('Enter');
    await page.waitForTimeout(300);
    await reachCommandLine();
    const after = await storyText();
    assert.ok(after.includes('>' + command), `echo of "${command}" not shown`);
    assert.notEqual(after, before, `no reply to "${command}"`);
    const focused = await page.evaluate(() => document.activeElement?.dataset?.name ||
      document.activeElement?.closest('[data-name]')?.dataset?.name);
    assert.equal(focused, '_tbInput', 'the command line holds the focus again');
  }
  assert.ok(!consoleLines.some((l) => l.includes('Engine.RunAsync failed')), consoleLines.join('\n'));
  assert.deepEqual(errors, []);
});

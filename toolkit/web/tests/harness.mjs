// Shared set-up of the web backend's browser tests: Debian's Chromium driven by playwright-core (from
// e2e/node_modules), pages served by request interception from the source and build folders (no port).
import { createRequire } from 'node:module';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const webSource = path.resolve(here, '..');
export const repoRoot = path.resolve(webSource, '..', '..');

const require = createRequire(path.join(repoRoot, 'e2e', 'package.json'));
const { chromium } = require('playwright-core');

// The wasm build folder of toolkit/web (holds libs/ and the test scene).
export const webBuild = path.resolve(process.env.TOOLKIT_WEB_BUILD || path.join(repoRoot, 'build-wasm', 'toolkit', 'web'));

export const ORIGIN = 'http://toolkit.test';

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.ttf': 'font/ttf', '.png': 'image/png', '.svg': 'image/svg+xml',
};

export const HOST_PAGE = `<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>toolkit test</title>
<style>html, body { margin: 0; height: 100%; overflow: hidden; } #uiroot { position: fixed; inset: 0; }</style>
<script src="libs/ui-runtime.js"></script>
</head><body><div id="uiroot"></div></body></html>`;

// Where a request path is read from: the runtime and its styles from the sources (the build only copies
// them), fonts from the build's libs/fonts when it has them, else from Debian's font folders; everything
// else from the build folder.
function fileFor(urlPath) {
  const rel = decodeURIComponent(urlPath.replace(/^\/+/, ''));
  if (rel.startsWith('libs/fonts/')) {
    const built = path.join(webBuild, rel);
    if (existsSync(built)) return built;
    const base = path.basename(rel);
    for (const dir of ['/usr/share/fonts/truetype/liberation', '/usr/share/fonts/truetype/dejavu']) {
      if (existsSync(path.join(dir, base))) return path.join(dir, base);
    }
    return null;
  }
  if (rel.startsWith('libs/')) return path.join(webSource, rel.slice('libs/'.length));
  return path.join(webBuild, rel);
}

export async function launch() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
}

// A page of the given size showing HOST_PAGE (or `html`), with `extra` = {path: body} served as well.
export async function openPage(browser, { width = 900, height = 650, html = HOST_PAGE, extra = {} } = {}) {
  const page = await browser.newPage({ viewport: { width, height } });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  // Failed requests are the tests' own business (some fetch missing files on purpose).
  page.on('console', (m) => {
    if (m.type() === 'error' && !m.text().startsWith('Failed to load resource')) errors.push(m.text());
  });
  await page.route(ORIGIN + '/**', async (route) => {
    const url = new URL(route.request().url());
    if (url.pathname === '/' || url.pathname === '/index.html') {
      return route.fulfill({ status: 200, contentType: 'text/html', body: html });
    }
    if (Object.prototype.hasOwnProperty.call(extra, url.pathname)) {
      return route.fulfill({ status: 200, contentType: TYPES[path.extname(url.pathname)] || 'text/plain',
        body: extra[url.pathname] });
    }
    const file = fileFor(url.pathname);
    if (!file || !existsSync(file)) return route.fulfill({ status: 404, body: 'not found' });
    return route.fulfill({ status: 200, contentType: TYPES[path.extname(file)] || 'application/octet-stream',
      body: readFileSync(file) });
  });
  await page.goto(ORIGIN + '/');
  await page.evaluate(() => window.UiRuntime.ready);
  page.errors = errors;
  return page;
}

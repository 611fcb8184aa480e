// The host page and its start-up, served from the embedded table exactly as the window gets it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startBundleServer, launchChromium } from './browser.mjs';

let server;
let browser;

before(async () => {
  server = await startBundleServer();
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  server?.stop();
});

async function newPage() {
  const context = await browser.newContext({ viewport: { width: 900, height: 650 } });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  page.on('pageerror', (error) => errors.push(String(error)));
  return { page, errors };
}

test('the host page is served as stored: CRLF lines, no byte-order mark, its head and divisions', async () => {
  const response = await fetch(`${server.base}/`);
  assert.equal(response.status, 200);
  assert.equal(response.headers.get('content-type'), 'text/html');
  const bytes = new Uint8Array(await response.arrayBuffer());
  assert.notDeepEqual([...bytes.slice(0, 3)], [0xef, 0xbb, 0xbf]);
  const text = new TextDecoder().decode(bytes);
  assert.ok(text.startsWith('<!DOCTYPE html>\r\n'));
  assert.equal(text.replace(/\r\n/g, '').includes('\n'), false, 'every line ends with CR LF');
  for (const part of [
    '<html style="height: 100%;">', '<meta charset="utf-8" />',
    'content="width=device-width, initial-scale=1.0, maximum-scale=1.0, user-scalable=no"',
    '<title>Vellamore</title>', '<base href="/" />', '<div id="app">Loading...</div>',
    'style="position: relative; width: 100%; height: 100%; overflow-x: hidden; overflow-y: hidden"',
  ]) assert.ok(text.includes(part), part);
  assert.deepEqual(new Uint8Array(await (await fetch(`${server.base}/index.html`)).arrayBuffer()), bytes);
});

test('the served files carry their content types and the query changes nothing', async () => {
  for (const [path, type] of [
    ['/_framework/loader.js', 'text/javascript'], ['/_framework/boot.json', 'application/json'],
    ['/_framework/vellamore.wasm', 'application/wasm'], ['/_framework/vellamore.js', 'text/javascript'],
    ['/no/such/file.js', 'text/html'],
  ]) {
    const plain = await fetch(server.base + path);
    assert.equal(plain.status, 200, path);
    assert.equal(plain.headers.get('content-type'), type, path);
    const dated = await fetch(`${server.base}${path}?date=2026-12-15T10:00:00.000Z`);
    assert.deepEqual(Buffer.from(await dated.arrayBuffer()), Buffer.from(await plain.arrayBuffer()), path);
  }
});

test('"/" shows "Loading..." and then the mounted host with the empty app division', async () => {
  const { page, errors } = await newPage();
  const requests = [];
  page.on('request', (request) => requests.push(new URL(request.url())));
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route('**/_framework/loader.js*', async (route) => { await held; await route.continue(); });
  // The held loader script delays the load event, so wait for the document only.
  await page.goto(`${server.base}/`, { waitUntil: 'domcontentloaded' });
  assert.equal(await page.title(), 'Vellamore');
  assert.equal(await page.textContent('#app'), 'Loading...');
  const top = () => page.evaluate(() => document.getElementById('uiroot').getBoundingClientRect().top);
  assert.ok(await top() > 0, 'while "Loading..." is shown the root division stands below it');
  release();
  await page.waitForFunction(() => document.getElementById('app').innerHTML === '', null, { timeout: 30000 });
  assert.ok(await page.$('#uiroot'));
  // Once the application runs, the emptied division takes no room: the drawing fills the whole view.
  await page.waitForSelector('#uiroot > .ui-surface');
  assert.equal(await page.evaluate(() => document.getElementById('app').getBoundingClientRect().height), 0);
  assert.equal(await top(), 0);
  const surface = await page.evaluate(() => {
    const r = document.querySelector('#uiroot > .ui-surface').getBoundingClientRect();
    return [r.x, r.y, r.width, r.height];
  });
  assert.deepEqual(surface, [0, 0, 900, 650]);
  const overflow = await page.evaluate(() => [getComputedStyle(document.documentElement).overflow,
    getComputedStyle(document.body).overflow]);
  assert.deepEqual(overflow, ['hidden', 'hidden']);
  const scripts = requests.filter((u) => /^\/(libs\/ui-runtime|_framework\/loader)\.js$/.test(u.pathname));
  assert.deepEqual(scripts.map((u) => u.pathname), ['/libs/ui-runtime.js', '/_framework/loader.js']);
  for (const u of scripts) assert.match(u.searchParams.get('date'), /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
  assert.deepEqual(errors, []);
  await page.context().close();
});

test('"/index.html" shows the not-found text instead of the game', async () => {
  const { page } = await newPage();
  await page.goto(`${server.base}/index.html`);
  await page.waitForFunction(() => document.getElementById('app').textContent !== 'Loading...', null,
    { timeout: 30000 });
  assert.equal(await page.innerHTML('#app'), "<p>Sorry, there's nothing at this address.</p>");
  await page.context().close();
});

test('a file whose bytes do not match the boot manifest stops the start with one console line', async () => {
  const { page, errors } = await newPage();
  await page.route('**/_framework/vellamore.wasm*', async (route) => {
    const original = await route.fetch();
    const body = Buffer.from(await original.body());
    body[body.length - 1] ^= 0xff;
    await route.fulfill({ response: original, body });
  });
  let started = false;
  page.on('request', (request) => { if (request.url().startsWith('blob:')) started = true; });
  await page.goto(`${server.base}/`);
  await page.waitForFunction(() => true);
  for (let i = 0; i < 100 && errors.length === 0; i++) await page.waitForTimeout(100);
  assert.equal(errors.length, 1, errors.join('\n'));
  assert.match(errors[0], /_framework\/vellamore\.wasm/);
  await page.waitForTimeout(300);
  assert.equal(await page.textContent('#app'), 'Loading...');
  assert.equal(started, false);
  await page.context().close();
});

test('"resetStory" reloads the page and "quitStory" is defined', async () => {
  const { page } = await newPage();
  await page.goto(`${server.base}/`);
  await page.waitForFunction(() => document.getElementById('app').innerHTML === '', null, { timeout: 30000 });
  assert.equal(await page.evaluate(() => typeof window.quitStory), 'function');
  await page.evaluate(() => { window.beforeReset = true; });
  await Promise.all([page.waitForEvent('load'), page.evaluate(() => window.resetStory())]);
  assert.equal(await page.evaluate(() => window.beforeReset), undefined);
  await page.context().close();
});

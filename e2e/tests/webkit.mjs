// The window's engine for the browser tests: WebKitGTK's own MiniBrowser on a display of our own
// (Xvfb), driven through WebKitWebDriver by the selenium-webdriver client. WebKitPage answers the part of
// playwright-core's Page that the player helpers use (evaluate, mouse, keyboard, screenshot), so the
// same helpers and checks run in both engines.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { writeFileSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { Builder, Key, Origin } from 'selenium-webdriver';
import { startBundleServer } from './browser.mjs';

const miniBrowser = process.env.MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const startTimeout = 60000;

// The process groups still running, ended when node exits, also on SIGINT or SIGTERM (whose default
// would leave them running).
const running = new Set();
const endAll = () => { for (const end of [...running]) end(); };
process.once('exit', endAll);
for (const signal of ['SIGINT', 'SIGTERM']) {
  process.once(signal, () => {
    endAll();
    process.exit(1);
  });
}

// A child that is ended with its whole process group (WebKitWebDriver starts MiniBrowser, which starts
// the web processes; they may outlive it), once, however the test ends.
function spawnGroup(command, args, options = {}) {
  const child = spawn(command, args, { detached: true, ...options });
  child.unref();
  const end = () => {
    if (!running.delete(end)) return;
    try { process.kill(-child.pid, 'SIGTERM'); } catch { /* the whole group is gone */ }
  };
  running.add(end);
  const exited = new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) resolve();
    else child.once('exit', resolve);
  });
  return { child, end, exited };
}

async function until(what, check, timeout = startTimeout) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`${what} within ${timeout} ms`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// Xvfb picks its own display number and writes it to the pipe.
async function startDisplay() {
  const xvfb = spawnGroup('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let said = '';
  let log = '';
  xvfb.child.stdio[3].on('data', (chunk) => { said += chunk; });
  xvfb.child.stderr.on('data', (chunk) => { log += chunk; });
  const display = await until('Xvfb told no display number', () => xvfb.child.exitCode === null
    ? /^(\d+)\n/.exec(said)?.[1] : Promise.reject(new Error(`Xvfb exited: ${log}`)));
  return { display: `:${display}`, stop: xvfb.end, exited: xvfb.exited };
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

async function startDriver(display) {
  const port = await freePort();
  let log = '';
  const driver = spawnGroup('WebKitWebDriver', [`--port=${port}`], {
    stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, DISPLAY: display },
  });
  driver.child.stdout.on('data', (chunk) => { log += chunk; });
  driver.child.stderr.on('data', (chunk) => { log += chunk; });
  const url = `http://127.0.0.1:${port}`;
  await until('WebKitWebDriver did not answer', async () => {
    if (driver.child.exitCode !== null) throw new Error(`WebKitWebDriver exited: ${log}`);
    try {
      return (await fetch(`${url}/status`)).ok;
    } catch {
      return false;
    }
  });
  return { url, stop: driver.end, exited: driver.exited, log: () => log };
}

const keys = {
  PageUp: Key.PAGE_UP, PageDown: Key.PAGE_DOWN, Space: Key.SPACE, Enter: Key.ENTER, Tab: Key.TAB,
  Escape: Key.ESCAPE, Home: Key.HOME, End: Key.END, Backspace: Key.BACK_SPACE, Shift: Key.SHIFT,
  ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN, ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT,
};
const keyOf = (name) => keys[name] ?? (name.length === 1 ? name : (() => { throw new Error(`no key ${name}`); })());

// The subset of playwright-core's Page the player helpers use, over one WebDriver session.
export class WebKitPage {
  constructor(driver) {
    this.driver = driver;
    this.at = { x: 0, y: 0 };
    this.mouse = {
      move: (x, y, { steps = 1 } = {}) => this.moveTo(x, y, steps),
      down: () => this.driver.actions().press().perform(),
      up: () => this.driver.actions().release().perform(),
      click: async (x, y) => {
        await this.moveTo(x, y, 1);
        await this.driver.actions().press().release().perform();
      },
    };
    this.keyboard = {
      // "Shift+Tab": the modifiers held around the last key.
      press: (combo) => {
        const parts = combo.split('+').map(keyOf);
        const last = parts.pop();
        let actions = this.driver.actions();
        for (const modifier of parts) actions = actions.keyDown(modifier);
        actions = actions.keyDown(last).keyUp(last);
        for (const modifier of parts.reverse()) actions = actions.keyUp(modifier);
        return actions.perform();
      },
      type: async (text, { delay = 0 } = {}) => {
        let actions = this.driver.actions();
        for (const c of text) actions = actions.keyDown(c).keyUp(c).pause(delay);
        await actions.perform();
      },
    };
  }

  async moveTo(x, y, steps) {
    let actions = this.driver.actions();
    for (let i = 1; i <= steps; i++) {
      const px = this.at.x + ((x - this.at.x) * i) / steps;
      const py = this.at.y + ((y - this.at.y) * i) / steps;
      actions = actions.move({ x: Math.round(px), y: Math.round(py), origin: Origin.VIEWPORT, duration: 0 });
    }
    await actions.perform();
    this.at = { x, y };
  }

  // A function run in the page with one argument, as Page.evaluate runs it (a promise it returns is
  // awaited by the WebDriver's own script call), or a script's source run as it is.
  evaluate(fn, arg) {
    const source = typeof fn === 'function' ? `return (${fn}).apply(null, arguments);` : fn;
    return arg === undefined ? this.driver.executeScript(source) : this.driver.executeScript(source, arg);
  }

  waitForTimeout(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
  }

  async screenshot({ path: file } = {}) {
    const png = Buffer.from(await this.driver.takeScreenshot(), 'base64');
    if (file) {
      mkdirSync(path.dirname(file), { recursive: true });
      writeFileSync(file, png);
    }
    return png;
  }
}

// The view is 900 x 650 as in the window: MiniBrowser's own bar takes some of its window's height.
async function sizeView(driver, width, height) {
  for (let i = 0; i < 3; i++) {
    const [w, h] = await driver.executeScript('return [innerWidth, innerHeight]');
    if (w === width && h === height) return;
    const rect = await driver.manage().window().getRect();
    await driver.manage().window().setRect({ width: rect.width + width - w, height: rect.height + height - h });
  }
  throw new Error(`the view is not ${width} x ${height}`);
}

// The bundle server, a display, WebKitWebDriver and one MiniBrowser session with the player opened at
// "/" in a 900 x 650 view, and testScripts (the test's own scripts for the page) run in it. stop() ends all
// of them (and, through their process groups, what they started).
export async function openPlayerInWebKit({ testScripts }) {
  const started = [];
  const stopAll = async () => {
    for (const s of started.reverse()) await s();
  };
  try {
    const server = await startBundleServer();
    started.push(() => server.stop());
    const display = await startDisplay();
    started.push(async () => { display.stop(); await display.exited; });
    const webDriver = await startDriver(display.display);
    started.push(async () => { webDriver.stop(); await webDriver.exited; });
    const driver = await new Builder().usingServer(webDriver.url).withCapabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
    }).build();
    started.push(() => driver.quit().catch(() => {}));
    await driver.manage().setTimeouts({ script: 60000, pageLoad: 60000 });
    await driver.get(`${server.base}/`);
    await sizeView(driver, 900, 650);
    const page = new WebKitPage(driver);
    // What Playwright's init script gives the Chromium leg; here it comes once the page is loaded.
    await driver.executeScript(testScripts);
    await driver.executeScript(() => {
      window.pageErrors = [];
      window.addEventListener('error', (e) => window.pageErrors.push(String(e.message)));
      window.addEventListener('unhandledrejection', (e) => window.pageErrors.push(String(e.reason)));
    });
    return { page, driver, stop: stopAll, errors: () => page.evaluate(() => window.pageErrors) };
  } catch (error) {
    await stopAll();
    throw error;
  }
}

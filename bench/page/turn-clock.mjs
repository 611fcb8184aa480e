// Shared by the page benchmarks that time whole turns: a clock in the page that splits a turn into
// its C++ side (the wasm's time in the key handlers and the dispatcher wakes) and its DOM side (the
// batches applied to the DOM, and a focus given after them), counts the render operations, and reads
// the wasm memory.
import { pageNumbers, bookAtRest, openPlayer, openBookAndStartGame, turnToStoryPage } from '../../e2e/tests/player.mjs';

// Init script (page.addInitScript): keeps the module's memory and times the key handlers.
export function instrumentTurns() {
  const clock = { active: false, cpp: 0, dom: 0, ops: 0, byCode: {}, wrapped: false, memoryObject: null };
  window.turnClock = clock;
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = async (...args) => {
    const result = await instantiate.apply(WebAssembly, args);
    const instance = result.instance || result;
    clock.memoryObject = Object.values(instance.exports).find((e) => e instanceof WebAssembly.Memory) || null;
    return result;
  };
  clock.memory = () => (clock.memoryObject ? clock.memoryObject.buffer.byteLength : NaN);
  // The page's own key listener sits on the document: the window's capture listener runs before it
  // and the window's bubbling listener after it. The turns a key asks for run within its listener;
  // their wakes are counted as wakes, so the key's share leaves them out.
  let keyStart = 0;
  let keyWakes = 0;
  clock.wakeTime = 0;
  for (const type of ['keydown', 'keyup']) {
    window.addEventListener(type, () => { keyStart = performance.now(); keyWakes = clock.wakeTime; }, { capture: true });
    window.addEventListener(type, () => {
      if (clock.active) clock.cpp += performance.now() - keyStart - (clock.wakeTime - keyWakes);
    });
  }
  // Once the runtime is up: every wake of the dispatcher and every batch.
  clock.wrap = () => {
    if (clock.wrapped) return;
    clock.wrapped = true;
    const rt = window.UiRuntime;
    const schedule = rt.schedule;
    // A wake's arguments (whether the page draws it later, with others) pass through.
    rt.schedule = (fn, delay) => schedule((...args) => {
      const t = performance.now();
      fn(...args);
      const spent = performance.now() - t;
      clock.wakeTime += spent;
      if (clock.active) clock.cpp += spent;
    }, delay);
    // The focus the page gives once the turns run within an input have all run is DOM work outside
    // any batch (it lays the page out first).
    let inBatch = false;
    const focus = HTMLElement.prototype.focus;
    HTMLElement.prototype.focus = function (...args) {
      const t = performance.now();
      focus.apply(this, args);
      if (inBatch || !clock.active) return;
      const spent = performance.now() - t;
      clock.dom += spent;
      clock.cpp -= spent;
    };
    const apply = rt.apply;
    rt.apply = (batch) => {
      const t = performance.now();
      inBatch = true;
      try {
        apply(batch);
      } finally {
        inBatch = false;
      }
      const spent = performance.now() - t;
      if (!clock.active) return;
      // The counting is left out of both sides.
      const counted = performance.now();
      const text = typeof batch === 'string' ? batch : JSON.stringify(batch);
      for (const m of text.matchAll(/\["([a-z]{1,2})",/g)) {
        clock.ops += 1;
        clock.byCode[m[1]] = (clock.byCode[m[1]] || 0) + 1;
      }
      clock.dom += spent;
      clock.cpp -= spent + (performance.now() - counted);
    };
  };
}

// In the page: plays the commands one after the other as a reader does (the line typed into the
// command line, Enter, Space at each "<More>"), each turn timed from Enter until the command line
// stands below the echo again and the text has stopped scrolling. Returns one record per turn.
async function playInPage(commands) {
  const clock = window.turnClock;
  clock.wrap();
  const shown = (e) => e && e.checkVisibility({ checkOpacity: true, checkVisibilityCSS: true });
  const frame = () => new Promise((r) => requestAnimationFrame(() => r()));
  const key = (target, keyCode, key) => {
    for (const type of ['keydown', 'keyup']) {
      const ev = new KeyboardEvent(type, { key, code: key, bubbles: true, cancelable: true });
      Object.defineProperty(ev, 'keyCode', { get: () => keyCode });
      target.dispatchEvent(ev);
    }
  };
  const commandLine = () => [...document.querySelectorAll('[data-name="_tbInput"]')].filter(shown).pop();
  const out = [];
  for (const command of commands) {
    const start = performance.now();
    for (let box = commandLine(); !box; box = commandLine()) {
      if (performance.now() - start > 20000) throw new Error('no command line');
      await frame();
    }
    const box = commandLine();
    const input = box.tagName === 'INPUT' || box.tagName === 'TEXTAREA' ? box : box.querySelector('input,textarea');
    input.value = command;
    input.dispatchEvent(new Event('input', { bubbles: true }));
    // The echo to wait for is a line drawn after Enter (the same command may be on view from before).
    for (const l of document.querySelectorAll('.ui-line')) l.benchOld = true;
    Object.assign(clock, { active: true, cpp: 0, dom: 0, ops: 0, byCode: {} });
    // The key's listener may run the whole turn before it returns.
    const enter = performance.now();
    key(input, 13, 'Enter');
    let doneAt = 0;
    let restingTop = null;
    let restingSince = 0;
    for (;;) {
      await frame();
      const now = performance.now();
      if (now - enter > 30000) throw new Error(`turn "${command}" did not end`);
      const line = commandLine();
      const more = [...document.querySelectorAll('.ui-line')].some((l) => l.textContent === '<More>' && shown(l));
      if (more) {
        key(document.activeElement || document.body, 32, ' ');
        continue;
      }
      if (!doneAt && line) {
        const echo = [...document.querySelectorAll('.ui-line')].filter((l) => !l.benchOld &&
          l.textContent === '>' + command && shown(l)).pop();
        if (echo && line.getBoundingClientRect().top > echo.getBoundingClientRect().top) doneAt = now;
      }
      // Done once the text has come to rest: the story's column unmoved for 120 ms (a scroll step is 50 ms).
      const top = [...document.querySelectorAll('[data-name="ContentPanel"]')].filter(shown)
        .map((p) => p.getBoundingClientRect().top).pop();
      if (top !== restingTop) [restingTop, restingSince] = [top, now];
      if (doneAt && now - restingSince > 120) break;
    }
    clock.active = false;
    out.push({ command, cpp: clock.cpp, dom: clock.dom, ops: clock.ops, byCode: clock.byCode,
      drawn: doneAt - enter, enter, memory: clock.memory() });
  }
  return out;
}

export function playTurns(page, commands) {
  return page.evaluate(playInPage, commands);
}

// Plays `turns` turns of the commands in a loop, 50 to a call into the page.
export async function playSession(page, turns, commands) {
  for (let done = 0; done < turns; done += 50) {
    const count = Math.min(50, turns - done);
    await playTurns(page, Array.from({ length: count }, (_, k) => commands[(done + k) % commands.length]));
  }
}

// In the page (page.evaluate, once the runtime is up): times every wake of the dispatcher and every
// batch applied to the DOM into window.benchClock. A wake is one task of the page's script: a
// dispatcher wake from the browser's queue, or an input event whose listener runs the turns it asked
// for at once (those nested turns are part of its task); clock.tasks holds each input event's, and
// clock.ticks each dispatcher turn's (`nested` when it ran within an input event or another wake).
export function instrumentWakes() {
  const rt = window.UiRuntime;
  window.benchClock = { wake: 0, apply: 0, wakes: 0, ticks: [], tasks: [], key: 0 };
  const clock = window.benchClock;
  // The page's key listener sits on the document: the window's capture listener runs before it, the
  // window's bubbling listener after it. The key's own share leaves out the turns it runs.
  let inputStart = null;
  let inputWakes = 0;
  let depth = 0;
  clock.beginInput = () => { inputStart = performance.now(); inputWakes = clock.wake; };
  clock.endInput = (kind) => {
    if (inputStart === null) return 0;
    const spent = performance.now() - inputStart;
    if (kind !== 'pointer') clock.key += spent - (clock.wake - inputWakes);
    clock.tasks.push({ at: inputStart, spent, kind });
    inputStart = null;
    return spent;
  };
  for (const type of ['keydown', 'keyup']) {
    window.addEventListener(type, clock.beginInput, { capture: true });
    window.addEventListener(type, () => clock.endInput(type));
  }
  const schedule = rt.schedule;
  rt.schedule = (fn, delay) => schedule((...args) => {
    const nested = inputStart !== null || depth > 0;
    const t = performance.now();
    ++depth;
    try {
      fn(...args);
    } finally {
      --depth;
    }
    const spent = performance.now() - t;
    clock.wake += spent;
    clock.wakes += 1;
    clock.ticks.push({ at: t, spent, nested });
  }, delay);
  const apply = rt.apply;
  rt.apply = (batch) => {
    const t = performance.now();
    apply(batch);
    clock.apply += performance.now() - t;
  };
  clock.reset = () => Object.assign(clock, { ticks: [], tasks: [], key: 0, wake: 0, apply: 0, wakes: 0 });
  // The longest task since the last reset, and their sum.
  clock.longest = () => Math.max(0, ...clock.tasks.map((t) => t.spent),
    ...clock.ticks.filter((t) => !t.nested).map((t) => t.spent));
  clock.total = () => clock.tasks.reduce((s, t) => s + t.spent, 0) +
    clock.ticks.filter((t) => !t.nested).reduce((s, t) => s + t.spent, 0);
}

// Waits until the page has had no wake for `quietMs` (at most 5 s after `since`, a performance.now()
// of the page).
export async function settle(page, since, quietMs = 300) {
  for (let quiet = 0, waited = 0; quiet < quietMs && waited < 5000; waited += 100) {
    await page.waitForTimeout(100);
    quiet = await page.evaluate((since) => {
      const c = window.benchClock;
      const last = Math.max(since, ...c.ticks.map((t) => t.at + t.spent), ...c.tasks.map((t) => t.at + t.spent));
      return performance.now() - last;
    }, since);
  }
}

// An automatic page turn by `key`, whole (instrumentWakes first): from the key until no wake for
// 300 ms (at most 5 s), once the book is at rest; its longest wake too (see instrumentWakes).
export async function timeKeyTurn(page, key) {
  await bookAtRest(page);
  await page.waitForTimeout(500);
  const before = await pageNumbers(page);
  await page.evaluate(() => window.benchClock.reset());
  const pressed = await page.evaluate(() => performance.now());
  await page.keyboard.press(key);
  await settle(page, pressed);
  const clock = await page.evaluate(() => {
    const c = window.benchClock;
    return { key: c.key, ticks: c.ticks, tasks: c.tasks, longest: c.longest(), total: c.total() };
  });
  const turned = JSON.stringify(await pageNumbers(page)) !== JSON.stringify(before);
  const ticks = clock.ticks.map((t) => t.spent);
  return { key, turned, clock, pressed, ticks, wakes: clock.tasks.length + clock.ticks.filter((t) => !t.nested).length,
    total: clock.total, longest: clock.longest };
}

// A player of the build at `base` with the turn clock installed, its game started on the story page.
export async function startedPlayer(browser, base) {
  const player = await openPlayer(browser, base, { recordDrawnTexts: false });
  await player.page.addInitScript(instrumentTurns);
  await player.page.reload();
  await openBookAndStartGame(player.page);
  await turnToStoryPage(player.page);
  return player;
}

// Benchmark tool (not a test): where a turn's time goes. Plays turns as long-session.mjs does, with
// the browser's sampling CPU profiler (DevTools protocol) running, and splits the self time of the
// samples inside each turn's window (from Enter until the command line stands below the echo, on
// screen; WINDOW=rest: until the text has come to rest): focus, layout and style read inside
// script, node removal, node insertion, WebAssembly, the runtime's own script, garbage collection,
// and the browser's work outside script (style, layout, paint: "(program)"). Then the functions with
// the most self time. MODE=pageup profiles instead the first Page Up after TURNS turns.
// NAMED_APP=dir: the page loads dir/vellamore.js and dir/vellamore.wasm instead of its own, a link of
// the same objects with the functions' names kept (em++ ... --profiling-funcs), so that the
// WebAssembly functions have their C++ names.
//   node bench/page/turn-profile.mjs     (MODE=turn|pageup, ROUNDS=5, TURNS=1000, THROTTLE=1, TOP=25;
//                                         INCLUSIVE=1, CALLERS=; VELLAMORE_BUNDLE_SERVER as the others)
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { withBrowser, THROTTLE, throttle } from './setup.mjs';
import { openPlayer, openBookAndStartGame, turnToStoryPage, reachCommandLine } from '../../e2e/tests/player.mjs';
import { instrumentTurns, instrumentWakes, playTurns, playSession, timeKeyTurn } from './turn-clock.mjs';

const MODE = process.env.MODE || 'turn';
const ROUNDS = Number(process.env.ROUNDS || 5);
const TURNS = Number(process.env.TURNS || 1000);
const TOP = Number(process.env.TOP || 25);
const WINDOW = process.env.WINDOW || 'drawn';
// CALLERS=remove,focus: also the call chains of these functions' self time.
const CALLERS = (process.env.CALLERS || '').split(',').filter(Boolean);
const byChain = new Map();
// INCLUSIVE=1: also the functions by total time (their callees' included), each counted once a sample.
const INCLUSIVE = Boolean(process.env.INCLUSIVE);
const byTotal = new Map();
const COMMANDS = ['look', 'x fog', 'north', 'x charts', 'x notice', 'south', 'wait', 'inventory'];

// The share a sample's function belongs to.
function categoryOf(frame) {
  const name = frame.functionName;
  if (frame.url.startsWith('wasm://') || /\.wasm/.test(frame.url)) return 'WebAssembly';
  if (name === 'focus' || name === 'blur') return 'focus';
  if (['remove', 'removeChild', 'replaceChild', 'replaceChildren'].includes(name)) return 'removal';
  if (['insertBefore', 'appendChild', 'append', 'prepend'].includes(name)) return 'insertion';
  if (['getBoundingClientRect', 'getComputedStyle', 'offsetHeight', 'offsetWidth', 'clientWidth', 'clientHeight',
    'getClientRects', 'scrollHeight', 'scrollWidth', 'checkVisibility'].includes(name)) return 'layout read';
  if (name === '(program)') return 'browser outside script (style, layout, paint)';
  if (name === '(garbage collector)') return 'garbage collection';
  if (name === '(idle)') return 'idle';
  if (name === '(root)') return 'root';
  return 'script';
}

// The page's own script; a script function of any other source is the benchmark's (its clock and its
// polling), and a native function belongs to the nearest script function that called it.
const PAGE_SCRIPT = /ui-runtime\.js|vellamore\.js|loader\.js|index\.html|^wasm:|\.wasm/;

// Adds one profile's self times (µs) into `byCategory` and `byFunction`, leaving out the benchmark's
// and those outside [from, to] (the page's performance.now(), which counts from `origin` on the
// profiler's clock, in ms).
function addProfile(profile, byCategory, byFunction, { origin, from = -Infinity, to = Infinity }) {
  const nodes = new Map(profile.nodes.map((n) => [n.id, n]));
  const parents = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parents.set(c, n.id);
  const benchOwned = new Map();
  const isBench = (id) => {
    if (benchOwned.has(id)) return benchOwned.get(id);
    const { callFrame } = nodes.get(id);
    let owned;
    if (PAGE_SCRIPT.test(callFrame.url)) owned = false;
    else if (callFrame.lineNumber >= 0) owned = true;
    else owned = parents.has(id) ? isBench(parents.get(id)) : false;
    benchOwned.set(id, owned);
    return owned;
  };
  const deltas = profile.timeDeltas;
  let at = profile.startTime;
  for (let i = 0; i < profile.samples.length; i++) {
    at += deltas[i];
    const page = at / 1000 - origin;
    // A sample's time runs to the next sample.
    const spent = i + 1 < deltas.length ? deltas[i + 1] : 0;
    if (page < from || page > to || isBench(profile.samples[i])) continue;
    const frame = nodes.get(profile.samples[i]).callFrame;
    const category = categoryOf(frame);
    byCategory.set(category, (byCategory.get(category) || 0) + spent);
    const key = `${frame.functionName || '(anonymous)'} ${frame.url.split('/').pop().split('?')[0]}:${frame.lineNumber}`;
    byFunction.set(key, (byFunction.get(key) || 0) + spent);
    if (INCLUSIVE) {
      const seen = new Set();
      for (let id = profile.samples[i]; id !== undefined; id = parents.get(id)) {
        const f = nodes.get(id).callFrame;
        if (!f.functionName || f.functionName === '(root)') continue;
        const k = `${f.functionName} ${f.url.split('/').pop().split('?')[0]}:${f.lineNumber}`;
        if (!seen.has(k)) byTotal.set(k, (byTotal.get(k) || 0) + spent);
        seen.add(k);
      }
    }
    if (CALLERS.includes(frame.functionName)) {
      const chain = [];
      for (let id = parents.get(profile.samples[i]); id !== undefined && chain.length < 6; id = parents.get(id))
        chain.push(nodes.get(id).callFrame.functionName || '(anonymous)');
      const k = `${frame.functionName} <- ${chain.join(' <- ')}`;
      byChain.set(k, (byChain.get(k) || 0) + spent);
    }
  }
}

function report(label, count, byCategory, byFunction) {
  const busy = [...byCategory].filter(([c]) => c !== 'idle' && c !== 'root').reduce((s, [, v]) => s + v, 0);
  console.log(`${label}: ${(busy / 1000 / count).toFixed(2)} ms busy each (self time, CPU slowed ${THROTTLE}x)`);
  for (const [category, us] of [...byCategory].sort((a, b) => b[1] - a[1])) {
    if (category === 'idle' || category === 'root') continue;
    console.log(`  ${category.padEnd(48)} ${(us / 1000 / count).toFixed(2).padStart(7)} ms ` +
      `${((100 * us) / busy).toFixed(1).padStart(5)} %`);
  }
  console.log(`  top functions by self time (ms each):`);
  for (const [key, us] of [...byFunction].sort((a, b) => b[1] - a[1]).slice(0, TOP))
    console.log(`    ${(us / 1000 / count).toFixed(2).padStart(7)}  ${key}`);
  if (byTotal.size) console.log(`  top functions by total time (ms each):`);
  for (const [key, us] of [...byTotal].sort((a, b) => b[1] - a[1]).slice(0, TOP))
    console.log(`    ${(us / 1000 / count).toFixed(2).padStart(7)}  ${key}`);
  if (byChain.size) console.log(`  callers (ms each):`);
  for (const [key, us] of [...byChain].sort((a, b) => b[1] - a[1]).slice(0, TOP))
    console.log(`    ${(us / 1000 / count).toFixed(2).padStart(7)}  ${key}`);
}

// Serves the named link in place of the page's application, with the boot manifest's integrity values
// rewritten to match.
async function serveNamedApp(page, dir) {
  const files = Object.fromEntries(['vellamore.js', 'vellamore.wasm'].map((f) => [f, readFileSync(path.join(dir, f))]));
  const integrity = (bytes) => 'sha256-' + createHash('sha256').update(bytes).digest('base64');
  await page.route('**/_framework/boot.json', async (route) => {
    const boot = await (await route.fetch()).json();
    for (const name of Object.keys(files)) boot.resources.runtime[name] = integrity(files[name]);
    await route.fulfill({ contentType: 'application/json', body: JSON.stringify(boot) });
  });
  for (const [name, body] of Object.entries(files)) {
    await page.route(`**/_framework/${name}`, (route) => route.fulfill({
      contentType: name.endsWith('.wasm') ? 'application/wasm' : 'text/javascript', body }));
  }
}

await withBrowser(async (server, browser) => {
  const player = await openPlayer(browser, server.base, { recordDrawnTexts: false });
  const { page } = player;
  if (process.env.NAMED_APP) await serveNamedApp(page, process.env.NAMED_APP);
  await page.addInitScript(instrumentTurns);
  await page.reload();
  await openBookAndStartGame(page);
  await turnToStoryPage(page);
  // The turn clock's wrappers around the runtime's functions stay out: the profile would give their
  // callees' time (a focus) to the benchmark.
  await page.evaluate(() => { window.turnClock.wrapped = true; });
  const cdp = await page.context().newCDPSession(page);
  // Where the page's clock starts on the profiler's: read side by side.
  await cdp.send('Performance.enable');
  const before = await page.evaluate(() => performance.now());
  const { metrics } = await cdp.send('Performance.getMetrics');
  const after = await page.evaluate(() => performance.now());
  const origin = metrics.find((m) => m.name === 'Timestamp').value * 1000 - (before + after) / 2;
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
  const byCategory = new Map();
  const byFunction = new Map();
  let count = 0;
  if (MODE === 'pageup') {
    await playSession(page, TURNS, ['look', 'inventory', 'wait', 'x me']);
    await page.evaluate(instrumentWakes);
    await throttle(page, THROTTLE);
    await cdp.send('Profiler.start');
    const turn = await timeKeyTurn(page, 'PageUp');
    const { profile } = await cdp.send('Profiler.stop');
    await throttle(page, 1);
    addProfile(profile, byCategory, byFunction, { origin });
    count = 1;
    report(`first Page Up after ${TURNS} turns (script+wasm ${turn.total.toFixed(2)} ms, longest wake ` +
      `${turn.longest.toFixed(2)} ms)`, count, byCategory, byFunction);
  } else {
    await playTurns(page, COMMANDS);
    for (let round = 0; round < ROUNDS; round++) {
      for (const command of COMMANDS) {
        await throttle(page, THROTTLE);
        await cdp.send('Profiler.start');
        const [turn] = await playTurns(page, [command]);
        const { profile } = await cdp.send('Profiler.stop');
        await throttle(page, 1);
        const window = WINDOW === 'rest' ? {} : { from: turn.enter, to: turn.enter + turn.drawn };
        addProfile(profile, byCategory, byFunction, { origin, ...window });
        count += 1;
        await reachCommandLine(page);
      }
    }
    report(`${count} turns (${WINDOW === 'rest' ? 'until the text rests' : 'until the command line is drawn'})`,
      count, byCategory, byFunction);
  }
  if (player.errors.length) console.log('page errors:', player.errors);
  await player.close();
});

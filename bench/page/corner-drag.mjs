// Benchmark (not a test): script + wasm time of one 10 ms step of a corner drag on the real book in
// Chromium, and of a whole automatic page turn by Page Down (the key's handler and every dispatcher
// wake of its animation, until the book is at rest; where the drag left the book on its last spread,
// Page Up first turns it back, untimed). A step is the pointer move (the event's
// handler, which redraws the curl in the wasm) plus the dispatcher turns it wakes before the next step
// (layout and the batch of DOM operations). Goal: no step over 16 ms of script time, and no wake over
// a frame (a wake: the move's handler, or one dispatcher wake; see turn-clock.mjs), also with THROTTLE=4.
//   node bench/page/corner-drag.mjs        (STEPS=300, THROTTLE=1: the CPU slowdown of the timed drag and
//                                           turn; VELLAMORE_BUNDLE_SERVER defaults to build/e2e/bundle_server)
import { withBrowser, stats, formatStats, THROTTLE, throttle } from './setup.mjs';
import { openPlayer, openBookAndStartGame, boxOf } from '../../e2e/tests/player.mjs';
import { instrumentWakes, timeKeyTurn } from './turn-clock.mjs';

const STEPS = Number(process.env.STEPS || 300);

// In the page: drags from the corner (x0, y0) along a curve over the page, one pointer move every
// 10 ms, and returns the time of each step; the drag ends with a release back in the corner square,
// which turns the page.
async function drag({ x0, y0, w, h, steps }) {
  const surface = document.querySelector('.ui-surface');
  const clock = window.benchClock;
  const fire = (type, x, y, buttons) => surface.dispatchEvent(new PointerEvent(type, {
    clientX: x, clientY: y, button: 0, buttons, pointerId: 1, bubbles: true, isPrimary: true }));
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  fire('pointermove', x0, y0, 0);
  fire('pointerdown', x0, y0, 1);
  await sleep(20);
  const out = [];
  for (let k = 0; k < steps; k++) {
    // Out towards the spine and back, so the curl passes through every shape.
    const phase = (k % 100) / 100;
    const reach = phase < 0.5 ? phase * 2 : 2 - phase * 2;
    const x = x0 - reach * w * 0.9;
    const y = y0 - Math.sin(reach * Math.PI) * h * 0.25;
    clock.reset();
    clock.beginInput();
    fire('pointermove', x, y, 1);
    const handler = clock.endInput('pointer');
    await sleep(10);
    out.push({ handler, wake: clock.wake, apply: clock.apply, total: handler + clock.wake, longest: clock.longest() });
  }
  fire('pointerup', x0 - 2, y0 - 2, 0);
  return out;
}

await withBrowser(async (server, browser) => {
  const player = await openPlayer(browser, server.base, { recordDrawnTexts: false });
  const { page } = player;
  await openBookAndStartGame(page);
  const right = await boxOf(page, 'rightPage');
  await page.evaluate(instrumentWakes);
  const warm = await page.evaluate(drag, { x0: right.x + right.w - 3, y0: right.y + right.h - 3, w: right.w,
    h: right.h, steps: 50 });
  await page.waitForTimeout(1000);
  await throttle(page, THROTTLE);
  const steps = await page.evaluate(drag, { x0: right.x + right.w - 3, y0: right.y + right.h - 3, w: right.w,
    h: right.h, steps: STEPS });
  // An automatic turn, whole.
  const timeTurn = (key) => timeKeyTurn(page, key);
  // The drag may have left the book on its last spread (the story), where Page Down turns nothing.
  let turn = await timeTurn('PageDown');
  if (!turn.turned) {
    await timeTurn('PageUp');
    turn = await timeTurn('PageDown');
  }
  await throttle(page, 1);
  const { ticks, total: turnTotal } = turn;
  const turnSpan = ticks.length ? turn.clock.ticks.at(-1).at + ticks.at(-1) - turn.pressed : 0;
  console.log(`corner drag on the book, one 10 ms step (pointer move + the dispatcher turns it wakes), ` +
    `${steps.length} steps after ${warm.length} warm-up steps, CPU slowed ${THROTTLE}x:`);
  console.log(`  script+wasm per step: ${formatStats(stats(steps.map((s) => s.total)))} (goal: no step over 16 ms)`);
  console.log(`  longest wake of a step: ${formatStats(stats(steps.map((s) => s.longest)))}`);
  console.log(`  the move's handler alone: ${formatStats(stats(steps.map((s) => s.handler)))}`);
  console.log(`  of which applying DOM batches: ${formatStats(stats(steps.map((s) => s.apply)))}`);
  console.log(`automatic turn (${turn.key}${turn.turned ? '' : ', which turned nothing'}), whole: script+wasm ` +
    `${turnTotal.toFixed(2)} ms in ${turn.wakes} wakes over ${turnSpan.toFixed(0)} ms, longest wake ` +
    `${turn.longest.toFixed(2)} ms (the key's handler ${turn.clock.key.toFixed(2)} ms)`);
  console.log(`  per dispatcher turn: ${formatStats(stats(ticks))}`);
  if (player.errors.length) console.log('page errors:', player.errors);
  await player.close();
});

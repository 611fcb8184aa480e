// Benchmark (not a test): what a turn costs late in a long session. One page plays N turns (look,
// inventory, wait, x me in a loop); then a fresh page is opened beside it, plays the same first
// WARMUP turns (so that its compared turns are not its first ones, whose caches are still cold), and
// the two play turns alternately, so that the machine's load falls on both alike. For each it prints the C++ side of a
// turn (the wasm's time in the key handler and the dispatcher wakes, less the DOM batches), the DOM
// side (applying the batches), the render operations per turn and the wasm memory.
// Goal: the long session's C++ side within 1.2x of the fresh page's (pairwise median).
//   node bench/page/long-session.mjs     (TURNS=1000, WARMUP=40, ROUNDS=40; VELLAMORE_BUNDLE_SERVER as the others)
import { withBrowser, stats, formatStats } from './setup.mjs';
import { startedPlayer, playTurns, playSession } from './turn-clock.mjs';

const TURNS = Number(process.env.TURNS || 1000);
const WARMUP = Math.min(Number(process.env.WARMUP || 40), TURNS);
const ROUNDS = Number(process.env.ROUNDS || 40);
const COMMANDS = ['look', 'inventory', 'wait', 'x me'];

const memoryOf = (player) => player.page.evaluate(() => window.turnClock.memory());
const MiB = (bytes) => (bytes / 1048576).toFixed(1);

await withBrowser(async (server, browser) => {
  const old = await startedPlayer(browser, server.base);
  const startMemory = await memoryOf(old);
  const started = Date.now();
  await playSession(old.page, TURNS, COMMANDS);
  const playedMemory = await memoryOf(old);
  console.log(`${TURNS} turns played in ${((Date.now() - started) / 1000).toFixed(0)} s`);

  const fresh = await startedPlayer(browser, server.base);
  const freshMemory = await memoryOf(fresh);
  await playSession(fresh.page, WARMUP, COMMANDS);
  const rounds = { fresh: [], old: [] };
  for (let round = 0; round < ROUNDS; round++) {
    const command = COMMANDS[round % COMMANDS.length];
    // Which page goes first alternates too.
    const order = round % 2 ? ['old', 'fresh'] : ['fresh', 'old'];
    for (const which of order) {
      const [turn] = await playTurns((which === 'old' ? old : fresh).page, [command]);
      rounds[which].push(turn);
    }
  }

  const report = (label, turns) => {
    console.log(`${label}:`);
    console.log(`  C++ side of a turn: ${formatStats(stats(turns.map((t) => t.cpp)))}`);
    console.log(`  DOM side (batches, focus): ${formatStats(stats(turns.map((t) => t.dom)))}`);
    console.log(`  render ops per turn: ${formatStats(stats(turns.map((t) => t.ops)), 'ops')}`);
    const codes = {};
    for (const t of turns) for (const [code, n] of Object.entries(t.byCode)) codes[code] = (codes[code] || 0) + n;
    const top = Object.entries(codes).sort((a, b) => b[1] - a[1]).slice(0, 8)
      .map(([code, n]) => `${code} ${(n / turns.length).toFixed(1)}`);
    console.log(`  ops by code per turn: ${top.join(', ')}`);
  };
  report(`fresh page after ${WARMUP} turns`, rounds.fresh);
  report(`after ${TURNS} turns`, rounds.old);
  const ratios = rounds.old.map((t, k) => t.cpp / rounds.fresh[k].cpp);
  const deltas = rounds.old.map((t, k) => t.cpp - rounds.fresh[k].cpp);
  console.log(`C++ side, long session / fresh page, pairwise: ratio ${formatStats(stats(ratios), 'x')}` +
    ` (goal: median within 1.2x)`);
  console.log(`  difference: ${formatStats(stats(deltas))}`);
  const grown = playedMemory - startMemory;
  console.log(`wasm memory: fresh page ${MiB(freshMemory)} MiB; long session ${MiB(startMemory)} MiB at the` +
    ` start, ${MiB(playedMemory)} MiB after ${TURNS} turns: ${(grown / TURNS / 1024).toFixed(1)} KiB a turn`);
  for (const player of [old, fresh]) if (player.errors.length) console.log('page errors:', player.errors);
  await old.close();
  await fresh.close();
});

// Benchmark (not a test): what leaving the story spread costs late in a long session. One page plays N
// turns (look, inventory, wait, x me in a loop), then the reader presses Page Up a few times, each turn
// timed whole as corner-drag.mjs times Page Down: the key's handler and every dispatcher wake until no
// wake for 300 ms, with the longest single wake (one over 16 ms drops a frame of the turn). The first
// Page Up is the one that fills the history pages; the wasm memory is read before and after the paging.
//   node bench/page/history-page-up.mjs     (TURNS=1000, PAGES=4; VELLAMORE_BUNDLE_SERVER as the others)
import { withBrowser } from './setup.mjs';
import { openPlayer, openBookAndStartGame, turnToStoryPage } from '../../e2e/tests/player.mjs';
import { instrumentTurns, instrumentWakes, playSession, timeKeyTurn } from './turn-clock.mjs';

const TURNS = Number(process.env.TURNS || 1000);
const PAGES = Number(process.env.PAGES || 4);
const COMMANDS = ['look', 'inventory', 'wait', 'x me'];
const MiB = (bytes) => (bytes / 1048576).toFixed(1);

await withBrowser(async (server, browser) => {
  const player = await openPlayer(browser, server.base);
  const { page } = player;
  await page.addInitScript(instrumentTurns);
  await page.reload();
  await openBookAndStartGame(page);
  await turnToStoryPage(page);
  const started = Date.now();
  await playSession(page, TURNS, COMMANDS);
  const playedMemory = await page.evaluate(() => window.turnClock.memory());
  console.log(`${TURNS} turns played in ${((Date.now() - started) / 1000).toFixed(0)} s; wasm memory ` +
    `${MiB(playedMemory)} MiB`);
  await page.evaluate(instrumentWakes);
  for (let k = 1; k <= PAGES; k++) {
    const turn = await timeKeyTurn(page, 'PageUp');
    console.log(`Page Up ${k}${turn.turned ? '' : ' (turned nothing)'}: script+wasm ${turn.total.toFixed(2)} ms in ` +
      `${turn.ticks.length} wakes, longest wake ${turn.longest.toFixed(2)} ms (the key's handler ` +
      `${turn.clock.key.toFixed(2)} ms)`);
  }
  const pagedMemory = await page.evaluate(() => window.turnClock.memory());
  console.log(`wasm memory after paging back: ${MiB(pagedMemory)} MiB`);
  if (player.errors.length) console.log('page errors:', player.errors);
  await player.close();
});

// Benchmark (not a test): what leaving the story spread costs late in a long session. One page plays N
// turns (look, inventory, wait, x me in a loop), then the reader presses Page Up a few times, each turn
// timed whole as corner-drag.mjs times Page Down: the key's handler and every dispatcher wake until no
// wake for 300 ms, with the longest wake (one task of the page's script, see turn-clock.mjs; one over
// 16 ms drops a frame of the turn). The first Page Up is the one that fills the history pages; the
// wasm memory is read before and after the paging. With VELLAMORE_BASELINE_SERVER (another build's
// bundle server) a page of that build plays the same session in the same browser, the two taking
// turns (50 turns at a time, then each Page Up), and the ratios are printed.
//   node bench/page/history-page-up.mjs     (TURNS=1000, PAGES=4, THROTTLE=1: the CPU slowdown of the
//                                            Page Ups; VELLAMORE_BUNDLE_SERVER as the others)
import { withBrowser, startBaselineServer, THROTTLE, throttle } from './setup.mjs';
import { startedPlayer, instrumentWakes, playTurns, timeKeyTurn } from './turn-clock.mjs';

const TURNS = Number(process.env.TURNS || 1000);
const PAGES = Number(process.env.PAGES || 4);
const COMMANDS = ['look', 'inventory', 'wait', 'x me'];
const MiB = (bytes) => (bytes / 1048576).toFixed(1);

await withBrowser(async (server, browser) => {
  const baseServer = await startBaselineServer();
  try {
    const builds = [{ label: 'this build', player: await startedPlayer(browser, server.base), ups: [] }];
    if (baseServer) builds.push({ label: 'baseline', player: await startedPlayer(browser, baseServer.base), ups: [] });
    const started = Date.now();
    for (let done = 0; done < TURNS; done += 50) {
      const turns = Array.from({ length: Math.min(50, TURNS - done) }, (_, k) => COMMANDS[(done + k) % COMMANDS.length]);
      for (const build of builds) await playTurns(build.player.page, turns);
    }
    console.log(`${TURNS} turns played in ${((Date.now() - started) / 1000).toFixed(0)} s by ${builds.length} ` +
      `page(s); Page Ups with the CPU slowed ${THROTTLE}x`);
    for (const build of builds) {
      build.playedMemory = await build.player.page.evaluate(() => window.turnClock.memory());
      await build.player.page.evaluate(instrumentWakes);
    }
    for (let k = 1; k <= PAGES; k++) {
      for (const build of k % 2 ? builds : [...builds].reverse()) {
        const { page } = build.player;
        await throttle(page, THROTTLE);
        build.ups.push(await timeKeyTurn(page, 'PageUp'));
        await throttle(page, 1);
      }
    }
    for (const { label, player, ups, playedMemory } of builds) {
      if (baseServer) console.log(`${label}:`);
      console.log(`  wasm memory after ${TURNS} turns: ${MiB(playedMemory)} MiB`);
      ups.forEach((turn, k) => console.log(`  Page Up ${k + 1}${turn.turned ? '' : ' (turned nothing)'}: script+wasm ` +
        `${turn.total.toFixed(2)} ms in ${turn.wakes} wakes, longest wake ${turn.longest.toFixed(2)} ms (the ` +
        `key's handler ${turn.clock.key.toFixed(2)} ms)`));
      const pagedMemory = await player.page.evaluate(() => window.turnClock.memory());
      console.log(`  wasm memory after paging back: ${MiB(pagedMemory)} MiB`);
      if (player.errors.length) console.log('  page errors:', player.errors);
    }
    if (baseServer) {
      const [own, base] = builds.map((b) => b.ups[0]);
      console.log(`first Page Up, this build / baseline: total ${(own.total / base.total).toFixed(2)}, longest wake ` +
        `${(own.longest / base.longest).toFixed(2)} (goals: total 0.5 or better, longest wake under 16 ms)`);
    }
    for (const { player } of builds) await player.close();
  } finally {
    baseServer?.stop();
  }
});

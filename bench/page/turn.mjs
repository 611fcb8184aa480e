// Benchmark (not a test): a typical turn in Chromium, from the Enter key to the prompt's command line
// back on screen below the echo (the page's drawing done; and the next animation frame after it), and
// the turn's longest wake (one task of the page's script, until the text has come to rest: see
// turn-clock.mjs). Goal: under 16 ms, also with THROTTLE=4, and under 120 render operations a turn.
// With VELLAMORE_BASELINE_SERVER (another build's bundle server) both builds play the same turns
// alternately in one browser, and the ratio of their medians is printed.
//   node bench/page/turn.mjs        (ROUNDS=2, THROTTLE=1: the CPU slowdown of the timed turns;
//                                    VELLAMORE_BUNDLE_SERVER defaults to build/e2e/bundle_server)
import { withBrowser, startBaselineServer, stats, formatStats, THROTTLE, throttle } from './setup.mjs';
import { openPlayer, openBookAndStartGame, turnToStoryPage, boxOf, reachCommandLine } from '../../e2e/tests/player.mjs';
import { instrumentWakes, settle } from './turn-clock.mjs';

const ROUNDS = Number(process.env.ROUNDS || 2);
const COMMANDS = ['look', 'x fog', 'north', 'x charts', 'x notice', 'south', 'wait', 'inventory'];

// Arms the page's clock for one turn of `command`: resolves window.turnTime when the command line
// stands below the echo again.
function armTurn(command) {
  const rt = window.UiRuntime;
  if (!rt.benchApply) {
    rt.benchApply = rt.apply;
    rt.apply = (batch) => {
      rt.benchApply(batch);
      if (window.benchOps !== undefined) window.benchOps += (String(batch).match(/\["[a-z]{1,2}",/g) || []).length;
    };
  }
  window.benchOps = 0;
  window.turnTime = new Promise((resolve) => {
    let start = null;
    const onKey = (e) => { if (e.key === 'Enter' && start === null) start = performance.now(); };
    document.addEventListener('keydown', onKey, { capture: true });
    const shown = (e) => e && e.checkVisibility({ checkOpacity: true, checkVisibilityCSS: true });
    const observer = new MutationObserver(() => {
      if (start === null) return;
      const echo = [...document.querySelectorAll('.ui-line')].filter((l) => l.textContent === '>' + command &&
        shown(l)).pop();
      const box = [...document.querySelectorAll('[data-name="_tbInput"]')].filter(shown).pop();
      if (!echo || !box || box.getBoundingClientRect().top <= echo.getBoundingClientRect().top) return;
      const drawn = performance.now() - start;
      observer.disconnect();
      document.removeEventListener('keydown', onKey, { capture: true });
      const ops = window.benchOps;
      window.benchOps = undefined;
      requestAnimationFrame(() => resolve({ drawn, frame: performance.now() - start, ops }));
    });
    observer.observe(document.querySelector('.ui-surface'), { childList: true, subtree: true, attributes: true,
      characterData: true });
  });
}

async function startedPlayer(browser, base) {
  const player = await openPlayer(browser, base);
  await openBookAndStartGame(player.page);
  await turnToStoryPage(player.page);
  await player.page.evaluate(instrumentWakes);
  return player;
}

async function playTurn(page, command) {
  const box = await boxOf(page, '_tbInput');
  await page.mouse.click(box.x + 5, box.y + box.h / 2);
  await page.keyboard.type(command);
  await page.evaluate(armTurn, command);
  await throttle(page, THROTTLE);
  const since = await page.evaluate(() => { window.benchClock.reset(); return performance.now(); });
  await page.keyboard.press('Enter');
  const t = await page.evaluate(() => window.turnTime);
  await settle(page, since);
  t.longest = await page.evaluate(() => window.benchClock.longest());
  await throttle(page, 1);
  await reachCommandLine(page);
  return t;
}

await withBrowser(async (server, browser) => {
  const baseServer = await startBaselineServer();
  const builds = [{ label: 'this build', player: await startedPlayer(browser, server.base), turns: [] }];
  if (baseServer) builds.push({ label: 'baseline', player: await startedPlayer(browser, baseServer.base), turns: [] });
  try {
    for (let round = 0; round < ROUNDS; round++) {
      for (const command of COMMANDS) {
        for (const build of round % 2 ? [...builds].reverse() : builds)
          build.turns.push(await playTurn(build.player.page, command));
      }
    }
    for (const { label, turns } of builds) {
      console.log(`${label}:`);
      console.log(`  turn, Enter to the command line drawn again: ${formatStats(stats(turns.map((t) => t.drawn)))}` +
        ' (goal: under 16 ms)');
      console.log(`  to the next animation frame after it:     ${formatStats(stats(turns.map((t) => t.frame)))}`);
      console.log(`  longest wake of the turn:                 ${formatStats(stats(turns.map((t) => t.longest)))}`);
      console.log(`  each turn's longest wake: ${turns.map((t) => t.longest.toFixed(1)).join(' ')}`);
      console.log(`  render operations: ${formatStats(stats(turns.map((t) => t.ops)), 'ops')} (goal: under 120)`);
    }
    if (baseServer) {
      const ratio = (key, of) => (stats(builds[0].turns.map(of))[key] / stats(builds[1].turns.map(of))[key]).toFixed(2);
      console.log(`this build / baseline: turn median ${ratio('median', (t) => t.drawn)}, p95 ` +
        `${ratio('p95', (t) => t.drawn)}; longest wake median ${ratio('median', (t) => t.longest)} (goal: 0.5 or better)`);
    }
    console.log(`  commands: ${COMMANDS.join(', ')} (x${ROUNDS}), CPU slowed ${THROTTLE}x`);
    for (const { player } of builds) {
      if (player.errors.length) console.log('page errors:', player.errors);
      await player.close();
    }
  } finally {
    baseServer?.stop();
  }
});

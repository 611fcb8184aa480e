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
// stands below the echo again, looked at once the key's listeners have run (the page's turn runs
// within its own) and, failing that, at each animation frame. Nothing observes the page's nodes: an
// observer of every attribute under the surface made each of the page's writes dearer and ran inside
// the key's task, so the clock timed itself too. The batches' operations are counted afterwards.
function armTurn(command) {
  const rt = window.UiRuntime;
  if (!rt.benchApply) {
    rt.benchApply = rt.apply;
    rt.apply = (batch) => {
      rt.benchApply(batch);
      window.benchBatches?.push(batch);
    };
  }
  window.benchBatches = [];
  window.turnTime = new Promise((resolve) => {
    let start = null;
    const shown = (e) => e && e.checkVisibility({ checkOpacity: true, checkVisibilityCSS: true });
    // The time at which the page stood laid out with the command line below the echo, or null.
    const drawnAt = () => {
      const box = [...document.querySelectorAll('[data-name="_tbInput"]')].filter(shown).pop();
      if (!box) return null;
      const top = box.getBoundingClientRect().top; // the layout the drawing needs
      const at = performance.now() - start;
      const echo = [...document.querySelectorAll('.ui-line')].filter((l) => l.textContent === '>' + command &&
        shown(l)).pop();
      return echo && top > echo.getBoundingClientRect().top ? at : null;
    };
    const done = (drawn) => {
      const batches = window.benchBatches;
      window.benchBatches = undefined;
      const ops = batches.reduce((n, b) => n + (String(b).match(/\["[a-z]{1,2}",/g) || []).length, 0);
      requestAnimationFrame(() => resolve({ drawn, frame: performance.now() - start, ops }));
    };
    const look = () => {
      const drawn = drawnAt();
      if (drawn === null) requestAnimationFrame(look);
      else done(drawn);
    };
    const isEnter = (e) => e.key === 'Enter';
    const onStart = (e) => {
      if (!isEnter(e)) return;
      start = performance.now();
      window.removeEventListener('keydown', onStart, { capture: true });
    };
    // The page's key listener sits on the document: the window's bubbling listener runs after it.
    const onEnd = (e) => {
      if (!isEnter(e)) return;
      window.removeEventListener('keydown', onEnd);
      look();
    };
    window.addEventListener('keydown', onStart, { capture: true });
    window.addEventListener('keydown', onEnd);
  });
}

async function startedPlayer(browser, base) {
  const player = await openPlayer(browser, base, { recordDrawnTexts: false });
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

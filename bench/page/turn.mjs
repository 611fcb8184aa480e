// Benchmark (not a test): a typical turn in Chromium, from the Enter key to the prompt's command line
// back on screen below the echo (the page's drawing done; and the next animation frame after it).
// Goal: under 50 ms.
//   node bench/page/turn.mjs        (ROUNDS=2; VELLAMORE_BUNDLE_SERVER defaults to build/e2e/bundle_server)
import { withBrowser, stats, formatStats } from './setup.mjs';
import { openPlayer, openBookAndStartGame, turnToStoryPage, boxOf, reachCommandLine } from '../../e2e/tests/player.mjs';

const ROUNDS = Number(process.env.ROUNDS || 2);
const COMMANDS = ['look', 'x fog', 'north', 'x charts', 'x notice', 'south', 'wait', 'inventory'];

// Arms the page's clock for one turn of `command`: resolves window.turnTime when the command line
// stands below the echo again.
function armTurn(command) {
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
      requestAnimationFrame(() => resolve({ drawn, frame: performance.now() - start }));
    });
    observer.observe(document.querySelector('.ui-surface'), { childList: true, subtree: true, attributes: true,
      characterData: true });
  });
}

await withBrowser(async (server, browser) => {
  const player = await openPlayer(browser, server.base);
  const { page } = player;
  await openBookAndStartGame(page);
  await turnToStoryPage(page);
  const drawn = [];
  const frame = [];
  for (let round = 0; round < ROUNDS; round++) {
    for (const command of COMMANDS) {
      const box = await boxOf(page, '_tbInput');
      await page.mouse.click(box.x + 5, box.y + box.h / 2);
      await page.keyboard.type(command);
      await page.evaluate(armTurn, command);
      await page.keyboard.press('Enter');
      const t = await page.evaluate(() => window.turnTime);
      drawn.push(t.drawn);
      frame.push(t.frame);
      await reachCommandLine(page);
    }
  }
  console.log(`turn, Enter to the command line drawn again: ${formatStats(stats(drawn))} (goal: under 50 ms)`);
  console.log(`  to the next animation frame after it:     ${formatStats(stats(frame))}`);
  console.log(`  commands: ${COMMANDS.join(', ')} (x${ROUNDS})`);
  if (player.errors.length) console.log('page errors:', player.errors);
  await player.close();
});

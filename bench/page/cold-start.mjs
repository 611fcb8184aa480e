// Benchmark (not a test): cold start of the page to the cover's "Click To Begin..." in Chromium, each
// run in a fresh browser context (empty cache and storage). Goal: under 1.5 s.
//   node bench/page/cold-start.mjs        (RUNS=5; VELLAMORE_BUNDLE_SERVER defaults to build/e2e/bundle_server)
import { withBrowser, stats, formatStats } from './setup.mjs';
import { openPlayer, waitForText } from '../../e2e/tests/player.mjs';

const RUNS = Number(process.env.RUNS || 5);

await withBrowser(async (server, browser) => {
  const ready = [];
  const loading = [];
  for (let run = 0; run < RUNS; run++) {
    const player = await openPlayer(browser, server.base);
    await waitForText(player.page, 'Click To Begin...', { timeout: 60000 });
    // Times of the first drawing of each cover text, from the start of the navigation.
    const at = await player.page.evaluate(() => {
      const first = (text) => window.drawnTexts.find((t) => t.text === text)?.at ?? NaN;
      return [first('The Story Is Loading. Please Wait...'), first('Click To Begin...')];
    });
    loading.push(at[0]);
    ready.push(at[1]);
    await player.close();
  }
  console.log(`cold start to "Click To Begin...": ${formatStats(stats(ready))} (goal: under 1500 ms)`);
  console.log(`  of which to the first drawing of the cover: ${formatStats(stats(loading))}`);
});

// Benchmark (not a test): cold start of the page to the cover's "Click To Begin..." in Chromium, each
// run in a fresh browser context (empty cache and storage). Goal: under 1.5 s. With
// VELLAMORE_BASELINE_SERVER (another build's bundle server) both builds start alternately in one
// browser, and the ratio of their medians is printed.
//   node bench/page/cold-start.mjs        (RUNS=5; VELLAMORE_BUNDLE_SERVER defaults to build/e2e/bundle_server)
import { withBrowser, startBaselineServer, stats, formatStats } from './setup.mjs';
import { openPlayer, waitForText } from '../../e2e/tests/player.mjs';

const RUNS = Number(process.env.RUNS || 5);

// Times of the first drawing of each cover text, from the start of the navigation.
async function coldStart(browser, base) {
  const player = await openPlayer(browser, base);
  await waitForText(player.page, 'Click To Begin...', { timeout: 60000 });
  const [loading, ready] = await player.page.evaluate(() => {
    const first = (text) => window.drawnTexts.find((t) => t.text === text)?.at ?? NaN;
    return [first('The Story Is Loading. Please Wait...'), first('Click To Begin...')];
  });
  await player.close();
  return { loading, ready };
}

await withBrowser(async (server, browser) => {
  const baseServer = await startBaselineServer();
  const builds = [{ label: 'this build', base: server.base, runs: [] }];
  if (baseServer) builds.push({ label: 'baseline', base: baseServer.base, runs: [] });
  try {
    for (let run = 0; run < RUNS; run++) {
      for (const build of run % 2 ? [...builds].reverse() : builds) build.runs.push(await coldStart(browser, build.base));
    }
  } finally {
    baseServer?.stop();
  }
  for (const { label, runs } of builds) {
    if (baseServer) console.log(`${label}:`);
    console.log(`cold start to "Click To Begin...": ${formatStats(stats(runs.map((r) => r.ready)))} (goal: under 1500 ms)`);
    console.log(`  of which to the first drawing of the cover: ${formatStats(stats(runs.map((r) => r.loading)))}`);
  }
  if (baseServer) {
    const median = (b) => stats(b.runs.map((r) => r.ready)).median;
    console.log(`ratio of the medians, this build / baseline: ${(median(builds[0]) / median(builds[1])).toFixed(2)}` +
      ' (goal: 1.0 or better)');
  }
});

// Benchmark (not a test): script + wasm time of one page-turn frame in Chromium — about 500 elements,
// 50 of them changing per frame (transforms, polygon clips, gradient axes). Prints the figures.
//   cmake --build <wasm build> --target toolkit_web_bench && node toolkit/web/bench/page-turn.mjs
import { launch, openPage, HOST_PAGE } from '../tests/harness.mjs';

const FRAMES = Number(process.env.FRAMES || 600);
const html = HOST_PAGE.replace('</head>', '<script src="toolkit_web_bench.js"></script></head>');

const browser = await launch();
try {
  const page = await openPage(browser, { width: 900, height: 650, html });
  const r = await page.evaluate(async (frames) => {
    const m = await window.createPageTurnBench();
    window.benchModule = m;
    // The share of the page's batch application, and the batch size.
    let applyMs = 0;
    let bytes = 0;
    let batches = 0;
    const apply = window.UiRuntime.apply;
    window.UiRuntime.apply = (json) => {
      const t = performance.now();
      apply(json);
      applyMs += performance.now() - t;
      bytes += json.length;
      batches += 1;
    };
    const times = [];
    for (let k = 0; k < 50; ++k) m.benchFrame(k); // warm-up
    applyMs = 0;
    bytes = 0;
    batches = 0;
    for (let k = 0; k < frames; ++k) {
      const t0 = performance.now();
      m.benchFrame(k);
      times.push(performance.now() - t0);
      // Let the browser lay out and paint now and then, as it would between 10 ms timer frames.
      if (k % 10 === 9) await new Promise((res) => requestAnimationFrame(() => res()));
    }
    times.sort((a, b) => a - b);
    const q = (f) => times[Math.min(times.length - 1, Math.floor(f * times.length))];
    return { elements: m.benchElements(), changing: m.benchChanging(), nodes: window.UiRuntime.nodeCount(),
      median: q(0.5), p95: q(0.95), max: times[times.length - 1],
      mean: times.reduce((a, b) => a + b, 0) / times.length, applyMean: applyMs / frames,
      bytesPerBatch: batches ? bytes / batches : 0 };
  }, FRAMES);
  // The same frames back to back, timed by the renderer's CPU time: unlike the wall clock it does not
  // count the time the machine gave to other processes.
  const cdp = await browser.newBrowserCDPSession();
  const rendererCpu = async () => {
    const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
    return processInfo.filter((p) => p.type === 'renderer').reduce((s, p) => s + p.cpuTime, 0);
  };
  const cpuBefore = await rendererCpu();
  const wall = await page.evaluate((frames) => {
    const t0 = performance.now();
    for (let k = 0; k < frames; ++k) window.benchModule.benchFrame(k);
    return performance.now() - t0;
  }, FRAMES);
  const cpuMs = ((await rendererCpu()) - cpuBefore) * 1000;
  if (page.errors.length) console.log('page errors:', page.errors);
  console.log(`page-turn frame: ${r.elements} elements (${r.nodes} DOM nodes), ${r.changing} changing, ${FRAMES} frames`);
  console.log(`script+wasm per frame: median ${r.median.toFixed(3)} ms, mean ${r.mean.toFixed(3)} ms, ` +
    `p95 ${r.p95.toFixed(3)} ms, max ${r.max.toFixed(3)} ms (goal: under 2 ms)`);
  console.log(`  of which applying the batch in the page: mean ${r.applyMean.toFixed(3)} ms; ` +
    `batch ${Math.round(r.bytesPerBatch)} bytes of JSON`);
  console.log(`back to back: ${(cpuMs / FRAMES).toFixed(3)} ms renderer CPU per frame ` +
    `(${(wall / FRAMES).toFixed(3)} ms wall clock)`);
} finally {
  await browser.close();
}

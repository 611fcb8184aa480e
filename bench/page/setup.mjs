// Shared by the page benchmarks: the bundle server of a native build (the shell's own lookup) and
// Debian's chromium, as the browser tests use them.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startBundleServer, launchChromium } from '../../e2e/tests/browser.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
process.env.VELLAMORE_BUNDLE_SERVER ||= path.join(repo, 'build', 'e2e', 'bundle_server');

// Runs `body(server, browser)` and always stops both.
export async function withBrowser(body) {
  const server = await startBundleServer();
  const browser = await launchChromium();
  try {
    return await body(server, browser);
  } finally {
    await browser.close();
    server.stop();
  }
}

// The bundle server of another build (VELLAMORE_BASELINE_SERVER) to play against, or null when none is set.
export async function startBaselineServer() {
  const baseline = process.env.VELLAMORE_BASELINE_SERVER;
  if (!baseline) return null;
  const own = process.env.VELLAMORE_BUNDLE_SERVER;
  process.env.VELLAMORE_BUNDLE_SERVER = baseline;
  try {
    return await startBundleServer();
  } finally {
    process.env.VELLAMORE_BUNDLE_SERVER = own;
  }
}

// The CPU slowdown of the measured part (THROTTLE=4: the page runs 4x slower, as on an older laptop),
// through the DevTools protocol; 1 = none. The set-up before it (starting, a long session's turns) runs
// unslowed.
export const THROTTLE = Number(process.env.THROTTLE || 1);

// Sets the page's CPU slowdown (1 = none).
export async function throttle(page, rate) {
  page.benchCdp ||= await page.context().newCDPSession(page);
  await page.benchCdp.send('Emulation.setCPUThrottlingRate', { rate });
}

export function stats(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const q = (f) => sorted[Math.min(sorted.length - 1, Math.floor(f * sorted.length))];
  const mean = sorted.reduce((s, v) => s + v, 0) / sorted.length;
  return { n: sorted.length, min: sorted[0], median: q(0.5), p95: q(0.95), max: sorted[sorted.length - 1], mean };
}

export function formatStats(s, unit = 'ms') {
  const f = (v) => v.toFixed(2);
  return `median ${f(s.median)} ${unit}, mean ${f(s.mean)}, min ${f(s.min)}, p95 ${f(s.p95)}, max ${f(s.max)} (n=${s.n})`;
}

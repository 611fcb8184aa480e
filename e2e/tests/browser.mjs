// Shared set-up of the browser tests: the loopback bundle server and Debian's chromium.
import { spawn } from 'node:child_process';
import { chromium } from 'playwright-core';

export const chromiumArgs = [
  '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync',
];

// Starts bin/bundle_server on a free port; resolves to { base, stop }.
export async function startBundleServer() {
  const binary = process.env.VELLAMORE_BUNDLE_SERVER;
  if (!binary) throw new Error('VELLAMORE_BUNDLE_SERVER is not set (ctest sets it)');
  const child = spawn(binary, ['0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const port = await new Promise((resolve, reject) => {
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const match = /listening on (\d+)/.exec(text);
      if (match) resolve(Number(match[1]));
    });
    child.on('exit', (code) => reject(new Error(`bundle_server exited with ${code}`)));
  });
  return { base: `http://127.0.0.1:${port}`, stop: () => child.kill() };
}

export function launchChromium() {
  return chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args: chromiumArgs });
}

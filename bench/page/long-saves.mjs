// Benchmark (not a test): how many saved games of a long game fit in the desktop window's local
// storage. One page plays N turns, then saves through the save dialog, one new title after another,
// until the story answers "Save failed.". Chromium's quota differs from the desktop web view's, so the
// page's storage is given the web view's: 5 MiB, each key and value counted at 1 byte a character
// when all its characters are Latin-1 and at 2 bytes otherwise (measured in the window).
// Prints the sizes of one save's record and state and the number of saves that fit.
//   node bench/page/long-saves.mjs     (TURNS=1000, MAX_SAVES=40; VELLAMORE_BUNDLE_SERVER as the others)
import { withBrowser } from './setup.mjs';
import { openPlayer, openBookAndStartGame, turnToStoryPage, reachCommandLine, screenProse, saveGameAs }
  from '../../e2e/tests/player.mjs';
import { instrumentTurns, playTurns, playSession } from './turn-clock.mjs';

const TURNS = Number(process.env.TURNS || 1000);
const MAX_SAVES = Number(process.env.MAX_SAVES || 40);
const COMMANDS = ['look', 'north', 'inventory', 'south', 'x me', 'east', 'wait', 'west'];

function webViewQuota() {
  const quota = 5 * 1024 * 1024;
  const cost = (text) => text.length * (/[^\u0000-\u00ff]/.test(text) ? 2 : 1);
  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function (key, value) {
    key = String(key);
    value = String(value);
    let used = cost(key) + cost(value);
    for (let i = 0; i < this.length; i++) {
      const k = this.key(i);
      if (k !== key) used += cost(k) + cost(this.getItem(k));
    }
    if (used > quota) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    return setItem.call(this, key, value);
  };
  window.storageCost = () => {
    const items = {};
    for (let i = 0; i < localStorage.length; i++) {
      const k = localStorage.key(i);
      items[k] = cost(k) + cost(localStorage.getItem(k));
    }
    return items;
  };
}

await withBrowser(async (server, browser) => {
  const player = await openPlayer(browser, server.base, { recordDrawnTexts: false });
  const { page } = player;
  await page.addInitScript(instrumentTurns);
  await page.addInitScript(webViewQuota);
  await page.reload();
  await openBookAndStartGame(page);
  await turnToStoryPage(page);
  const started = Date.now();
  await playSession(page, TURNS, COMMANDS);
  await reachCommandLine(page);
  console.log(`${TURNS} turns played in ${((Date.now() - started) / 1000).toFixed(0)} s`);

  let stored = 0;
  for (let n = 1; n <= MAX_SAVES; n++) {
    await saveGameAs(page, `Long game ${n}`);
    const prose = await screenProse(page);
    const reply = prose.slice(prose.lastIndexOf('>save'));
    if (/Save failed\./.test(reply)) break;
    if (!/Ok\./.test(reply)) throw new Error(`no answer to save ${n}: ${reply.slice(0, 200)}`);
    stored = n;
    if (n === 1) {
      const items = await page.evaluate(() => window.storageCost());
      for (const [key, bytes] of Object.entries(items)) {
        if (key.startsWith('VEA_VellamoreSaveFiles')) console.log(`  ${key.slice(-4)}: ${bytes} bytes of quota`);
      }
    }
  }
  const used = Object.values(await page.evaluate(() => window.storageCost())).reduce((a, b) => a + b, 0);
  console.log(`saves of a ${TURNS}-turn game that fit: ${stored}${stored === MAX_SAVES ? ' (or more)' : ''}` +
    ` (${(used / 1048576).toFixed(2)} MiB of 5 MiB used)`);
});

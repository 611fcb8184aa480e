// Inputs that arrive while something else is under way, as a reader meets them in Chromium: lines
// typed under the "Quit?" and "Save Game?" questions, Page Up while the story computes a slow turn,
// Page Down and typing while the page turns (the typing brings the book back to the story page), and
// "restart" answered "No", which reloads the player onto a new game. One reader's session: each test goes on where the last stopped.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  playerSession, waitForText, waitForNoText, waitForProse, screenProse, clickText, commandLineUp,
  reachCommandLine, turnToStoryPage, typeCommand, playTurn, openPages, waitForOpenPages, openBookAndStartGame,
  clickOn, bookAtRest, commandLineShown,
} from './player.mjs';

const player = playerSession();
const log = () => player.log();

// Types a line and Enter wherever the keyboard is, as a reader who keeps typing under a dialog.
async function typeBlind(page, line) {
  await page.keyboard.type(line, { delay: 15 });
  await page.keyboard.press('Enter');
  await page.waitForTimeout(500);
}

test('a game runs at the command line', async () => {
  const { page } = player;
  await waitForText(page, 'Click To Begin...', { timeout: 60000, context: log });
  await openBookAndStartGame(page);
  await turnToStoryPage(page);
  await playTurn(page, 'look');
});

test('a line typed under "Quit?" never reaches the story', async () => {
  const { page } = player;
  await typeCommand(page, 'quit');
  await waitForText(page, 'Are you sure you want to quit?');
  await typeBlind(page, 'north');
  await clickText(page, 'Cancel');
  await waitForNoText(page, 'Are you sure you want to quit?');
  await reachCommandLine(page);
  const prose = await screenProse(page);
  assert.ok(!prose.includes('>north'), `no echo of the line typed under the dialog: ${prose}`);
  assert.ok(!prose.includes('The Harbour Office'), 'the story did not move north');
});

test('Page Up pressed while the story computes a slow turn turns the page', async () => {
  const { page } = player;
  const cdp = await page.context().newCDPSession(page);
  // A slowed engine: the whole page runs many times slower, so the turn is still being computed when
  // the key comes. On a loaded machine the turn can still end first (then the key turns a page at the
  // command line, which shows nothing): the reader tries again on a slower page.
  let underWay = false;
  for (const rate of [30, 90, 270]) {
    const story = await openPages(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    try {
      // The turn an Enter asks for runs within the Enter's event: the Page Up comes queued behind it,
      // sent before the Enter has been taken.
      const key = (type, k, code) => cdp.send('Input.dispatchKeyEvent',
        { type, key: k, code: k, windowsVirtualKeyCode: code, nativeVirtualKeyCode: code });
      await page.keyboard.type('look', { delay: 15 });
      // Whether the turn was under way is read as the Page Up arrives, before the page takes it.
      await page.evaluate(`window.commandLineShown = ${commandLineShown}`);
      await page.evaluate(() => {
        window.pageUpUnderWay = null;
        const seen = (e) => {
          if (e.key !== 'PageUp') return;
          window.removeEventListener('keydown', seen, { capture: true });
          window.pageUpUnderWay = !window.commandLineShown();
        };
        window.addEventListener('keydown', seen, { capture: true });
      });
      await Promise.all([key('keyDown', 'Enter', 13), key('keyUp', 'Enter', 13), key('keyDown', 'PageUp', 33),
        key('keyUp', 'PageUp', 33)]);
      underWay = await page.evaluate(() => window.pageUpUnderWay);
    } finally {
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    }
    await waitForOpenPages(page, (n) => n[0] !== null && n[0] < story[0], `a spread before ${story}`);
    await turnToStoryPage(page);
    if (underWay) break;
  }
  assert.ok(underWay, 'the key came while a turn was under way');
});

test('Page Down pressed with typing between on a slowed page: the typing brings the reader to the story page', async () => {
  const { page } = player;
  const story = await openPages(page);
  const cdp = await page.context().newCDPSession(page);
  // A slow page takes each key only after the turn before it has ended, so every Page Down turns, from
  // the contents spread on, and once past the story page. The letters typed between are the story's:
  // each brings the book back to the story page, and they all stand in its command line.
  await clickOn(page, 'BookmarkTOC');
  await waitForOpenPages(page, (n) => n[0] === 2, 'the contents spread');
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 30 });
  try {
    for (let i = 0; i < 4; i++) {
      await page.keyboard.press('PageDown');
      await page.keyboard.type('lo', { delay: 15 });
    }
    await bookAtRest(page);
  } finally {
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  }
  await cdp.detach();
  assert.deepEqual(await openPages(page), story, 'the story spread lies open');
  assert.ok(await commandLineUp(page), 'with its command line');
  const line = await page.evaluate(() => document.activeElement?.dataset?.name === '_tbInput' && document.activeElement.value);
  assert.equal(line, 'lolololo', 'holding every letter typed, in order');
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Backspace');
});

test('"restart" without saving lands on the first history page of a new game, under no dialog', async () => {
  const { page } = player;
  await typeCommand(page, 'restart');
  await waitForText(page, 'Do you want to save the current game before restarting?');
  await typeBlind(page, 'north');
  const prose = await screenProse(page);
  assert.ok(!prose.includes('>north'), `no echo of the line typed under "Save Game?": ${prose}`);
  assert.ok(!prose.includes('The Harbour Office'), 'the story did not move north');
  await Promise.all([page.waitForEvent('load', { timeout: 30000 }), clickText(page, 'No')]);
  // The reloaded player opens its cover by itself and starts the new game.
  await waitForProse(page, 'The island of Vellamore lies', { timeout: 60000 });
  await waitForOpenPages(page, (n) => n[0] === 4 && n[1] === 5, 'the first history pages, 4 and 5');
  await page.waitForTimeout(500);
  assert.deepEqual(await openPages(page), [4, 5], 'and it stays there');
  assert.deepEqual(player.errors, []);
});

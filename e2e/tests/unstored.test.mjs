// Without local storage (the desktop window gives the page none when its storage folder cannot be
// written): the game plays, and "save" and "restore" are refused at once, without a dialog, in the
// story's own words, so the reader is never told a game was kept that was not.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  playerSession, waitForText, screenProse, screenText, turnToStoryPage, playTurn, openBookAndStartGame,
} from './player.mjs';

const player = playerSession({ withoutLocalStorage: true });
const log = () => player.log();

async function replyTo(command) {
  const prose = await screenProse(player.page);
  return prose.slice(prose.lastIndexOf('>' + command));
}

test('a new game starts without local storage', async () => {
  const { page } = player;
  assert.equal(await page.evaluate(() => window.localStorage), null);
  await waitForText(page, 'Click To Begin...', { timeout: 60000, context: log });
  await openBookAndStartGame(page);
  await turnToStoryPage(page);
  assert.ok(player.consoleLines.includes('[VEA] localStorage not available \u2014 save/load disabled'), log());
});

test('"save" and "restore" are refused at once and the story says so', async () => {
  const { page } = player;
  for (const [command, reply] of [['save', /Save failed\./], ['restore', /Restore failed\./]]) {
    await playTurn(page, command);
    assert.match(await replyTo(command), reply, log());
    const shown = await screenText(page);
    assert.ok(!shown.includes('Save Game') && !shown.includes('Restore Game'), 'no dialog opened');
  }
  assert.ok(!player.consoleLines.some((l) => l.startsWith('[VEA] Saved ')), log());
  await playTurn(page, 'north');
  assert.match(await replyTo('north'), /Harbour Office/, 'the game goes on');
});

// A longer game's save keeps its transcript packed in the record, and restoring it brings the book
// back to the story as it stood: the packed text goes through the page's local storage and back whole.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  playerSession, waitForText, waitForNoText, screenProse, clickText, turnToStoryPage, playTurn, typeCommand,
  reachCommandLine, openBookAndStartGame, saveGameAs,
} from './player.mjs';

const player = playerSession();
const log = () => player.log();

const storedRecord = () => player.page.evaluate(() => {
  const key = Object.keys(localStorage).find((k) => k.startsWith('VEA_VellamoreSaveFiles\\') && k.endsWith('.lvt'));
  return key ? localStorage.getItem(key) : null;
});

test('forty turns are played and saved; the record holds the transcript packed', async () => {
  const { page } = player;
  await waitForText(page, 'Click To Begin...', { timeout: 60000, context: log });
  await openBookAndStartGame(page);
  await turnToStoryPage(page);
  for (let turn = 0; turn < 40; turn++) await playTurn(page, turn % 2 ? 'look' : 'x me');
  await playTurn(page, 'inventory');
  await saveGameAs(page, 'Forty turns');
  const record = await storedRecord();
  const transcript = record.split('|')[5];
  assert.ok(transcript.startsWith('\u0001\u0002'), 'the transcript is packed');
});

test('restoring the packed save brings back the story as it stood', async () => {
  const { page } = player;
  await playTurn(page, 'wait');
  await typeCommand(page, 'restore');
  await waitForText(page, 'Restore Game');
  await clickText(page, 'Forty turns');
  await waitForNoText(page, 'Restore Game');
  await reachCommandLine(page);
  const prose = await screenProse(page);
  assert.ok(prose.includes('>inventory'), `the restored transcript ends with the last command:\n${prose}`);
  assert.ok(!prose.includes('>wait'), prose);
  assert.ok(!player.consoleLines.some((l) => l.includes('Restore failed')), log());
  assert.deepEqual(player.errors, []);
});

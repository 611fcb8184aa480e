// Saved games as a reader makes them in Chromium: "save" opens the save dialog over the book, a title
// is typed and saved; the game goes on; "restore" lists the saved game and brings the book back to it;
// a saved game is deleted from the list after "Delete File?". One reader's session, test after test.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  playerSession, waitForText, waitForNoText, waitForProse, screenProse, clickText, boxOf,
  reachCommandLine, turnToStoryPage, playTurn, typeCommand, saveScreenshot, clickOn as sharedClickOn,
} from './player.mjs';

const player = playerSession();
const log = () => player.log();

const clickOn = (name) => sharedClickOn(player.page, name);

const savedGameKeys = () => player.page.evaluate(
  () => Object.keys(localStorage).filter((k) => k.startsWith('VEA_VellamoreSaveFiles\\')));

// What the story said after the last echo of `command`.
async function replyTo(command) {
  const prose = await screenProse(player.page);
  return prose.slice(prose.lastIndexOf('>' + command));
}

test('a new game is started and played one turn', async () => {
  const { page } = player;
  await waitForText(page, 'Click To Begin...', { timeout: 60000, context: log });
  await clickText(page, 'Click To Begin...');
  await clickText(page, 'Start a New Game');
  await waitForProse(page, 'The island of Vellamore lies');
  await turnToStoryPage(page);
  await playTurn(page, 'north');
  await waitForProse(page, 'The Harbour Office');
});

test('"save" opens the save dialog; a typed title is saved and the story says so', async () => {
  const { page } = player;
  await typeCommand(page, 'save');
  await waitForText(page, 'Save Game');
  await waitForText(page, 'Free: 5120K / 5120K');
  // Past the wait overlay's grace delay: the dialog stays usable.
  await page.waitForTimeout(2500);
  await clickOn('TbTitle');
  await page.keyboard.type('On the quay', { delay: 15 });
  await clickOn('TbDescription');
  await page.keyboard.type('before the storm', { delay: 15 });
  await saveScreenshot(page, 'save-dialog.png');
  await clickOn('BtnSave');
  await waitForNoText(page, 'Save Game');
  await reachCommandLine(page);
  assert.match(await replyTo('save'), /Ok\./);
  assert.equal((await savedGameKeys()).length, 2, 'the record and its state are stored');
  assert.ok(player.consoleLines.some((l) => l.startsWith('[VEA] Saved ')), log());
});

test('"restore" lists the saved game and brings the book back to it', async () => {
  const { page } = player;
  await playTurn(page, 'south');
  assert.match(await replyTo('south'), /Wet stones/);
  await typeCommand(page, 'restore');
  await waitForText(page, 'Restore Game');
  await waitForText(page, 'before the storm');
  await saveScreenshot(page, 'restore-dialog.png');
  await clickText(page, 'On the quay');
  await waitForNoText(page, 'Restore Game');
  await reachCommandLine(page);
  const prose = await screenProse(page);
  assert.ok(!prose.includes('>south'), `the story page shows the restored game only:\n${prose}`);
  assert.ok(prose.includes('The Harbour Office'), prose);
  await saveScreenshot(page, 'restored.png');
  await playTurn(page, 'south');
  assert.match(await replyTo('south'), /Wet stones/, 'the restored game plays on');
});

test('a saved game is deleted from the restore dialog after "Delete File?"', async () => {
  const { page } = player;
  await typeCommand(page, 'restore');
  await waitForText(page, 'On the quay');
  await clickOn('DeleteButton');
  await waitForText(page, 'Delete File?');
  await waitForText(page, 'Are you sure you want to delete On the quay?');
  await clickText(page, 'Yes');
  await waitForNoText(page, 'On the quay');
  assert.deepEqual(await savedGameKeys(), []);
  // The dialog is still open; Cancel refuses the restore, and the story says so.
  await waitForText(page, 'Restore Game');
  await clickOn('BtnCancel');
  await waitForNoText(page, 'Restore Game');
  await reachCommandLine(page);
  assert.match(await replyTo('restore'), /Restore failed\./);
  assert.ok(!player.consoleLines.some((l) => l.includes('Engine.RunAsync failed')), log());
  assert.deepEqual(player.errors, []);
});

// Nothing the reader keeps is lost, tried in Chromium as a reader would: a restart whose save is
// cancelled or refused by a full storage keeps the running game (the page is not reloaded); the
// settings form asks "Save Game?" before it restarts a running game; a damaged stored colour does not
// stop the player, nor does a stored font size the form cannot write. One reader's session, test
// after test; the last ones reload the page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  playerSession, waitForText, waitForNoText, waitForProse, screenProse, screenText, clickText, boxOf,
  reachCommandLine, turnToStoryPage, playTurn, typeCommand, saveScreenshot, clickOn as sharedClickOn,
  openBookAndStartGame,
} from './player.mjs';

const player = playerSession();
const log = () => player.log();

const clickOn = (name) => sharedClickOn(player.page, name);

const savedGames = () => player.page.evaluate(() => Object.fromEntries(
  Object.keys(localStorage).filter((k) => k.startsWith('VEA_VellamoreSaveFiles\\'))
    .map((k) => [k, localStorage.getItem(k)])));

// A mark on the page's window: a reload of the player takes it away.
const markPage = () => player.page.evaluate(() => { window.notReloaded = true; });
const stillSamePage = () => player.page.evaluate(() => window.notReloaded === true);

async function replyTo(command) {
  const prose = await screenProse(player.page);
  return prose.slice(prose.lastIndexOf('>' + command));
}

// "Start a New Game" from the contents page, "Save Game?" answered Yes: the save dialog opens.
async function restartAndSayYesToSaving() {
  const { page } = player;
  await clickOn('BookmarkTOC');
  await clickText(page, 'Start a New Game');
  await waitForText(page, 'Do you want to save the current game before restarting?');
  await clickText(page, 'Yes');
  await waitForText(page, 'Save Game');
  await waitForText(page, 'Free: 5120K / 5120K');
}

// The book still lies at the contents page, where the restart was asked for: back to the story.
async function continueGame() {
  const { page } = player;
  // Apart from the last click by more than a double click's time, so the page does not turn.
  await page.waitForTimeout(600);
  await clickText(page, 'Continue Game');
  // "Continue Game" opens the story spread; its command line comes once the story has answered.
  await reachCommandLine(page);
}

test('a few turns are played and one game is saved', async () => {
  const { page } = player;
  await waitForText(page, 'Click To Begin...', { timeout: 60000, context: log });
  await clickText(page, 'Click To Begin...');
  await clickText(page, 'Start a New Game');
  await waitForProse(page, 'The island of Vellamore lies');
  await turnToStoryPage(page);
  await playTurn(page, 'north');
  await typeCommand(page, 'save');
  await waitForText(page, 'Save Game');
  await clickOn('TbTitle');
  await page.keyboard.type('Harbour office', { delay: 15 });
  await clickOn('BtnSave');
  await waitForNoText(page, 'Save Game');
  await reachCommandLine(page);
  await playTurn(page, 'look');
  assert.equal(Object.keys(await savedGames()).length, 2, 'the record and its state are stored');
});

test('(a) restart, "Save Game?" Yes, Cancel in the save dialog: the same page plays on', async () => {
  const { page } = player;
  await markPage();
  await restartAndSayYesToSaving();
  await clickOn('BtnCancel');
  await waitForNoText(page, 'Save Game');
  await page.waitForTimeout(1500);
  assert.ok(await stillSamePage(), 'the page was not reloaded');
  await continueGame();
  await playTurn(page, 'south');
  assert.match(await replyTo('south'), /Wet stones/, 'the game goes on and answers the next command');
  assert.ok(await stillSamePage());
  await saveScreenshot(page, 'keeping-cancelled-restart.png');
});

test('(b) the same with a storage that refuses the write: "Save failed.", no reload, saves intact', async () => {
  const { page } = player;
  const before = await savedGames();
  // The storage is full: every new item of a saved game is refused as the browser refuses it.
  await page.evaluate(() => {
    const setItem = Storage.prototype.setItem;
    window.restoreSetItem = () => { Storage.prototype.setItem = setItem; };
    Storage.prototype.setItem = function (key, value) {
      if (String(key).startsWith('VEA_VellamoreSaveFiles\\')) {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      }
      return setItem.call(this, key, value);
    };
  });
  await markPage();
  await restartAndSayYesToSaving();
  await clickOn('TbTitle');
  await page.keyboard.type('Before the restart', { delay: 15 });
  await clickOn('BtnSave');
  await waitForNoText(page, 'Save Game');
  await page.waitForTimeout(1500);
  assert.ok(await stillSamePage(), 'the page was not reloaded');
  await continueGame();
  assert.match(await replyTo('save'), /Save failed\./);
  await page.evaluate(() => window.restoreSetItem());
  assert.deepEqual(await savedGames(), before, 'the earlier save is intact');
  await playTurn(page, 'north');
  assert.match(await replyTo('north'), /Harbour Office/);
  assert.ok(!player.consoleLines.some((l) => l.includes('Engine.RunAsync failed')), log());
});

test('(d) settings OK with a running game asks "Save Game?" first', async () => {
  const { page } = player;
  const storedBefore = await page.evaluate(() => localStorage.getItem('VEA_VellamoreSettings'));
  await markPage();
  await clickOn('BookmarkTOC');
  await clickText(page, 'Settings');
  await waitForText(page, 'Save Settings and Restart');
  await clickText(page, 'Save Settings and Restart');
  await waitForText(page, 'Do you want to save the current game before restarting?');
  await saveScreenshot(page, 'keeping-settings-save-first.png');
  assert.ok(await stillSamePage(), 'nothing reloads before the answer');
  assert.equal(await page.evaluate(() => localStorage.getItem('VEA_VellamoreSettings')), storedBefore,
    'nothing is stored before the answer');
  // "No": the preferences are stored and the player restarts; its cover waits for the reader.
  await Promise.all([page.waitForEvent('load', { timeout: 30000 }), clickText(page, 'No')]);
  await waitForText(page, 'Click To Begin...', { timeout: 60000, context: log });
  const stored = await page.evaluate(() => localStorage.getItem('VEA_VellamoreSettings'));
  assert.match(stored, /PageBgColor=&23;[0-9A-F]{8}#/, 'the preferences were stored before the reload');
  assert.ok(!(await stillSamePage()), 'the player was reloaded');
});

test('(c) a damaged stored colour: the cover appears, a new game starts, the form shows the default', async () => {
  const { page } = player;
  await page.evaluate(() => {
    const stored = localStorage.getItem('VEA_VellamoreSettings');
    localStorage.setItem('VEA_VellamoreSettings',
      stored.replace(/PageBgColor=[^#]*#/, 'PageBgColor=not-a-colour#'));
  });
  player.consoleLines.length = 0;
  await page.reload();
  await waitForText(page, 'Click To Begin...', { timeout: 60000, context: log });
  assert.ok(player.consoleLines.some((l) => l.startsWith('[VEA] Preference PageBgColor cannot be read')), log());
  await clickText(page, 'Click To Begin...');
  await clickText(page, 'Start a New Game');
  await waitForProse(page, 'The island of Vellamore lies');
  await turnToStoryPage(page);
  await playTurn(page, 'north');
  await clickOn('BookmarkTOC');
  await clickText(page, 'Settings');
  await waitForText(page, 'Save Settings and Restart');
  await saveScreenshot(page, 'keeping-damaged-colour-form.png');
  await clickText(page, 'Cancel');
  await waitForNoText(page, 'Save Settings and Restart');
  assert.deepEqual(player.errors, []);
});

// Every stored font size set to one the settings form cannot write: each is read as the game's
// default, so the contents entries can be pressed, the story text shows and the form opens.
for (const size of ['0', '100000']) {
  test(`(e) stored font sizes of ${size}: the player starts, a new game shows its text, the form opens`, async () => {
    const { page } = player;
    await page.evaluate((s) => {
      const stored = localStorage.getItem('VEA_VellamoreSettings');
      localStorage.setItem('VEA_VellamoreSettings', stored.replace(
        /(Font(?:Headline|Text|Input|Header|Footer|Conversation)=[^|#]*\|[^|#]*\|)[^|#]*/g, `$1${s}`));
    }, size);
    player.consoleLines.length = 0;
    await page.reload();
    await waitForText(page, 'Click To Begin...', { timeout: 60000, context: log });
    await openBookAndStartGame(page);
    await turnToStoryPage(page);
    await playTurn(page, 'north');
    assert.match(await replyTo('north'), /Harbour Office/, 'the story text shows');
    await saveScreenshot(page, `keeping-font-size-${size}.png`);
    await clickOn('BookmarkTOC');
    await clickText(page, 'Settings');
    await waitForText(page, 'Save Settings and Restart');
    await clickText(page, 'Cancel');
    await waitForNoText(page, 'Save Settings and Restart');
    assert.ok(player.consoleLines.some((l) => l.startsWith('[VEA] Preference FontText cannot be read')), log());
    assert.deepEqual(player.errors, []);
  });
}

// "Start a New Game" while the story waits for a key (its game-over question, R, U or Q), "Save
// Game?" Yes: nothing is typed for the reader; their key (U, undo) answers the story, its next line
// carries the save, and the player restarts once the save is stored, with no "yes" in the saved
// transcript.
test('(f) a restart asked at the story\'s own question saves with its next line, then restarts', async () => {
  const { page } = player;
  const before = Object.keys(await savedGames());
  await continueGame();
  await playTurn(page, 'south');
  await typeCommand(page, 'south');
  await waitForProse(page, 'Press R, U or Q.');
  await page.waitForTimeout(600);
  await clickOn('BookmarkTOC');
  await clickText(page, 'Start a New Game');
  await waitForText(page, 'Do you want to save the current game before restarting?');
  await clickText(page, 'Yes');
  await page.waitForTimeout(1000);
  assert.ok(!(await screenText(page)).includes('Free: 5120K'), 'no save dialog while the story waits for its key');
  await page.waitForTimeout(600);
  await clickText(page, 'Continue Game');
  await page.waitForTimeout(1000);
  await page.keyboard.press('u');
  await waitForText(page, 'Free: 5120K / 5120K');
  await clickOn('TbTitle');
  await page.keyboard.type('At the question', { delay: 15 });
  await Promise.all([page.waitForEvent('load', { timeout: 30000 }), clickOn('BtnSave')]);
  await waitForProse(page, 'The island of Vellamore lies', { timeout: 60000 });
  const records = Object.entries(await savedGames())
    .filter(([key]) => key.endsWith('.lvt') && !before.includes(key)).map(([, value]) => value);
  assert.equal(records.length, 1, 'the save was stored before the restart');
  assert.match(records[0], /At the question/);
  assert.ok(!records[0].includes('&gt;yes</paragraph>'), 'no "yes" the reader did not type');
  assert.deepEqual(player.errors, []);
});

// The whole game from the window's start page on, as a reader plays it: the real bundle served through
// the shell's own lookup, in Chromium. One reader's session: each test goes on where the last stopped.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  playerSession, waitForText, waitForNoText, waitForProse, screenProse, clickText, boxOf, isShown,
  reachCommandLine, turnToStoryPage, playTurn, typeCommand, openPages,
} from './player.mjs';

const player = playerSession();
const log = () => player.log();

test('the page loads: the host division empties and the player fills the window', async () => {
  const { page } = player;
  await page.waitForFunction(() => document.getElementById('app').innerHTML === '', null, { timeout: 30000 });
  await waitForText(page, 'Click To Begin...', { timeout: 60000, context: log });
  const layout = await page.evaluate(() => {
    const rect = (e) => { const r = e.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; };
    return { app: rect(document.getElementById('app')), root: rect(document.getElementById('uiroot')),
      surface: rect(document.querySelector('.ui-surface')) };
  });
  assert.equal(layout.app[3], 0, 'the emptied "#app" division takes no height');
  assert.deepEqual(layout.root, [0, 0, 900, 650], 'the root division starts at the top and fills the view');
  assert.deepEqual(layout.surface, [0, 0, 900, 650]);
  assert.ok(player.consoleLines.includes('[VEA] Page_Loaded: LoadStory complete.'), log());
});

test('a click on the cover opens the book on the contents page', async () => {
  const { page } = player;
  await clickText(page, 'Click To Begin...');
  await waitForText(page, '- Table of Contents -');
  await waitForNoText(page, 'Click To Begin...');
  for (const entry of ['Start a New Game', 'Load A Saved Game', 'Continue Game', 'Quit']) {
    await waitForText(page, entry);
  }
});

test('"Start a New Game" starts the story on the first history page', async () => {
  const { page } = player;
  await clickText(page, 'Start a New Game');
  await waitForProse(page, 'The island of Vellamore lies');
  assert.ok(await isShown(page, 'BookmarkTOC'), 'the contents bookmark is shown once a game runs');
});

test('three commands are typed and answered', async () => {
  const { page } = player;
  await turnToStoryPage(page);
  for (const [command, reply] of [
    ['look', 'Wet stones and coiled rope'],
    ['north', 'The Harbour Office'],
    ['x notice', 'NOTICE TO MARINERS'],
  ]) {
    const before = (await screenProse(page)).split('>' + command).length;
    await playTurn(page, command);
    const prose = await screenProse(page);
    assert.ok(prose.split('>' + command).length > before, `the echo of "${command}" is shown`);
    const after = prose.slice(prose.lastIndexOf('>' + command));
    assert.ok(after.includes(reply), `the reply to "${command}" is shown: ${after}`);
  }
});

test('"help" is echoed, opens the manual and does not reach the story', async () => {
  const { page } = player;
  await playTurn(page, 'help');
  const prose = await screenProse(page);
  const after = prose.slice(prose.lastIndexOf('>help'));
  assert.doesNotMatch(after, /not a verb|don't know/, 'the story never saw "help"');
  assert.match(after, /^>help ?> /, `the next prompt follows the echo at once: ${after}`);
  // The manual lies over the right-hand page until the reader closes it.
  await waitForText(page, 'How to Read Vellamore');
  await clickText(page, '[CLOSE]');
  await waitForNoText(page, '[CLOSE]');
});

test('"map" turns to the map pages', async () => {
  const { page } = player;
  const story = await openPages(page);
  await typeCommand(page, 'map');
  for (let i = 0; i < 50 && !(await isShown(page, 'mapArt')); i++) await page.waitForTimeout(100);
  assert.ok(await isShown(page, 'mapArt'), 'a map half is on view');
  assert.notDeepEqual(await openPages(page), story, 'the story spread is no longer on view');
});

test('"quit" asks "Quit?" and Cancel leaves the game as it was', async () => {
  const { page } = player;
  // Back to the story as a reader goes: the bookmark to the contents page, then "Continue Game".
  const mark = await boxOf(page, 'BookmarkTOC');
  await page.mouse.click(mark.x + mark.w / 2, mark.y + mark.h / 2);
  await clickText(page, 'Continue Game');
  await reachCommandLine(page);
  await typeCommand(page, 'quit');
  await waitForText(page, 'Quit?');
  await waitForText(page, 'Are you sure you want to quit?');
  await clickText(page, 'Cancel');
  await waitForNoText(page, 'Are you sure you want to quit?');
  await reachCommandLine(page);
  assert.deepEqual(player.errors, []);
});

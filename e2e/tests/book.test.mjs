// The book as a reader uses it, in Chromium with the real bundle and story: the cover, the contents
// page, page turning by dragging a corner and by the keys, the story page and the history pages.
// One reader's session: each test goes on where the last stopped. Screenshots of the contents page,
// the open book and a page in mid-turn are left in the artefact folder.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  playerSession, waitForText, waitForNoText, waitForProse, screenProse, clickText, boxOf, isShown, drawnTexts,
  reachCommandLine, commandLineUp, turnToStoryPage, typeCommand, playTurn, openPages, waitForOpenPages, saveScreenshot,
} from './player.mjs';

const player = playerSession();
const log = () => player.log();

test('the cover says "The Story Is Loading. Please Wait...", then "Click To Begin..."', async () => {
  const { page } = player;
  await waitForText(page, 'Click To Begin...', { timeout: 60000, context: log });
  const drawn = await drawnTexts(page);
  const loading = drawn.indexOf('The Story Is Loading. Please Wait...');
  assert.ok(loading >= 0, 'the loading text was drawn');
  assert.ok(loading < drawn.indexOf('Click To Begin...'), 'the loading text came first');
});

test('a click on the cover opens the book on the credits and contents pages', async () => {
  const { page } = player;
  await clickText(page, 'Click To Begin...');
  await waitForText(page, '- Table of Contents -');
  await waitForNoText(page, 'Click To Begin...');
  await waitForProse(page, 'by the Vellamore Players');
  const toc = (await screenProse(page));
  const order = ['Start a New Game', 'Review The Game Map', 'Load A Saved Game', 'Save The Current Game',
    'Get Hints', 'Continue Game', 'Settings', 'Quit'];
  const at = order.map((entry) => toc.indexOf(entry));
  assert.ok(at.every((i) => i >= 0), `every contents entry is shown: ${toc}`);
  assert.deepEqual([...at].sort((a, b) => a - b), at, 'in the contents order');
  await saveScreenshot(page, 'contents-page.png');
});

test('before a game runs, Page Down does not turn past the contents page', async () => {
  const { page } = player;
  await page.keyboard.press('PageDown');
  await page.waitForTimeout(600);
  await waitForText(page, '- Table of Contents -');
});

test('"Start a New Game" jumps to the first history spread with the opening text and the bookmark', async () => {
  const { page } = player;
  await clickText(page, 'Start a New Game');
  await waitForProse(page, 'The island of Vellamore lies');
  await waitForOpenPages(page, (n) => n[0] === 4 && n[1] === 5, 'the first history pages, 4 and 5');
  assert.ok(await isShown(page, 'BookmarkTOC'), 'the contents bookmark is shown');
  await saveScreenshot(page, 'open-book.png');
});

test('dragging the bottom-right corner past the spine turns the page', async () => {
  const { page } = player;
  const before = await openPages(page);
  const right = await boxOf(page, 'rightPage');
  assert.ok(right, 'the right flip page is on view');
  const corner = { x: right.x + right.w - 4, y: right.y + right.h - 4 };
  await page.mouse.move(corner.x, corner.y);
  await page.mouse.down();
  // Halfway to the spine, in small steps as a hand moves; the leaf is then curled over the page.
  await page.mouse.move(right.x + right.w * 0.45, right.y + right.h * 0.7, { steps: 15 });
  await page.waitForTimeout(100);
  await saveScreenshot(page, 'page-mid-turn.png');
  await page.mouse.move(right.x - 60, right.y + right.h * 0.6, { steps: 10 });
  await page.mouse.up();
  await waitForOpenPages(page, (n) => n[0] === before[0] + 2 && n[1] === before[1] + 2,
    `two pages on from ${JSON.stringify(before)}`);
});

test('Page Down and Page Up turn one sheet each', async () => {
  const { page } = player;
  const [start] = await openPages(page);
  // A key pressed while a turn is still settling is refused; a reader's next key comes later.
  await page.waitForTimeout(300);
  await page.keyboard.press('PageDown');
  await waitForOpenPages(page, (n) => n[0] === start + 2, `left page ${start + 2} after Page Down`);
  await page.waitForTimeout(300);
  await page.keyboard.press('PageUp');
  await waitForOpenPages(page, (n) => n[0] === start, `left page ${start} after Page Up`);
});

test('a typed command shows its echo and the reply', async () => {
  const { page } = player;
  await turnToStoryPage(page);
  await playTurn(page, 'north');
  const prose = await screenProse(page);
  assert.ok(prose.slice(prose.lastIndexOf('>north')).includes('The Harbour Office'), prose);
});

// The turns a key runs within its own task are drawn once at their end: the page shows none of them
// between, and what they changed (the command line hidden and shown, the panel grown) goes over once.
test('the turns of a command\'s Enter reach the page as one batch', async () => {
  const { page } = player;
  await page.evaluate(() => {
    const rt = window.UiRuntime;
    const apply = rt.apply;
    window.keyBatches = null;
    rt.apply = (batch) => {
      if (window.keyBatches) window.keyBatches.push(String(batch));
      apply(batch);
    };
    const first = (e) => { if (e.key === 'Enter') window.keyBatches = []; };
    const last = (e) => {
      if (e.key !== 'Enter' || !window.keyBatches) return;
      window.enterBatches = window.keyBatches;
      window.keyBatches = null;
      rt.apply = apply;
      window.removeEventListener('keydown', first, { capture: true });
      window.removeEventListener('keydown', last);
    };
    window.addEventListener('keydown', first, { capture: true });
    window.addEventListener('keydown', last);
  });
  await playTurn(page, 'x fog');
  const batches = await page.evaluate(() => window.enterBatches);
  assert.equal(batches.length, 1, batches.join('\n'));
  assert.match(batches[0], />x fog/);
});

test('a long reply shows "<More>"', async () => {
  const { page } = player;
  // To the lamp room and its logbook, whose reading is longer than a page.
  for (const command of ['talk to ansel', 'ask ansel about key', 'south', 'east', 'unlock door with key',
    'open door', 'east', 'up']) {
    await playTurn(page, command);
  }
  await typeCommand(page, 'read logbook');
  await waitForText(page, '<More>', { timeout: 20000 });
  await waitForProse(page, '>read logbook');
  assert.equal(await commandLineUp(page), false, 'the command line waits behind the prompt');
});

test('the next key after "<More>" goes on to the command line', async () => {
  const { page } = player;
  await page.waitForTimeout(1200);
  await page.keyboard.press('Space');
  await reachCommandLine(page, { timeout: 5000 });
});

// Drags a corner of one flip page across the spine and lets go (the corner square's own corner).
async function dragCorner(page, side) {
  const box = await boxOf(page, side === 'right' ? 'rightPage' : 'leftPage');
  const from = side === 'right' ? { x: box.x + box.w - 4, y: box.y + box.h - 4 } : { x: box.x + 4, y: box.y + box.h - 4 };
  const to = side === 'right' ? box.x - 60 : box.x + box.w + 60;
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to, box.y + box.h * 0.6, { steps: 20 });
  await page.mouse.up();
}

test('earlier text appears on the history pages when turning back', async () => {
  const { page } = player;
  const story = await openPages(page);
  assert.doesNotMatch(await screenProse(page), />talk to ansel/, 'the story spread shows only the latest text');
  await dragCorner(page, 'left');
  await waitForOpenPages(page, (n) => n[0] === story[0] - 2, `two pages back from ${JSON.stringify(story)}`);
  await waitForProse(page, '>talk to ansel');
  await waitForProse(page, 'You now have the iron key.');
  await page.waitForTimeout(300);
  await dragCorner(page, 'right');
  await waitForOpenPages(page, (n) => n[0] === story[0], `the story spread ${JSON.stringify(story)} again`);
});

test('back on the story spread a key goes on from "<More>" to the command line', async () => {
  const { page } = player;
  await page.waitForTimeout(1200);
  await page.keyboard.press('Space');
  await reachCommandLine(page, { timeout: 15000 });
  await waitForProse(page, 'Winter of 1896');
  assert.deepEqual(player.errors, []);
});

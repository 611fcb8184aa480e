// The drawn-page check's walk over the player's main views, as one reader's session, the same in each
// engine: the cover, the contents, the settings form, the story spread, the first three Page Ups after
// forty turns and back, the map pages and back, the manual, the save and restore dialogs. On each view
// the in-page check (drawn-page.js) looks at every text and picture on view; each view is one test,
// and a view with faults leaves its screenshot in the artefact folder.
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  waitForText, waitForNoText, waitForProse, clickText, clickOn, boxOf, bookAtRest, turnToStoryPage, playTurn,
  typeCommand, reachCommandLine, openPages, waitForOpenPages, saveScreenshot, isShown,
} from './player.mjs';

const checkSource = readFileSync(new URL('./drawn-page.js', import.meta.url), 'utf8');

// The session is { page } once the engine's `before` has opened the player; engine names the files.
export function drawnPageWalk(session, engine) {
  // The faults the checks of the running test found; the test fails with them at its end, once the walk
  // has gone on to where the next test starts.
  let faults = [];
  const view = (title, body) => test(title, async () => {
    faults = [];
    await body();
    if (faults.length) assert.fail(faults.join('\n'));
  });
  // Runs the check on the view at rest; its faults, one a line, are kept with the view's screenshot.
  const check = async (where, expect = {}) => {
    const { page } = session;
    assert.ok(await bookAtRest(page, { timeout: 20000 }), `the book came to rest on ${where}`);
    if (!(await page.evaluate(() => !!window.drawnPage))) await page.evaluate(checkSource);
    const found = await page.evaluate((e) => window.drawnPage.problems(e), expect);
    if (expect.lists) {
      const png = (await page.screenshot()).toString('base64');
      found.push(...(await page.evaluate((p) => window.drawnPage.listProblems(p), png)));
    }
    if (found.length) {
      const file = await saveScreenshot(page, `drawn-${engine}-${where.replace(/\W+/g, '-')}.png`);
      faults.push(`on ${where} (${file}):\n  ${found.join('\n  ')}`);
    }
  };
  const turns = async (page, key, count, from, what) => {
    for (let i = 1; i <= count; i++) {
      await bookAtRest(page);
      await page.keyboard.press(key);
      const left = from[0] + (key === 'PageUp' ? -2 : 2) * i;
      await waitForOpenPages(page, (n) => n[0] === left, `left page ${left} after ${i} ${key}`, 20000);
      await check(`${what} ${i}`, { pages: [left, left + 1] });
    }
  };
  let story = null;

  view('the cover', async () => {
    const { page } = session;
    await waitForText(page, 'Click To Begin...', { timeout: 90000 });
    await check('the cover');
  });

  view('the contents', async () => {
    const { page } = session;
    await clickText(page, 'Click To Begin...');
    await waitForText(page, '- Table of Contents -');
    await waitForNoText(page, 'Click To Begin...');
    await check('the contents', { pages: [2, 3] });
  });

  view('the settings form, its lists read from the screenshot', async () => {
    const { page } = session;
    await clickText(page, 'Settings');
    await waitForText(page, 'Save Settings and Restart');
    await check('the settings form', { lists: true });
    await clickOn(page, 'BtnClose');
    await waitForNoText(page, 'Save Settings and Restart');
  });

  view('the story spread', async () => {
    const { page } = session;
    await clickText(page, 'Start a New Game');
    await waitForProse(page, 'The island of Vellamore lies');
    await turnToStoryPage(page);
    story = await openPages(page);
    await check('the story spread', { pages: story });
  });

  view('the first three Page Ups after forty turns, and back', async () => {
    const { page } = session;
    // Four commands typed ahead at a time, as a quick reader types them (the page keeps every key), then
    // the wait until the last is answered: its echo is drawn once more than before.
    const echoes = () => page.evaluate(() => window.drawnTexts.filter((t) => t.text === '>wait').length);
    for (let round = 0; round < 10; round++) {
      const before = await echoes();
      await typeCommand(page, 'look');
      for (const command of ['x me', 'inventory', 'wait']) {
        await page.keyboard.type(command, { delay: 15 });
        await page.keyboard.press('Enter');
      }
      for (let i = 0; i < 300 && (await echoes()) <= before; i++) await page.waitForTimeout(100);
      assert.ok((await echoes()) > before, `the typed-ahead commands of round ${round + 1} were answered`);
      await reachCommandLine(page);
    }
    story = await openPages(page);
    await check('the story spread after forty turns', { pages: story });
    await turns(page, 'PageUp', 3, story, 'Page Up');
    await turns(page, 'PageDown', 3, [story[0] - 6], 'Page Down');
    await reachCommandLine(page);
  });

  view('the map pages and back', async () => {
    const { page } = session;
    await typeCommand(page, 'map');
    for (let i = 0; i < 100 && !(await isShown(page, 'mapArt')); i++) await page.waitForTimeout(100);
    assert.ok(await isShown(page, 'mapArt'), 'a map half is on view');
    await check('the map pages');
    await page.keyboard.press('PageUp');
    await waitForOpenPages(page, (n) => n[0] === story[0], `the story spread ${story} again`, 20000);
    await check('the story spread after the map', { pages: story });
  });

  view('the manual', async () => {
    const { page } = session;
    await reachCommandLine(page);
    await playTurn(page, 'help');
    await waitForText(page, 'How to Read Vellamore');
    await check('the manual', { pages: story });
    await clickText(page, '[CLOSE]');
    await waitForNoText(page, '[CLOSE]');
  });

  view('the save dialog', async () => {
    const { page } = session;
    await reachCommandLine(page);
    await typeCommand(page, 'save');
    await waitForText(page, 'Save Game');
    await clickOn(page, 'TbTitle');
    await page.keyboard.type('Forty turns', { delay: 15 });
    await check('the save dialog');
    await clickOn(page, 'BtnSave');
    await waitForNoText(page, 'Save Game');
    await reachCommandLine(page);
  });

  view('the restore dialog', async () => {
    const { page } = session;
    await typeCommand(page, 'restore');
    await waitForText(page, 'Restore Game');
    await waitForText(page, 'Forty turns');
    await check('the restore dialog');
    await clickOn(page, 'BtnCancel');
    await waitForNoText(page, 'Restore Game');
    await reachCommandLine(page);
    assert.ok(await boxOf(page, '_tbInput'), 'the command line is back');
  });
}

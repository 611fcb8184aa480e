// The keyboard in Chromium as a reader who uses it: the settings form's preview shows its six lines,
// Tab reaches the form's buttons in reading order, Escape closes the form wherever its focus stands,
// the focused list shows the focus, the colour picker over the form keeps every key from the lists
// under it, and the confirmations and dialogs are answered by Tab, Enter, Space and Escape. One
// reader's session.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  playerSession, waitForText, waitForNoText, clickText, boxOf, turnToStoryPage, reachCommandLine, typeCommand,
  saveScreenshot, isShown,
} from './player.mjs';

const player = playerSession();
const log = () => player.log();

const listValues = (page) => page.evaluate(() => [...document.querySelectorAll('select')].map((s) => s.selectedIndex));

const focused = (page) => page.evaluate(() => ({
  tag: document.activeElement?.tagName, name: document.activeElement?.dataset?.name || '',
}));

const press = async (page, key, times = 1) => {
  for (let i = 0; i < times; i++) await page.keyboard.press(key);
  await page.waitForTimeout(150);
};

// Closes with the mouse what an earlier test may have left open: the colour picker, the settings form.
const closeSettings = async (page) => {
  const cancel = await page.evaluate(() => {
    const shown = (q) => [...document.querySelectorAll(q)].filter((e) => window.onView(e)).pop();
    const b = shown('[data-name="ColorPickerPopup"] [data-name="BtnCancel"]') || shown('[data-name="BtnClose"]');
    const r = b?.getBoundingClientRect();
    return r ? { x: r.x + r.width / 2, y: r.y + r.height / 2 } : null;
  });
  if (!cancel) return;
  await page.mouse.click(cancel.x, cancel.y);
  await page.waitForTimeout(300);
  await closeSettings(page);
};

const openSettings = async (page) => {
  await closeSettings(page);
  await clickText(page, 'Settings');
  await waitForText(page, 'Save Settings and Restart');
  await page.waitForTimeout(200);
};

test('the settings preview shows all six lines whole at the default sizes', async () => {
  const { page } = player;
  await waitForText(page, 'Click To Begin...', { timeout: 60000, context: log });
  await clickText(page, 'Click To Begin...');
  await openSettings(page);
  const lines = await page.evaluate(() => {
    const preview = [...document.querySelectorAll('[data-name="FPPreview"]')].filter((e) => window.onView(e)).pop()
      .getBoundingClientRect();
    return ['TbHeader', 'TbHeadline', 'TbText', 'TbInput', 'TbFooter', 'TbConversation'].map((name) => {
      const block = preview && [...document.querySelectorAll(`[data-name="${name}"]`)].pop();
      const drawn = [...block.querySelectorAll('.ui-line')].map((l) => l.getBoundingClientRect());
      return { name, bottom: Math.max(...drawn.map((r) => r.bottom)), limit: preview.bottom };
    });
  });
  for (const line of lines) {
    assert.ok(line.bottom <= line.limit, `${line.name} ends at ${line.bottom}, below the preview's end at ${line.limit}`);
  }
});

test('Tab reaches the form\'s buttons in reading order, and Enter and Space press the one it is on', async () => {
  const { page } = player;
  await openSettings(page);
  assert.deepEqual(await focused(page), { tag: 'SELECT', name: 'CBFontFamily' }, 'the form\'s first list has the focus');
  // Back from the first list: "Save Settings and Restart", "Clear Settings", "Cancel".
  await press(page, 'Shift+Tab', 3);
  await press(page, 'Enter');
  await waitForNoText(page, 'Save Settings and Restart');
  // Forward: six rows of three lists and a swatch, the page colour's swatch, then "Cancel".
  await openSettings(page);
  await press(page, 'Tab', 6 * 4 + 1);
  await press(page, 'Space');
  await waitForNoText(page, 'Save Settings and Restart');
});

// The focused list's ring and an unfocused list's outline, as drawn.
const listOutlines = (page) => page.evaluate(() => {
  const style = (e) => { const s = getComputedStyle(e); return `${s.outlineStyle} ${s.outlineWidth}`; };
  const lists = [...document.querySelectorAll('select')].filter((e) => window.onView(e));
  const other = lists.find((e) => e !== document.activeElement);
  return { focused: style(document.activeElement), other: other && style(other) };
});

test('Escape closes the settings form wherever its focus stands, a list\'s too, from the moment it opens', async () => {
  const { page } = player;
  for (const tabs of [0, 1, 3, 6 * 4]) {
    await openSettings(page);
    await press(page, 'Tab', tabs);
    const where = await focused(page);
    await press(page, 'Escape');
    assert.equal(await isShown(page, 'UserSettingsDialog'), false, `Escape on ${where.tag} ${where.name} closed the form`);
  }
});

test('the list with the keyboard focus shows it, the others do not', async () => {
  const { page } = player;
  await openSettings(page);
  for (const tabs of [0, 1, 3]) {
    await press(page, 'Tab', tabs);
    const where = await focused(page);
    assert.equal(where.tag, 'SELECT', `a list has the focus`);
    const outlines = await listOutlines(page);
    assert.match(outlines.focused, /^solid [1-9]/, `the focused list ${where.name} has a ring`);
    assert.match(outlines.other, /^none/, 'a list without the focus has none');
  }
  await saveScreenshot(page, 'settings-focused-list.png');
  await closeSettings(page);
});

test('with the colour picker open no key reaches a list under it; Enter is OK and Escape Cancel', async () => {
  const { page } = player;
  await openSettings(page);
  const swatch = await boxOf(page, 'CpbBgColor');
  await page.mouse.click(swatch.x + swatch.w / 2, swatch.y + swatch.h / 2);
  await waitForText(page, /^#[0-9A-F]{8}$/);
  const before = await listValues(page);
  for (let i = 0; i < 12; i++) {
    await page.keyboard.press(i % 3 === 2 ? 'Shift+Tab' : 'Tab');
    await page.keyboard.press('ArrowDown');
    const now = await focused(page);
    assert.notEqual(now.tag, 'SELECT', `Tab ${i + 1} gave the focus to the list ${now.name} under the picker`);
  }
  await page.waitForTimeout(200);
  assert.deepEqual(await listValues(page), before, 'no list under the picker changed');
  await press(page, 'Escape');
  assert.equal(await boxOf(page, 'ColorPickerPopup'), null, 'Escape closed the picker');
  await waitForText(page, 'Save Settings and Restart');
  // The focus went back to the swatch that opened it: Enter opens it again, and Enter then is OK.
  await press(page, 'Enter');
  assert.ok(await boxOf(page, 'ColorPickerPopup'), 'Enter on the swatch opened the picker');
  await press(page, 'Enter');
  assert.equal(await boxOf(page, 'ColorPickerPopup'), null, 'Enter pressed OK');
  await press(page, 'Escape');
  await waitForNoText(page, 'Save Settings and Restart');
});

test('"Quit?" answers Escape and the Cancel that Tab reaches, and the save dialog is used by keys alone', async () => {
  const { page } = player;
  await closeSettings(page);
  await clickText(page, 'Start a New Game');
  await waitForText(page, 'The island of Vellamore lies', { timeout: 60000, context: log });
  await turnToStoryPage(page);
  await typeCommand(page, 'quit');
  await waitForText(page, 'Are you sure you want to quit?');
  await press(page, 'Escape');
  await waitForNoText(page, 'Are you sure you want to quit?');
  await typeCommand(page, 'quit');
  await waitForText(page, 'Are you sure you want to quit?');
  // No button has the focus until Tab goes to the first, "Cancel".
  await press(page, 'Tab');
  await press(page, 'Enter');
  await waitForNoText(page, 'Are you sure you want to quit?');
  await reachCommandLine(page);
  assert.equal((await focused(page)).name, '_tbInput', 'the command line has the keyboard back');

  await typeCommand(page, 'save');
  await waitForText(page, 'Save Game');
  assert.equal((await focused(page)).name, 'TbTitle', 'the title box has the focus');
  await page.keyboard.type('By keys', { delay: 15 });
  // Enter alone saves nothing (the reader may still be typing a command): Shift+Tab goes back round
  // to "Save".
  await press(page, 'Enter');
  assert.ok(await boxOf(page, 'BtnSave'), 'the dialog is still open');
  await press(page, 'Shift+Tab');
  await press(page, 'Enter');
  await waitForNoText(page, 'Save Game');
  await reachCommandLine(page);
  await typeCommand(page, 'restore');
  await waitForText(page, 'Restore Game');
  await waitForText(page, 'By keys');
  await press(page, 'Escape');
  await waitForNoText(page, 'Restore Game');
  await reachCommandLine(page);
  assert.deepEqual(player.errors, []);
});

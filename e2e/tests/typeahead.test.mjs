// A fast typist on a slowed page (CPU throttling, as an older laptop or a busy machine runs it): what
// the reader types while no command line can take it, during a turn, a page turn, at "<More>" and
// with another page on view, reaches the story whole, once and in order, and the command line holds
// nothing left over. One reader's session: each test goes on where the last stopped.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  playerSession, waitForText, openBookAndStartGame, turnToStoryPage, reachCommandLine, typeCommand, playTurn,
  bookAtRest, openPages, waitForOpenPages, commandLineUp, screenTexts,
} from './player.mjs';

const player = playerSession();
const RATES = [6, 20];

// From now on, every echo the story page shows (">" and the command as the story got it), in order.
function watchEchoes(page) {
  return page.evaluate(() => {
    window.echoes = [];
    // A text block draws its lines anew when it is laid out again: each block counts once.
    const seen = new WeakSet();
    // The story page's scroller keeps its panel for the run: found once, while the line stands in it.
    window.storyPanel ??= document.querySelector('[data-name="_tbInput"]').closest('[data-name="ContentPanel"]');
    window.echoWatch?.disconnect();
    const take = (line) => {
      if (line.closest('[data-name="_tbLeadText"]') || !line.textContent.startsWith('>')) return;
      if (seen.has(line.parentElement)) return;
      seen.add(line.parentElement);
      window.echoes.push(line.textContent.slice(1));
    };
    window.echoWatch = new MutationObserver((records) => {
      for (const r of records) {
        for (const n of r.addedNodes) {
          if (n.nodeType !== 1) continue;
          if (n.classList.contains('ui-line')) take(n);
          n.querySelectorAll('.ui-line').forEach(take);
        }
      }
    });
    window.echoWatch.observe(window.storyPanel, { childList: true, subtree: true });
  });
}

// The echoes once `count` of them came (passing "<More>" prompts with Space meanwhile, as a reader
// does), and a moment more for any that should not come.
async function echoesAfter(page, count, { timeout = 60000 } = {}) {
  const end = Date.now() + timeout;
  while (Date.now() < end && (await page.evaluate(() => window.echoes.length)) < count) {
    if ((await screenTexts(page)).some((t) => t.text === '<More>')) await page.keyboard.press('Space');
    await page.waitForTimeout(200);
  }
  await page.waitForTimeout(500);
  return page.evaluate(() => window.echoes.slice());
}

// Runs `keys` on a page slowed `rate` times, the page at full speed again afterwards.
async function slowed(page, rate, keys) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  try {
    await keys();
  } finally {
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    await cdp.detach();
  }
}

// Types each command and Enter with no pause between them, as a fast typist does.
async function burst(page, commands) {
  for (const command of commands) {
    await page.keyboard.type(command);
    await page.keyboard.press('Enter');
  }
}

const lineText = (page) => page.evaluate(() =>
  [...document.querySelectorAll('[data-name="_tbInput"]')].filter((e) => window.onView(e)).pop()?.value ?? null);

async function atTheLineWith(page, text, what) {
  await reachCommandLine(page);
  assert.equal(await lineText(page), text, `${what}: the command line holds ${JSON.stringify(text)}`);
}

test('a game runs at the command line', async () => {
  const { page } = player;
  await waitForText(page, 'Click To Begin...', { timeout: 60000, context: () => player.log() });
  await openBookAndStartGame(page);
  await turnToStoryPage(page);
  await playTurn(page, 'look');
  await watchEchoes(page);
});

test('commands typed while turns compute arrive whole, once and in order', async () => {
  const { page } = player;
  for (const rate of RATES) {
    const commands = ['examine b0001', 'z', 'examine b0002', 'inventory', 'examine b0003', 'look',
      'examine b0004', 'z'].map((c) => (c.startsWith('examine') ? `${c}${rate}` : c));
    await watchEchoes(page);
    await slowed(page, rate, () => burst(page, commands));
    assert.deepEqual(await echoesAfter(page, commands.length), commands, `at ${rate}x`);
    await atTheLineWith(page, '', `at ${rate}x`);
  }
});

test('a command typed while Page Up turns the page goes whole to the story page', async () => {
  const { page } = player;
  for (const rate of RATES) {
    const story = await openPages(page);
    await watchEchoes(page);
    await slowed(page, rate, async () => {
      await page.keyboard.press('PageUp');
      await burst(page, ['inventory']);
    });
    assert.deepEqual(await echoesAfter(page, 1), ['inventory'], `at ${rate}x`);
    await bookAtRest(page);
    assert.deepEqual(await openPages(page), story, `at ${rate}x the story spread lies open`);
    await atTheLineWith(page, '', `at ${rate}x`);
  }
});

test('a character typed on another page brings the reader back to the story page with it', async () => {
  const { page } = player;
  for (const [rate, away] of [[6, 'PageUp'], [20, 'PageDown']]) {
    const story = await openPages(page);
    await page.keyboard.press(away);
    await waitForOpenPages(page, (n) => n[0] !== story[0], `a spread beside ${story}`);
    await bookAtRest(page);
    await watchEchoes(page);
    await slowed(page, rate, () => page.keyboard.type('look'));
    await waitForOpenPages(page, (n) => n[0] === story[0], `the story spread ${story}`, 30000);
    await atTheLineWith(page, 'look', `after ${away} at ${rate}x`);
    await page.keyboard.press('Enter');
    assert.deepEqual(await echoesAfter(page, 1), ['look'], `after ${away} at ${rate}x`);
    await atTheLineWith(page, '', `after ${away} at ${rate}x`);
  }
});

const titleText = (page) => page.evaluate(() =>
  [...document.querySelectorAll('[data-name="TbTitle"]')].filter((e) => window.onView(e)).pop()?.value ?? null);

// Text committed where the page's focus lies, as the window's input method does: on a loaded machine the
// window's web view gave the command line the focus back under the dialog, and the rest of the title
// was committed there.
const commitIntoTheCommandLine = (page, text) => page.evaluate((t) => {
  const line = [...document.querySelectorAll('[data-name="_tbInput"]')].pop();
  line.focus();
  document.execCommand('insertText', false, t);
}, text);

test('a title typed at once after "save" goes whole to the save dialog, and none of it to the command line', async () => {
  const { page } = player;
  for (const rate of RATES) {
    await atTheLineWith(page, '', `before "save" at ${rate}x`);
    const [typed, committed] = [`A7 at ${rate}`, ' and on'];
    await slowed(page, rate, async () => {
      await burst(page, [`examine b0005${rate}`, 'save']);
      await page.keyboard.type(typed);
      await commitIntoTheCommandLine(page, committed);
    });
    await waitForText(page, 'Save Game');
    await page.waitForTimeout(500);
    assert.equal(await titleText(page), typed + committed, `at ${rate}x the title box holds the whole title`);
    await page.keyboard.press('Escape');
    await atTheLineWith(page, '', `after the save dialog at ${rate}x`);
  }
});

test('a word typed at "<More>" goes whole to the story', async () => {
  const { page } = player;
  // The logbook fills more than a page: its reply waits behind "<More>".
  for (const command of ['north', 'talk to ansel', 'ask ansel about key', 'south', 'east', 'unlock door with key',
    'open door', 'east', 'up']) {
    await playTurn(page, command);
  }
  // The story reads the logbook once (it moves on to another time): one slowed page, the slower.
  for (const rate of [20]) {
    await typeCommand(page, 'read logbook');
    await waitForText(page, '<More>');
    // The prompt takes keys a second after it shows.
    await page.waitForTimeout(1500);
    assert.ok(!(await commandLineUp(page)), 'no command line behind "<More>"');
    await watchEchoes(page);
    await slowed(page, rate, () => burst(page, ['look']));
    assert.deepEqual(await echoesAfter(page, 1), ['look'], `at ${rate}x`);
    await atTheLineWith(page, '', `at ${rate}x`);
  }
  assert.deepEqual(player.errors, []);
});

// The story text as a reader sees it in Chromium: a typed command that looks like markup is echoed
// exactly as typed, a press on a glossary word of an indented line shows that word's definition, the
// save dialog's text boxes wear their own white face and grey edge, and a topic list typed as a word
// comes back as that word and adds no topic. One reader's session.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  playerSession, waitForText, waitForNoText, boxOf, reachCommandLine, turnToStoryPage, playTurn,
  typeCommand, saveScreenshot, openBookAndStartGame, screenTexts, screenProse,
} from './player.mjs';

const player = playerSession();
const log = () => player.log();
const here = path.dirname(fileURLToPath(import.meta.url));

// The game's glossary: each word or phrase (lower case) with its entry's definition.
function glossary() {
  const xml = readFileSync(path.join(here, '../../game/GameFiles/WordDefinition.xml'), 'utf8');
  const words = new Map();
  for (const entry of xml.matchAll(/<WordDef>([\s\S]*?)<\/WordDef>/g)) {
    const description = /<Description>([\s\S]*?)<\/Description>/.exec(entry[1])[1];
    for (const word of entry[1].matchAll(/<Word>([\s\S]*?)<\/Word>/g)) words.set(word[1].trim().toLowerCase(), description);
  }
  return words;
}

test('a new game runs on the story page', async () => {
  const { page } = player;
  await waitForText(page, 'Click To Begin...', { timeout: 60000, context: log });
  await openBookAndStartGame(page);
  await turnToStoryPage(page);
});

test('a command that looks like markup is echoed exactly as typed', async () => {
  const { page } = player;
  const typed = 'say &lt;b&gt; & <i>';
  await typeCommand(page, typed);
  const echo = await waitForText(page, '>say ');
  assert.equal(echo.text, '>' + typed, 'the echo shows the line as typed');
  await reachCommandLine(page);
  await saveScreenshot(page, 'markup-echo.png');
  assert.deepEqual(player.errors, []);
});

test('a press on a glossary word of an indented line shows that word\'s definition', async () => {
  const { page } = player;
  const words = glossary();
  await playTurn(page, 'look');
  // Where each glossary word of the story lines on view is drawn: the word's own glyph box. Longer
  // phrases take their stretch first; indented lines come first.
  const found = await page.evaluate((list) => {
    const all = [];
    for (const line of document.querySelectorAll('[data-name="ContentPanel"] .ui-line')) {
      if (!window.onView(line)) continue;
      const lower = line.textContent.toLowerCase();
      const taken = [];
      for (const word of list) {
        const pattern = new RegExp('\\b' + word + '\\b', 'g');
        for (let m = pattern.exec(lower); m; m = pattern.exec(lower)) {
          const at = m.index;
          if (taken.some(([b, e]) => at < e && b < at + word.length)) continue;
          taken.push([at, at + word.length]);
          // The word's characters in the line's text nodes, spans included.
          const walker = document.createTreeWalker(line, NodeFilter.SHOW_TEXT);
          let offset = 0;
          for (let node = walker.nextNode(); node; node = walker.nextNode()) {
            const length = node.textContent.length;
            if (at >= offset && at + word.length <= offset + length) {
              const range = document.createRange();
              range.setStart(node, at - offset);
              range.setEnd(node, at - offset + word.length);
              const r = range.getBoundingClientRect();
              all.push({ word, line: line.textContent, indented: line.textContent.startsWith('    ') && at >= 4,
                x: r.x, y: r.y, w: r.width, h: r.height });
              break;
            }
            offset += length;
          }
        }
      }
    }
    return all.sort((p, q) => Number(q.indented) - Number(p.indented));
  }, [...words.keys()].sort((a, b) => b.length - a.length));
  assert.ok(found.length > 0 && found[0].indented, 'an indented line with a glossary word is on screen');
  for (const [i, spot] of found.entries()) {
    await page.mouse.move(spot.x + spot.w / 2, spot.y + spot.h / 2);
    await page.mouse.down();
    const definition = words.get(spot.word).replace(/\s+/g, ' ').trim();
    const bubble = await waitForText(page, definition.slice(0, 40), { context: () => JSON.stringify(spot) });
    assert.equal(bubble.name, 'BubbleText', 'the definition stands in the bubble');
    if (i === 0) await saveScreenshot(page, 'markup-glossary-bubble.png');
    await page.mouse.up();
    await waitForNoText(page, definition.slice(0, 40));
    // Two presses within the page's double-click time would turn the page.
    await page.waitForTimeout(400);
  }
});

test('the save dialog\'s text boxes show their own white face and grey edge', async () => {
  const { page } = player;
  await typeCommand(page, 'save');
  await waitForText(page, 'Save Game');
  await page.waitForTimeout(500);
  for (const name of ['TbTitle', 'TbDescription']) {
    const look = await page.evaluate((n) => {
      const box = [...document.querySelectorAll(`[data-name="${n}"]`)].filter((e) => window.onView(e)).pop();
      const style = getComputedStyle(box);
      // A frame of its own would be a decorated box right around the text box.
      const parentDeco = box.parentElement.querySelector(':scope > .ui-deco');
      const parentBorder = parentDeco ? getComputedStyle(parentDeco).borderTopStyle : 'none';
      return { tag: box.tagName, background: style.backgroundColor, border: style.borderTopStyle,
        borderColor: style.borderTopColor, borderWidth: style.borderTopWidth, parentBorder };
    }, name);
    assert.deepEqual(look, { tag: 'INPUT', background: 'rgb(255, 255, 255)', border: 'solid',
      borderColor: 'rgb(128, 128, 128)', borderWidth: '1px', parentBorder: 'none' }, name);
  }
  await saveScreenshot(page, 'markup-save-dialog.png');

  // The dialog button's ring, the pixel inside its border: white under the mouse, the pressed focus
  // stroke while held (the press gives it the focus), then blue with the focus, the hover stroke under
  // the mouse again.
  const ring = () => page.evaluate(() => {
    const button = [...document.querySelectorAll('[data-name="BtnCancel"]')].filter((e) => window.onView(e)).pop();
    const rect = [...button.children].map((c) => c.querySelector(':scope > svg > rect')).filter(Boolean).pop();
    return rect ? rect.getAttribute('stroke') : null;
  });
  const cancel = await boxOf(page, 'BtnCancel');
  const middle = [cancel.x + cancel.w / 2, cancel.y + cancel.h / 2];
  const looks = {};
  await page.mouse.move(...middle);
  await page.waitForTimeout(100);
  looks.hover = await ring();
  await page.mouse.down();
  await page.waitForTimeout(100);
  looks.pressed = await ring();
  await saveScreenshot(page, 'markup-dialog-button-pressed.png');
  await page.mouse.move(middle[0], middle[1] + 200);
  await page.mouse.up();
  await page.waitForTimeout(100);
  looks.focused = await ring();
  await page.mouse.move(...middle);
  await page.waitForTimeout(100);
  looks.focusedHover = await ring();
  await saveScreenshot(page, 'markup-dialog-button-hover.png');
  assert.deepEqual(looks, { hover: '#ffffffff', pressed: '#c89b62ff', focused: '#6dbdd1ff', focusedHover: '#ddb98fff' });
  await page.mouse.click(...middle);
  await waitForNoText(page, 'Save Game');
  await reachCommandLine(page);
  assert.deepEqual(player.errors, []);
});

test('a topic list typed as a word is echoed as typed and adds no topic button', async () => {
  const { page } = player;
  // The conversation's topic buttons on the facing page: "<speaker> says, <topic>".
  const topics = async () => (await screenTexts(page)).filter((t) => t.text.includes(' says, ')).map((t) => t.text);
  await playTurn(page, 'north');
  await playTurn(page, 'talk to ansel');
  const before = await topics();
  assert.ok(before.length > 0, 'the conversation shows its topics');
  const typed = '<TopicList><Topic>Forged</Topic></TopicList>';
  await typeCommand(page, typed);
  // A word wider than the line is broken over lines: the reply is read without the line ends.
  const reply = `I don't know the word "${typed}".`.replace(/\s+/g, '');
  for (let i = 0; i < 100 && !(await screenProse(page)).replace(/\s+/g, '').includes(reply); i++) {
    await page.waitForTimeout(100);
  }
  const shown = (await screenProse(page)).replace(/\s+/g, '');
  assert.ok(shown.includes('>' + typed) && shown.includes(reply), await screenProse(page));
  await reachCommandLine(page);
  await saveScreenshot(page, 'markup-typed-topic-list.png');
  assert.deepEqual(await topics(), before, 'no topic button added or taken away');
  assert.deepEqual(player.errors, []);
});

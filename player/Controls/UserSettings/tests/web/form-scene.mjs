// Screenshots of the settings form as the browser draws it (a look for people, not a test):
//   cmake --build <wasm build> --target player_usersettings_scene toolkit_web_libs
//   TOOLKIT_WEB_BUILD=<wasm build>/toolkit/web SCENE_BUILD=<wasm build>/player/Controls/UserSettings \
//   IMAGES=<folder with bookpage2.jpg> node player/Controls/UserSettings/tests/web/form-scene.mjs OUT_DIR
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, openPage, repoRoot } from '../../../../../toolkit/web/tests/harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const sceneBuild = process.env.SCENE_BUILD;
const out = process.argv[2] || '.';
const gameFiles = path.join(repoRoot, 'game', 'GameFiles');

const browser = await launch();
try {
  const page = await openPage(browser, {
    width: 900, height: 650,
    extra: {
      '/scene.js': readFileSync(path.join(sceneBuild, 'player_usersettings_scene.js')),
      '/player_usersettings_scene.wasm': readFileSync(path.join(sceneBuild, 'player_usersettings_scene.wasm')),
      '/resources/vellamore/images/bookpage2.jpg': readFileSync(path.join(process.env.IMAGES, 'bookpage2.jpg')),
    },
  });
  await page.addScriptTag({ url: '/scene.js' });
  await page.evaluate(async ([fonts, arts]) => {
    const scene = await window.createFormScene();
    window.scene = scene;
    scene.sceneStart(fonts, arts);
  }, [readFileSync(path.join(gameFiles, 'Fonts.xml'), 'utf8'), readFileSync(path.join(gameFiles, 'Arts.xml'), 'utf8')]);
  await page.waitForTimeout(500);
  await page.screenshot({ path: path.join(out, 'settings-form.png') });
  await page.evaluate(() => window.scene.sceneOpenPicker());
  await page.waitForTimeout(300);
  await page.screenshot({ path: path.join(out, 'settings-picker.png') });
  // A click at the square's top left corner (white), then OK: the Text row takes it.
  const square = await page.locator('[data-name="rectSampleMonitor"]').boundingBox();
  await page.mouse.click(square.x + 1, square.y + 1);
  console.log('after the click:', await page.evaluate(() => window.scene.scenePickerState()));
  const ok = await page.locator('[data-name="BtnOK"]').first().boundingBox();
  await page.mouse.click(ok.x + ok.width / 2, ok.y + ok.height / 2);
  await page.waitForTimeout(300);
  console.log('after OK:', await page.evaluate(() => window.scene.scenePickerState()));
  await page.screenshot({ path: path.join(out, 'settings-after-ok.png') });
  if (page.errors.length) console.log('page errors:', page.errors);
} finally {
  await browser.close();
}
void here;

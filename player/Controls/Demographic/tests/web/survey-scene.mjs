// Screenshots of the survey form as the browser draws it (a look for people, not a test):
//   cmake --build <wasm build> --target player_demographic_scene toolkit_web_libs
//   TOOLKIT_WEB_BUILD=<wasm build>/toolkit/web SCENE_BUILD=<wasm build>/player/Controls/Demographic \
//   node player/Controls/Demographic/tests/web/survey-scene.mjs OUT_DIR
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { launch, openPage } from '../../../../../toolkit/web/tests/harness.mjs';

const sceneBuild = process.env.SCENE_BUILD;
const out = process.argv[2] || '.';

const browser = await launch();
try {
  const page = await openPage(browser, {
    width: 900, height: 650,
    extra: {
      '/scene.js': readFileSync(path.join(sceneBuild, 'player_demographic_scene.js')),
      '/player_demographic_scene.wasm': readFileSync(path.join(sceneBuild, 'player_demographic_scene.wasm')),
    },
  });
  await page.addScriptTag({ url: '/scene.js' });
  await page.evaluate(async () => {
    const scene = await window.createSurveyScene();
    scene.sceneStart();
  });
  await page.waitForTimeout(500);
  await page.screenshot({ path: path.join(out, 'survey.png') });
  // A submission without answers is refused with the message.
  const submit = await page.locator('[data-name="BtnSubmit"]').boundingBox();
  await page.mouse.click(submit.x + submit.width / 2, submit.y + submit.height / 2);
  const city = await page.locator('[data-name="TxtCity"]').boundingBox();
  await page.mouse.click(city.x + 5, city.y + city.height / 2);
  await page.keyboard.type('Harbour Town');
  await page.waitForTimeout(300);
  await page.screenshot({ path: path.join(out, 'survey-refused.png') });
  if (page.errors.length) console.log('page errors:', page.errors);
} finally {
  await browser.close();
}

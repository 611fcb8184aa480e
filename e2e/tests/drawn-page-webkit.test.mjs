// The drawn-page check in WebKitGTK, the engine of the window: the same walk (drawn-page-walk.mjs) in
// WebKitGTK's MiniBrowser on a display of its own, driven through WebKitWebDriver.
import { before, after } from 'node:test';
import { testScriptsSource } from './player.mjs';
import { openPlayerInWebKit } from './webkit.mjs';
import { drawnPageWalk } from './drawn-page-walk.mjs';

const session = {};
before(async () => Object.assign(session, await openPlayerInWebKit({ testScripts: testScriptsSource() })));
after(async () => session.stop?.());

drawnPageWalk(session, 'webkit');

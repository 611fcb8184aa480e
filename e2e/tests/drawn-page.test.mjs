// The drawn-page check in Chromium: the walk over the main views (drawn-page-walk.mjs), one reader's
// session in headless Chromium.
import { playerSession } from './player.mjs';
import { drawnPageWalk } from './drawn-page-walk.mjs';

drawnPageWalk(playerSession(), 'chromium');

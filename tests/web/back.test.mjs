// The back key in the page: Escape, and the browser's back button, which acts as the back key
// only while a screen that back leaves is open, and never takes the player off the page there.
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startSuite, buildFolder, closeSuite } from './lib/suite.mjs';
import { GamePage } from './lib/page.mjs';
import { watchPageEvents, inPlay, boardSettled, playFirstPress } from './lib/play.mjs';

// The settings screen open over the game (the board stays, locked behind it).
function settingsOverGame(dump) {
    return Boolean(dump.objects.oMenuSettings) && !dump.objects.oMenuMain;
}

describe('the back key in the page', { timeout: 180_000 }, () => {
    let suite;
    let game;

    before(async () => {
        suite = await startSuite(buildFolder());
        game = await GamePage.create(suite.browser);
        await watchPageEvents(game.context);
    });
    after(() => closeSuite(suite, game));

    it('Escape opens the settings over a game and closes them again', async () => {
        await game.open(suite.url, { seed: 11 });
        await playFirstPress(game);
        await game.page.keyboard.press('Escape');
        await game.waitDump('the settings over the game', settingsOverGame);
        await game.page.keyboard.press('Escape');
        await game.waitDump('the game in play again', (d) => inPlay(d) && boardSettled(d));
    });

    it('the browser back button does the same and stays on the page', async () => {
        const address = game.page.url();
        const framesBefore = (await game.page.evaluate(() => window.vorniskFrames())).frames;
        await game.page.goBack();
        await game.waitDump('the settings over the game after the back button', settingsOverGame);
        await game.page.goBack();
        await game.waitDump('the game in play after the back button again', (d) => inPlay(d) && boardSettled(d));
        assert.equal(game.page.url(), address, 'the back button left the page');
        const after = await game.page.evaluate(() => ({ ready: window.vorniskReady, frames: window.vorniskFrames().frames }));
        assert.ok(after.ready && after.frames > framesBefore, 'the same page runs on, not a new load');
    });
});

// The unfinished game kept in the browser's storage: a reload brings the same board back.
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startSuite, buildFolder, closeSuite } from './lib/suite.mjs';
import { GamePage, Screen, board, cellValue, patienceMs } from './lib/page.mjs';
import { playFirstPress, menuAtRest, inPlay, boardSettled, cellLook, flagPixels, coveredCell } from './lib/play.mjs';

// After a reload: the game back in play, or the main menu at rest (no game came back).
const afterReload = (d) => (inPlay(d) && boardSettled(d)) || menuAtRest(d);

describe('the page\'s storage', { timeout: 180_000 }, () => {
    let suite;
    let game;

    before(async () => {
        suite = await startSuite(buildFolder());
        game = await GamePage.create(suite.browser);
    });
    after(() => closeSuite(suite, game));

    it('a reload resumes the unfinished game with the same board, cells and flags', async () => {
        await game.open(suite.url, { seed: 7 });
        let dump = await playFirstPress(game);
        const g0 = board(dump);
        const cx = Math.floor(g0.gridWidth / 2);
        const cy = Math.floor(g0.gridHeight / 2);
        const screen = await Screen.of(game, dump);
        const flag = coveredCell(dump, screen);
        const p = screen.cell(flag.x, flag.y);
        await game.page.mouse.click(p.x, p.y, { button: 'right' });
        dump = await game.waitDump('the flag set', (d) => cellValue(board(d).flagGrid, flag.x, flag.y) === 1 && boardSettled(d));
        const played = board(dump);

        // The game saves itself every ten seconds of play; once a save made after the flag is
        // in the page's files and the storage holds every write, the page reloads.
        const flaggedAt = await game.page.evaluate(() => Date.now());
        await game.page.waitForFunction((since) => {
            const file = window.Module.FS.analyzePath('/vornisk/game.json');
            return file.exists && window.Module.FS.stat('/vornisk/game.json').mtime.getTime() >= since;
        }, flaggedAt, { timeout: 2 * patienceMs, polling: 100 });
        await game.page.evaluate(() => window.vorniskSynced());
        await game.reload();

        dump = await game.waitDump('the page after the reload', afterReload);
        assert.ok(inPlay(dump), 'the main menu came back, not the game');
        const resumed = board(dump);
        for (const key of ['gridWidth', 'gridHeight', 'gridMines', 'minesLeft', 'leftToClear', 'mineGrid', 'clearedGrid', 'flagGrid', 'nearGrid']) {
            assert.deepEqual(resumed[key], played[key], key);
        }
        assert.equal(resumed.firstPress, 0, 'the resumed game waits for a first press again');
        const shot = await game.shot();
        const back = await Screen.of(game, dump);
        assert.equal(cellLook(shot, back, cx, cy), 'cleared');
        assert.equal(cellLook(shot, back, flag.x, flag.y), 'covered');
        const side = back.cellSide();
        assert.ok(flagPixels(shot, back, flag.x, flag.y) > side * side * 0.02, 'the flag is not drawn');
    });

    // The page saves the game when it is hidden or left; a reload is how a player leaves it.
    it('a reload at once after a move, before the next save, still brings the move back', async () => {
        // A profile of its own: no game from the test before.
        const fresh = await GamePage.create(suite.browser);
        try {
            await fresh.open(suite.url, { seed: 8 });
            const played = board(await playFirstPress(fresh));
            await fresh.reload();
            const dump = await fresh.waitDump('the page after the reload', afterReload);
            assert.ok(inPlay(dump), 'the game was lost: the main menu came back');
            assert.deepEqual(board(dump).clearedGrid, played.clearedGrid);
            assert.deepEqual(board(dump).mineGrid, played.mineGrid);
            assert.deepEqual(fresh.errors, [], 'the page raised errors');
        } finally {
            await fresh.close();
        }
    });
});

// The web page played by touch in a phone's browser (a touch screen and the mobile viewport;
// real touch events through Chromium's input pipeline): a tap on PLAY and on a cell, a long press that flags, two fingers that pinch, and
// the finger left down that pans on. The browser itself neither zooms nor scrolls the page.
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startSuite, buildFolder, closeSuite } from './lib/suite.mjs';
import { GamePage, Screen, board, findButton, cellValue } from './lib/page.mjs';
import { menuShown, inPlay, boardSettled, cellLook, flagPixels, coveredCell, pageScroll, restingPage } from './lib/play.mjs';

describe('the page by touch', { timeout: 180_000 }, () => {
    let suite;
    let game;

    before(async () => {
        suite = await startSuite(buildFolder());
        game = await GamePage.create(suite.browser, { mobile: true });
        await game.open(suite.url, { seed: 7 });
    });
    after(() => closeSuite(suite, game));

    const tap = async (p) => {
        await game.touch('touchStart', [{ id: 1, ...p }]);
        await game.touch('touchEnd', []);
    };

    it('a tap on PLAY starts a game and a tap on a cell uncovers it', async () => {
        const menu = await menuShown(game);
        await tap(menu.screen.rectMiddle(findButton(menu.dump, 'play').rect));
        let dump = await game.waitDump('a game in play', (d) => inPlay(d) && boardSettled(d));
        const g = board(dump);
        const cx = Math.floor(g.gridWidth / 2);
        const cy = Math.floor(g.gridHeight / 2);
        await tap((await Screen.of(game, dump)).cell(cx, cy));
        dump = await game.waitDump(`cell ${cx}, ${cy} uncovered`, (d) => cellValue(board(d).clearedGrid, cx, cy) === 1 && boardSettled(d));
        const shot = await game.shot();
        assert.equal(cellLook(shot, await Screen.of(game, dump), cx, cy), 'cleared');
        assert.equal(board(dump).lost, 0);
    });

    it('a long press flags a covered cell once, while it is held', async () => {
        const dump = await game.dump();
        const screen = await Screen.of(game, dump);
        const target = coveredCell(dump, screen);
        assert.ok(target, 'no covered cell in view');
        const p = screen.cell(target.x, target.y);
        await game.touch('touchStart', [{ id: 1, ...p }]);
        const held = await game.waitDump(`a flag on ${target.x}, ${target.y} while held`,
            (d) => cellValue(board(d).flagGrid, target.x, target.y) === 1);
        assert.equal(held.objects.oInput[0].touchPressed.reduce((a, b) => a + b, 0), 1, 'the finger is no longer held');
        await game.touch('touchEnd', []);
        const released = await game.waitDump('the finger up and the flag drawn',
            (d) => d.objects.oInput[0].touchPressed.every((v) => v === 0) && boardSettled(d));
        const g = board(released);
        assert.equal(cellValue(g.flagGrid, target.x, target.y), 1, 'the release took the flag off again');
        assert.equal(cellValue(g.clearedGrid, target.x, target.y), 0, 'the release uncovered the cell');
        const after = await Screen.of(game, released);
        const shot = await game.shot();
        const side = after.cellSide();
        assert.ok(flagPixels(shot, after, target.x, target.y) > side * side * 0.02, 'no flag drawn');
        assert.equal(cellLook(shot, after, target.x, target.y), 'covered');
    });

    it('two fingers pinch the board larger about their middle, and the one left down pans it', async () => {
        let dump = await game.dump();
        const screen = await Screen.of(game, dump);
        const middle = { x: screen.box.left + screen.box.width / 2, y: screen.box.top + screen.box.height / 2 };
        const start = dump.objects.oCamera[0];
        // The world point between the fingers.
        const anchor = { x: start.x + start.width / 2, y: start.y + start.height / 2 };
        const fingers = (gap) => [{ id: 1, x: middle.x, y: middle.y - gap }, { id: 2, x: middle.x, y: middle.y + gap }];
        await game.touch('touchStart', [fingers(60)[0]]);
        await game.touch('touchStart', fingers(60));
        dump = await game.waitDump('a pinch begun', (d) => d.objects.oInput[0].touchAction.filter((a) => a === 3 || a === 4).length === 2);
        for (const gap of [80, 100, 120, 150]) {
            await game.touch('touchMove', fingers(gap));
            await game.nextFrame();
        }
        dump = await game.waitDump('the pinch at its last spread', (d) => Math.abs(d.objects.oCamera[0].width - start.width * 60 / 150) < start.width * 0.01);
        const pinched = dump.objects.oCamera[0];
        assert.ok(Math.abs(pinched.x + pinched.width / 2 - anchor.x) < start.width * 0.01, 'the middle moved across');
        assert.ok(Math.abs(pinched.y + pinched.height / 2 - anchor.y) < start.height * 0.01, 'the middle moved up or down');

        // The lower finger lifts; the upper one pans the board up by what it travels.
        await game.touch('touchEnd', [fingers(150)[1]]);
        dump = await game.waitDump('the finger left down panning', (d) => d.objects.oInput[0].touchAction.includes(1));
        const slot = dump.objects.oInput[0].touchAction.indexOf(1);
        const held = { x: dump.objects.oInput[0].touchX[slot], y: dump.objects.oInput[0].touchY[slot] };
        const upper = fingers(150)[0];
        for (const dy of [-15, -30, -45, -60]) {
            await game.touch('touchMove', [{ ...upper, y: upper.y + dy }]);
            await game.nextFrame();
        }
        const worldPerPixel = pinched.height / dump.global.guiHeight / screen.sy;
        dump = await game.waitDump('the pan followed the finger',
            (d) => Math.abs(d.objects.oCamera[0].y - (pinched.y + 60 * worldPerPixel)) < 2 * worldPerPixel);
        const input = dump.objects.oInput[0];
        assert.ok(Math.abs(input.touchY[slot] - held.y) < 2 * worldPerPixel, 'the board slid under the finger');
        assert.ok(Math.abs(input.touchX[slot] - held.x) < 2 * worldPerPixel);
        await game.touch('touchEnd', []);
        assert.deepEqual(await pageScroll(game), restingPage);
        assert.equal(board(dump).lost, 0);
    });
});

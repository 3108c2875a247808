// The web page played with a mouse in headless Chromium: the main menu, a click on PLAY, a
// click that uncovers, a right click that flags (with no context menu), the wheel's zoom (with
// no scrolling). What it shows is checked on screenshots at pixels the dump places.
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startSuite, buildFolder, closeSuite } from './lib/suite.mjs';
import { GamePage, Screen, board, findButton, cellValue, cells } from './lib/page.mjs';
import { near, colorText } from './lib/png.mjs';
import {
    watchPageEvents, pageScroll, restingPage, colors, menuShown, inPlay, boardSettled, cellLook,
    cellFacePoint, flagPixels, coveredCell,
} from './lib/play.mjs';

describe('the page with a mouse', { timeout: 180_000 }, () => {
    let suite;
    let game;
    let menu;

    before(async () => {
        suite = await startSuite(buildFolder());
        game = await GamePage.create(suite.browser);
        await watchPageEvents(game.context);
    });
    after(() => closeSuite(suite, game));

    it('shows the main menu after the load', async (t) => {
        const firstPresentMs = await game.open(suite.url, { seed: 7 });
        menu = await menuShown(game);
        const restMs = await game.page.evaluate(() => performance.now());
        t.diagnostic(`first frame presented ${firstPresentMs.toFixed(0)} ms after the navigation began; the main menu at rest by ${restMs.toFixed(0)} ms`);
        assert.ok(near(menu.play.seen, menu.play.expected), `PLAY's face shows ${colorText(menu.play.seen)}`);
        assert.ok(near(menu.corner.seen, menu.corner.expected), `the page's corner shows ${colorText(menu.corner.seen)}`);
        assert.equal(findButton(menu.dump, 'play').text, 'PLAY');
    });

    it('starts a game with a click on PLAY', async () => {
        assert.ok(menu, 'no main menu');
        const play = menu.screen.rectMiddle(findButton(menu.dump, 'play').rect);
        await game.page.mouse.click(play.x, play.y);
        const dump = await game.waitDump('a game in play', (d) => inPlay(d) && boardSettled(d));
        const screen = await Screen.of(game, dump);
        const shot = await game.shot();
        assert.ok(!near(shot.at(menu.play.face.x, menu.play.face.y), menu.play.expected), 'PLAY is still shown');
        const g = board(dump);
        for (const [x, y] of cells(g.clearedGrid)) {
            assert.equal(cellLook(shot, screen, x, y), 'covered', `cell ${x}, ${y}`);
        }
        // The mines come with the first press.
        assert.equal(g.firstPress, 1);
    });

    it('uncovers a cell with a click: the first press opens a region, drawn as the board has it', async () => {
        let dump = await game.dump();
        let g = board(dump);
        const cx = Math.floor(g.gridWidth / 2);
        const cy = Math.floor(g.gridHeight / 2);
        const screen = await Screen.of(game, dump);
        const p = screen.cell(cx, cy);
        await game.page.mouse.click(p.x, p.y);
        dump = await game.waitDump(`cell ${cx}, ${cy} uncovered`, (d) => cellValue(board(d).clearedGrid, cx, cy) === 1 && boardSettled(d));
        g = board(dump);
        assert.equal(cellValue(g.mineGrid, cx, cy), 0);
        const after = await Screen.of(game, dump);
        const shot = await game.shot();
        let opened = 0;
        for (const [x, y, cleared] of cells(g.clearedGrid)) {
            assert.equal(cellLook(shot, after, x, y), cleared ? 'cleared' : 'covered', `cell ${x}, ${y}`);
            opened += cleared;
        }
        // The first press opens the block around it and beyond.
        assert.ok(opened >= 9, `${opened} cells opened`);
    });

    it('flags a covered cell with a right click, and the browser opens no context menu', async () => {
        const dump = await game.dump();
        const screen = await Screen.of(game, dump);
        const target = coveredCell(dump, screen);
        assert.ok(target, 'no covered cell in view');
        const before = flagPixels(await game.shot(), screen, target.x, target.y);
        const p = screen.cell(target.x, target.y);
        await game.page.mouse.click(p.x, p.y, { button: 'right' });
        const flagged = await game.waitDump(`a flag on ${target.x}, ${target.y}`,
            (d) => cellValue(board(d).flagGrid, target.x, target.y) === 1 && boardSettled(d));
        assert.equal(board(flagged).minesLeft, board(dump).minesLeft - 1);
        assert.equal(cellValue(board(flagged).clearedGrid, target.x, target.y), 0);
        const shot = await game.shot();
        const after = await Screen.of(game, flagged);
        const side = after.cellSide();
        assert.ok(flagPixels(shot, after, target.x, target.y) > before + side * side * 0.02,
            `no flag drawn on ${target.x}, ${target.y}`);
        assert.equal(cellLook(shot, after, target.x, target.y), 'covered');
        const menus = await game.page.evaluate(() => window.vorniskTestSeen.contextMenus);
        assert.ok(menus.length > 0, 'the right click sent no contextmenu event');
        assert.deepEqual(menus, menus.map(() => true), 'a context menu was left to the browser');
        assert.deepEqual(await pageScroll(game), restingPage);
    });

    it('zooms in with the wheel about the pointer, and the page does not scroll', async () => {
        let dump = await game.dump();
        const g = board(dump);
        const row = Math.floor(g.gridHeight / 2);
        const screen = await Screen.of(game, dump);
        const pointer = screen.cell(Math.floor(g.gridWidth / 2), row);
        await game.page.mouse.move(pointer.x, pointer.y);
        dump = await game.waitDump('the mouse over the board', (d) => Math.abs(d.objects.oInput[0].touchXGui[0] - (pointer.x - screen.box.left) / screen.sx) < 1);
        const start = dump.objects.oCamera[0];
        const anchor = { x: dump.objects.oInput[0].touchX[0], y: dump.objects.oInput[0].touchY[0] };
        const before = await game.shot();
        let width = start.width;
        const turns = 3;
        for (let i = 0; i < turns; ++i) {
            await game.page.mouse.wheel(0, -100);
            const previous = width;
            dump = await game.waitDump(`wheel turn ${i + 1} zoomed in`, (d) => d.objects.oCamera[0].width < previous * 0.95);
            width = dump.objects.oCamera[0].width;
        }
        dump = await game.waitDump('the zoomed board drawn', boardSettled);
        const camera = dump.objects.oCamera[0];
        assert.ok(Math.abs(camera.width / start.width - 0.9 ** turns) < 0.01, `zoom ${camera.width / start.width}`);
        // The board point under the pointer stays under it.
        const input = dump.objects.oInput[0];
        assert.ok(Math.abs(input.touchX[0] - anchor.x) < start.width * 0.005, `x ${input.touchX[0]} from ${anchor.x}`);
        assert.ok(Math.abs(input.touchY[0] - anchor.y) < start.height * 0.005, `y ${input.touchY[0]} from ${anchor.y}`);
        // The board grew on the screen: the first column now covers what was the background
        // left of it.
        const zoomed = await Screen.of(game, dump);
        const shot = await game.shot();
        const p = cellFacePoint(zoomed, 0, row);
        const c = colors(dump);
        assert.ok(near(before.at(p.x, p.y), c.back), `before the zoom ${colorText(before.at(p.x, p.y))}`);
        assert.match(cellLook(shot, zoomed, 0, row), /^(covered|cleared)$/);
        assert.deepEqual(await pageScroll(game), restingPage);
    });
});

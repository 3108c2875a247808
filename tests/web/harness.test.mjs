// The harness itself, on a page of its own (fixtures/events.html): the server keeps to its
// folder, screenshots are read at the right pixels, and mouse, wheel and multi-finger touch
// events reach the page where they were aimed.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { startServer } from './lib/server.mjs';
import { startSuite, here } from './lib/suite.mjs';
import { GamePage } from './lib/page.mjs';
import { colorText, near } from './lib/png.mjs';

let suite;
let game;

before(async () => {
    suite = await startSuite(path.join(here, 'fixtures'));
    game = await GamePage.create(suite.browser, { touch: true, width: 400, height: 300 });
    await game.page.goto(`${suite.url}events.html`);
});

after(async () => {
    await game?.close();
    await suite?.close();
});

const events = () => game.page.evaluate(() => window.events.splice(0));

test('the server answers inside its folder only', async () => {
    const outside = fs.mkdtempSync(path.join(os.tmpdir(), 'vornisk-web-server-'));
    const served = path.join(outside, 'served');
    fs.mkdirSync(served);
    fs.writeFileSync(path.join(served, 'page.wasm'), 'wasm');
    fs.writeFileSync(path.join(outside, 'secret.txt'), 'secret');
    fs.symlinkSync(path.join(outside, 'secret.txt'), path.join(served, 'link.txt'));
    const server = await startServer(served);
    try {
        const wasm = await fetch(`${server.url}page.wasm`);
        assert.equal(wasm.status, 200);
        assert.equal(wasm.headers.get('content-type'), 'application/wasm');
        assert.equal(await wasm.text(), 'wasm');
        for (const probe of ['../secret.txt', '%2e%2e/secret.txt', '..%2fsecret.txt', 'link.txt', 'missing.js', '']) {
            const response = await fetch(`${server.url}${probe}`);
            assert.equal(response.status, 404, probe);
            assert.doesNotMatch(await response.text(), /secret/, probe);
        }
        assert.match(server.url, /^http:\/\/127\.0\.0\.1:\d+\/$/);
    } finally {
        await server.close();
        fs.rmSync(outside, { recursive: true, force: true });
    }
});

test('screenshots are read at page pixels', async () => {
    const shot = await game.shot();
    assert.equal(shot.width, 400);
    assert.equal(shot.height, 300);
    const samples = [[5, 5, [255, 0, 0]], [199, 150, [255, 0, 0]], [201, 150, [0, 0, 255]], [399, 299, [0, 0, 255]], [10, 10, [0, 255, 0]]];
    for (const [x, y, color] of samples) {
        assert.ok(near(shot.at(x, y), color, 2), `(${x}, ${y}) is ${colorText(shot.at(x, y))}`);
    }
    assert.equal(shot.at(400, 0), null);
    assert.equal(shot.count([0, 0, 400, 300], [0, 255, 0], 2), 1);
});

test('mouse buttons and the wheel reach the page', async () => {
    await events();
    await game.page.mouse.click(30, 40);
    await game.page.mouse.click(50, 60, { button: 'right' });
    await game.page.mouse.move(100, 100);
    await game.page.mouse.wheel(0, 100);
    await game.page.mouse.wheel(0, -100);
    await game.nextFrame();
    const seen = await events();
    assert.deepEqual(seen, [
        { type: 'mousedown', button: 0, x: 30, y: 40 },
        { type: 'mouseup', button: 0, x: 30, y: 40 },
        { type: 'mousedown', button: 2, x: 50, y: 60 },
        { type: 'contextmenu' },
        { type: 'mouseup', button: 2, x: 50, y: 60 },
        { type: 'wheel', dy: 1 },
        { type: 'wheel', dy: -1 },
    ]);
});

test('touches: one finger, then two that move and lift one at a time', async () => {
    await events();
    await game.touch('touchStart', [{ id: 1, x: 100, y: 100 }]);
    await game.touch('touchEnd', []);
    await game.touch('touchStart', [{ id: 1, x: 100, y: 100 }]);
    await game.touch('touchStart', [{ id: 1, x: 100, y: 100 }, { id: 2, x: 200, y: 120 }]);
    await game.touch('touchMove', [{ id: 1, x: 80, y: 100 }, { id: 2, x: 220, y: 120 }]);
    await game.touch('touchEnd', [{ id: 1, x: 80, y: 100 }]);
    await game.touch('touchEnd', [{ id: 2, x: 220, y: 120 }]);
    await game.nextFrame();
    const seen = (await events()).filter((e) => e.type.startsWith('touch'));
    // Chromium numbers the fingers itself; what matters is how many are down and where.
    const shape = seen.map((e) => [e.type, e.touches.map((t) => [t[1], t[2]]), e.changed.map((t) => [t[1], t[2]])]);
    assert.deepEqual(shape, [
        ['touchstart', [[100, 100]], [[100, 100]]],
        ['touchend', [], [[100, 100]]],
        ['touchstart', [[100, 100]], [[100, 100]]],
        ['touchstart', [[100, 100], [200, 120]], [[200, 120]]],
        ['touchmove', [[80, 100], [220, 120]], [[80, 100], [220, 120]]],
        ['touchend', [[220, 120]], [[80, 100]]],
        ['touchend', [], [[220, 120]]],
    ]);
});

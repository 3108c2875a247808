// The page's query string: only seed, profile and log reach the game; a bad value of one of
// them ends with a message on the page that names it.
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startSuite, buildFolder } from './lib/suite.mjs';
import { GamePage, patienceMs } from './lib/page.mjs';

describe('the page\'s query string', { timeout: 180_000 }, () => {
    let suite;

    before(async () => {
        suite = await startSuite(buildFolder());
    });
    after(async () => {
        await suite?.close();
    });

    it('takes no other option: the data directory and the window stay the page\'s', async () => {
        const game = await GamePage.create(suite.browser, { width: 900, height: 600 });
        try {
            await game.open(suite.url, { 'data-dir': '/etc', window: '10x10', script: '/etc/passwd', headless: '1', seed: 3 });
            // The settings are written a few frames after the start.
            await game.page.waitForFunction(() => window.Module.FS.analyzePath('/vornisk/save.json').exists, null, { timeout: patienceMs });
            assert.equal(await game.page.evaluate(() => window.Module.FS.analyzePath('/etc/save.json').exists), false);
            const dump = await game.dump();
            assert.equal(dump.global.windowWidth, 900);
            assert.equal(dump.global.windowHeight, 600);
        } finally {
            await game.close();
        }
    });

    for (const [option, value] of [['seed', 'banana'], ['profile', 'toaster']]) {
        it(`a bad ${option} (${value}) ends with a message that names it`, async () => {
            const game = await GamePage.create(suite.browser);
            try {
                await game.page.goto(`${suite.url}vornisk.html?${option}=${value}`);
                const shown = await game.page.waitForFunction((word) => document.body.innerText.toLowerCase().includes(word), option,
                    { timeout: 10_000, polling: 100 }).then(() => true, () => false);
                const text = await game.page.evaluate(() => document.body.innerText.trim());
                assert.ok(shown, `the page shows "${text}"\n${game.log(8)}`);
                assert.equal(await game.page.evaluate(() => window.vorniskReady), false);
            } finally {
                await game.close();
            }
        });
    }
});

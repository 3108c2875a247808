// What every test file shares: the build folder under test, served on a free port, and one
// headless Chromium for the file's tests.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from './server.mjs';
import { launchChromium } from './browser.mjs';

export const here = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
export const repoRoot = path.resolve(here, '..', '..');

// The folder with vornisk.html: VORNISK_WEB_BUILD, else build-web/ at the repository's root.
export function buildFolder() {
    const folder = path.resolve(process.env.VORNISK_WEB_BUILD || path.join(repoRoot, 'build-web'));
    if (!fs.existsSync(path.join(folder, 'vornisk.html'))) {
        throw new Error(`no web build in ${folder} (no vornisk.html): build it with scripts/web_build.sh, or set VORNISK_WEB_BUILD`);
    }
    return folder;
}

// Serves `folder` and starts a browser; `close()` ends both.
export async function startSuite(folder) {
    const server = await startServer(folder);
    let browser;
    try {
        browser = await launchChromium();
    } catch (error) {
        await server.close();
        throw error;
    }
    return {
        url: server.url,
        browser,
        close: async () => {
            await browser.close();
            await server.close();
        },
    };
}

// Ends a file's page and suite; fails when the page raised an exception it did not catch.
export async function closeSuite(suite, game) {
    const errors = game?.errors ?? [];
    await game?.close();
    await suite?.close();
    assert.deepEqual(errors, [], 'the page raised errors');
}

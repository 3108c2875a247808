// Finds Debian's Chromium and starts it headless, as the web tests and measurements need it.
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';

// VORNISK_CHROMIUM, else the first chromium on PATH; null when there is none.
export function findChromium() {
    const configured = process.env.VORNISK_CHROMIUM;
    if (configured) {
        return isExecutable(configured) ? configured : null;
    }
    for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
        for (const name of ['chromium', 'chromium-browser']) {
            const candidate = path.join(dir || '.', name);
            if (isExecutable(candidate)) {
                return candidate;
            }
        }
    }
    return null;
}

function isExecutable(file) {
    try {
        fs.accessSync(file, fs.constants.X_OK);
        return fs.statSync(file).isFile();
    } catch {
        return false;
    }
}

// The flags this closed network needs: without the background-networking ones Chromium's own
// connections are refused and slow the start down.
export const chromiumFlags = [
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
];

// Playwright starts the browser with --headless and a new, empty --user-data-dir of its own,
// removed at close. The sandbox is left on, except as root, where Chromium refuses to start
// with it (Playwright then passes --no-sandbox).
export async function launchChromium() {
    const executablePath = findChromium();
    if (!executablePath) {
        throw new Error('no chromium found (set VORNISK_CHROMIUM or put chromium on PATH)');
    }
    return chromium.launch({
        executablePath,
        headless: true,
        chromiumSandbox: process.getuid?.() !== 0,
        args: chromiumFlags,
    });
}

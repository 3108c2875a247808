// Measures the web build in headless Chromium, beside the desktop's benchmarks of the same
// frames, and prints one line a figure:
//   load to the first presented frame and to the main menu (a fresh profile each time),
//   the main loop's work a frame of an idle 30 x 16 game in progress,
//   the same in the loss wave of a 200 x 200 board seen whole (a full redraw every frame).
// The page's clock (performance.now()) counts in steps of 0.1 ms where the page is not
// cross-origin isolated, so an idle frame's median is a step or two: its mean is compared.
// The desktop's figures come from build/bench/bench_sdl_idle_frame and
// bench_sdl_board_draw --benchmark_filter=FullRedrawLoss, run in turn with the browser's, pinned
// to the given core.
//   node measure.mjs [--build BUILD_WEB] [--desktop BUILD] [--cpu N] [--rounds R] [--loads L]
// Pin the whole script to keep Chromium off the desktop benchmark's core:
//   taskset -c 5,6 node measure.mjs --cpu 7
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { startSuite, repoRoot } from './lib/suite.mjs';
import { GamePage, Screen, board, cells, findButton } from './lib/page.mjs';
import { menuAtRest, boardSettled, playFirstPress } from './lib/play.mjs';

const { values: options } = parseArgs({
    options: {
        build: { type: 'string', default: process.env.VORNISK_WEB_BUILD || path.join(repoRoot, 'build-web') },
        desktop: { type: 'string', default: path.join(repoRoot, 'build') },
        cpu: { type: 'string', default: '7' },
        rounds: { type: 'string', default: '2' },
        loads: { type: 'string', default: '5' },
    },
});

function stats(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
    return { n: sorted.length, median: at(0.5), p90: at(0.9), mean: sorted.reduce((a, b) => a + b, 0) / sorted.length };
}

const ms = (v) => `${v.toFixed(3)} ms`;

// Waits until the page has run `count` more frames and returns the work of those frames.
async function framesWork(game, count) {
    const start = await game.page.evaluate(() => window.vorniskFrames().frames);
    await game.page.waitForFunction((until) => window.vorniskFrames().frames >= until, start + count, { timeout: 120_000, polling: 100 });
    return game.page.evaluate((n) => {
        const f = window.vorniskFrames();
        return f.work.slice(-n);
    }, Math.min(count, 240));
}

// Settings through the page's files: the board size, then a reload that reads them.
async function setBoard(game, width, height, mines) {
    await game.page.evaluate(({ width, height, mines }) => {
        const FS = window.Module.FS;
        const file = '/vornisk/save.json';
        let settings = {};
        if (FS.analyzePath(file).exists) {
            try {
                settings = JSON.parse(FS.readFile(file, { encoding: 'utf8' }));
            } catch {
                settings = {};
            }
        }
        settings.grid_size = { width, height, mines, preset: false };
        FS.writeFile(file, JSON.stringify(settings));
    }, { width, height, mines });
    await game.page.evaluate(() => window.vorniskSynced());
    await game.reload();
    const dump = await game.waitDump('the main menu at rest', menuAtRest);
    if (dump.global.gridWidth !== width || dump.global.gridHeight !== height) {
        throw new Error(`the page took ${dump.global.gridWidth} x ${dump.global.gridHeight} for ${width} x ${height}`);
    }
    return dump;
}

// The first presented frame, the first frame with the main menu showing (PLAY in the front
// menu, fading in) and the menu at rest, each in ms from the navigation's start.
async function measureLoads(suite, count) {
    const first = [];
    const shown = [];
    const rest = [];
    const now = (game) => game.page.evaluate(() => performance.now());
    for (let i = 0; i < count; ++i) {
        const game = await GamePage.create(suite.browser);
        try {
            first.push(await game.open(suite.url, { seed: 7 }));
            await game.waitDump('the main menu showing', (d) => (d.menus?.[0]?.alpha ?? 0) > 0 && findButton(d, 'play'));
            shown.push(await now(game));
            await game.waitDump('the main menu at rest', menuAtRest);
            rest.push(await now(game));
        } finally {
            await game.close();
        }
    }
    return { first: stats(first), shown: stats(shown), rest: stats(rest) };
}

async function measureIdle(suite) {
    const game = await GamePage.create(suite.browser);
    try {
        await game.open(suite.url, { seed: 7 });
        await setBoard(game, 30, 16, 99);
        await playFirstPress(game, 120_000);
        // A second of rest first: the press's sounds and the redraws after it are over.
        await framesWork(game, 60);
        const startMs = await game.page.evaluate(() => performance.now());
        const work = await framesWork(game, 240);
        const elapsedMs = await game.page.evaluate(() => performance.now()) - startMs;
        return { ...stats(work), rate: 240 / (elapsedMs / 1000) };
    } finally {
        await game.close();
    }
}

async function measureLossWave(suite) {
    const game = await GamePage.create(suite.browser);
    try {
        await game.open(suite.url, { seed: 7 });
        await setBoard(game, 200, 200, 8000);
        let dump = await playFirstPress(game, 120_000);
        // The whole board in view, as the desktop benchmark draws it: the wheel out to the fit.
        const middle = await Screen.of(game, dump);
        await game.page.mouse.move(middle.box.left + middle.box.width / 2, middle.box.top + middle.box.height / 2);
        for (let turn = 0; turn < 40; ++turn) {
            const before = dump.objects.oCamera[0].width;
            await game.page.mouse.wheel(0, 100);
            await framesWork(game, 3);
            dump = await game.dump();
            if (dump.objects.oCamera[0].width <= before) {
                break;
            }
        }
        dump = await game.waitDump('the whole board drawn', boardSettled);
        const g = board(dump);
        const screen = await Screen.of(game, dump);
        let mine = null;
        for (const [x, y, m] of cells(g.mineGrid)) {
            if (m === 1 && !mine) {
                mine = { x, y };
            }
        }
        if (!mine) {
            throw new Error('no mine on the board');
        }
        const p = screen.cell(mine.x, mine.y);
        const clickedFrame = await game.page.evaluate(() => window.vorniskFrames().frames);
        const clickedMs = await game.page.evaluate(() => performance.now());
        await game.page.mouse.click(p.x, p.y);
        // The wave redraws the whole board every frame for 3 s after the press: the frames
        // from the third after the click to 2.5 s after it.
        await game.page.waitForFunction((n) => window.vorniskFrames().frames >= n, clickedFrame + 3, { timeout: 30_000, polling: 'raf' });
        const firstFrame = await game.page.evaluate(() => window.vorniskFrames().frames);
        await game.page.waitForFunction((until) => performance.now() >= until, clickedMs + 2500, { timeout: 30_000, polling: 'raf' });
        const { frames, work } = await game.page.evaluate(() => window.vorniskFrames());
        const after = board(await game.dump());
        if (after.lost === 0) {
            throw new Error(`the click on the mine at ${mine.x}, ${mine.y} did not lose the game`);
        }
        const inWave = work.slice(-Math.min(frames - firstFrame, work.length));
        const rate = (frames - clickedFrame) / 2.5;
        return { ...stats(inWave), rate, waveRunning: after.finalActive === 1, cellsDrawn: after.drawnCellsFull, cellSide: screen.cellSide() };
    } finally {
        await game.close();
    }
}

// A desktop benchmark pinned to one core: its first benchmark's counters.
function desktopBench(program, extra = []) {
    const binary = path.join(options.desktop, 'bench', program);
    if (!fs.existsSync(binary)) {
        return null;
    }
    const out = execFileSync('taskset', ['-c', options.cpu, binary, '--benchmark_format=json', ...extra],
        { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'], maxBuffer: 64 << 20 });
    return JSON.parse(out).benchmarks;
}

const suite = await startSuite(options.build);
try {
    const loads = await measureLoads(suite, Number(options.loads));
    console.log(`web load, median (p90) over ${loads.first.n} fresh profiles: first presented frame ${ms(loads.first.median)} (${ms(loads.first.p90)}), main menu showing ${ms(loads.shown.median)} (${ms(loads.shown.p90)}), at rest ${ms(loads.rest.median)} (${ms(loads.rest.p90)})`);
    for (let round = 1; round <= Number(options.rounds); ++round) {
        const idleDesktop = desktopBench('bench_sdl_idle_frame', ['--benchmark_filter=presentEvery:0']);
        const idle = await measureIdle(suite);
        const waveDesktop = desktopBench('bench_sdl_board_draw', ['--benchmark_filter=FullRedrawLoss']);
        const wave = await measureLossWave(suite);
        console.log(`round ${round}`);
        console.log(`  web idle 30x16 game, work a frame: median ${ms(idle.median)}, p90 ${ms(idle.p90)}, mean ${ms(idle.mean)} over ${idle.n} frames, ${idle.rate.toFixed(1)} frames a second`);
        if (idleDesktop) {
            const d = idleDesktop[0];
            console.log(`  desktop idle frame (bench_sdl_idle_frame, presentEvery:0, cpu ${options.cpu}): wall ${ms(d.game_wall_us / 1000)}, cpu ${ms(d.game_cpu_us / 1000)}; web mean/desktop ${(idle.mean / (d.game_wall_us / 1000)).toFixed(2)}`);
        }
        console.log(`  web loss wave 200x200 whole board, work a frame: median ${ms(wave.median)}, p90 ${ms(wave.p90)}, mean ${ms(wave.mean)} over ${wave.n} frames, ${wave.rate.toFixed(1)} frames a second (wave still running: ${wave.waveRunning}, cells in the last full redraw: ${wave.cellsDrawn}, cell ${wave.cellSide.toFixed(1)} px)`);
        if (waveDesktop) {
            const d = waveDesktop[0];
            console.log(`  desktop full redraw in the loss wave (bench_sdl_board_draw, cpu ${options.cpu}): game ${ms(d.game_ms)}, with the driver ${ms(d.with_driver_ms)}; web median/desktop ${(wave.median / d.game_ms).toFixed(2)} (${(wave.median / d.with_driver_ms).toFixed(2)} with the driver)`);
        }
    }
} finally {
    await suite.close();
}

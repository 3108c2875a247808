// A browser page of the game: opening it, its dump, where things are on the screen, and real
// mouse and touch input aimed at the places the dump names.
import { decodePng } from './png.mjs';

// Generous for a loaded two-core machine; a healthy run takes a fraction of it.
export const patienceMs = 30_000;

export class GamePage {
    constructor(context, page) {
        this.context = context;
        this.page = page;
        this.console = [];
        // Exceptions the page did not catch: every suite checks at its end that there were none.
        this.errors = [];
        page.on('console', (message) => this.console.push(`${message.type()}: ${message.text()}`));
        page.on('pageerror', (error) => {
            this.errors.push(error.message);
            this.console.push(`page error: ${error.message}`);
        });
        this.cdp = null;
    }

    // A new context (its own storage) and page. `touch` gives a touch screen (hasTouch) beside
    // the mouse; `mobile` a phone's browser, which honours the page's viewport tag and zooms
    // or scrolls the page at a pinch or a swipe unless the page keeps them.
    static async create(browser, { touch = false, mobile = false, width = 1280, height = 720 } = {}) {
        const context = await browser.newContext({
            viewport: { width, height },
            deviceScaleFactor: 1,
            hasTouch: touch || mobile,
            isMobile: mobile,
        });
        return new GamePage(context, await context.newPage());
    }

    async close() {
        await this.context.close();
    }

    // The last lines the page logged, for a failure's message.
    log(lines = 30) {
        return this.console.slice(-lines).join('\n');
    }

    // Opens vornisk.html with the query's options and waits until the game is ready; the time
    // from the navigation's start to the first presented frame, in ms.
    async open(baseUrl, query = {}) {
        const search = new URLSearchParams(query).toString();
        await this.page.goto(`${baseUrl}vornisk.html${search ? '?' + search : ''}`);
        return this.waitReady();
    }

    async reload() {
        await this.page.reload();
        return this.waitReady();
    }

    async waitReady() {
        try {
            await this.page.waitForFunction(() => window.vorniskReady === true, null, { timeout: patienceMs, polling: 50 });
        } catch (error) {
            throw new Error(`the page never set vorniskReady\n${this.log()}`, { cause: error });
        }
        return this.page.evaluate(() => window.vorniskFrames().firstPresentMs);
    }

    async dump() {
        const text = await this.page.evaluate(() => window.vorniskDump());
        return JSON.parse(text);
    }

    // One frame of the page's (requestAnimationFrame) goes by.
    async nextFrame() {
        await this.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
    }

    // The first dump, frame after frame, for which `condition` holds; fails with `what` and the
    // last dump's excerpt when none does in time.
    async waitDump(what, condition, timeoutMs = patienceMs) {
        const end = Date.now() + timeoutMs;
        let last = null;
        for (;;) {
            last = await this.dump();
            if (condition(last)) {
                return last;
            }
            if (Date.now() > end) {
                throw new Error(`waited ${timeoutMs} ms for ${what}; last frame ${last.frame}, scene ${last.scene}\n${this.log()}`);
            }
            await this.nextFrame();
        }
    }

    // The screenshot of the viewport, one pixel a CSS pixel.
    async shot() {
        return decodePng(await this.page.screenshot({ scale: 'css', animations: 'allow', caret: 'initial' }));
    }

    // GUI units as page (CSS) pixels, through the canvas's place on the page.
    async canvasBox() {
        return this.page.evaluate(() => {
            const r = document.getElementById('canvas').getBoundingClientRect();
            return { left: r.left, top: r.top, width: r.width, height: r.height };
        });
    }

    async touchSession() {
        if (!this.cdp) {
            this.cdp = await this.context.newCDPSession(this.page);
        }
        return this.cdp;
    }

    // Real touches through the browser's input pipeline, [{id, x, y}] in page pixels: for
    // touchStart and touchMove every finger down after the event, for touchEnd the fingers
    // that lift (an empty list lifts all).
    async touch(type, points) {
        const cdp = await this.touchSession();
        await cdp.send('Input.dispatchTouchEvent', {
            type,
            touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 1, radiusY: 1, force: 1 })),
        });
    }
}

// Where the dump's GUI units lie on the page.
export class Screen {
    constructor(dump, box) {
        this.dump = dump;
        this.box = box;
        const g = dump.global;
        this.sx = box.width / g.guiWidth;
        this.sy = box.height / g.guiHeight;
    }

    static async of(game, dump) {
        return new Screen(dump ?? await game.dump(), await game.canvasBox());
    }

    gui(x, y) {
        return { x: this.box.left + x * this.sx, y: this.box.top + y * this.sy };
    }

    // The middle of a menu item's rectangle [left, top, right, bottom].
    rectMiddle(rect) {
        return this.gui((rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2);
    }

    camera() {
        return this.dump.objects.oCamera[0];
    }

    // World units as page pixels, through the camera of this dump.
    world(wx, wy) {
        const c = this.camera();
        const g = this.dump.global;
        return this.gui((wx - c.x) * g.guiWidth / c.width, (wy - c.y) * g.guiHeight / c.height);
    }

    // A cell's middle (its column's and row's middle at 100 + 160 i world units).
    cell(cx, cy) {
        return this.world(100 + 160 * cx, 100 + 160 * cy);
    }

    // A cell's side in page pixels.
    cellSide() {
        const c = this.camera();
        return 160 * this.dump.global.guiWidth / c.width * this.sx;
    }
}

// The items of the front menu, or of every menu on the stack.
export function menuItems(dump) {
    return (dump.menus ?? []).flatMap((menu) => menu.items ?? []);
}

export function findButton(dump, tag) {
    return menuItems(dump).find((item) => item.kind === 'oMenuObjectButton' && item.tag === tag) ?? null;
}

export function board(dump) {
    return dump.objects?.oGridControl?.[0] ?? null;
}

// A board grid's value at a cell, whether the dump wrote the grid as digit rows or numbers.
export function cellValue(grid, cx, cy) {
    const row = grid[cy];
    return typeof row === 'string' ? Number(row[cx]) : row[cx];
}

// Every cell of a board grid, [x, y, value].
export function* cells(grid) {
    for (let y = 0; y < grid.length; ++y) {
        const width = grid[y].length;
        for (let x = 0; x < width; ++x) {
            yield [x, y, cellValue(grid, x, y)];
        }
    }
}

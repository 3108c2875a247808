// Steps the browser tests share: the main menu, a game started from it, and what a cell shows
// in a screenshot.
import { Screen, board, findButton, cellValue, patienceMs } from './page.mjs';
import { hexColor, near, colorText } from './png.mjs';

// Listeners put in before the page's own: every context menu and whether the page kept it
// from the browser, read once the event has gone through the page.
export async function watchPageEvents(context) {
    await context.addInitScript(() => {
        window.vorniskTestSeen = { contextMenus: [] };
        addEventListener('contextmenu', (e) => setTimeout(() => window.vorniskTestSeen.contextMenus.push(e.defaultPrevented)), true);
    });
}

// What the page shows of scrolling and zooming: all zero and one while the game has the page.
export function pageScroll(game) {
    return game.page.evaluate(() => ({
        scrollX: window.scrollX,
        scrollY: window.scrollY,
        overflowX: document.documentElement.scrollWidth - window.innerWidth,
        overflowY: document.documentElement.scrollHeight - window.innerHeight,
        zoom: window.visualViewport ? window.visualViewport.scale : 1,
    }));
}

export const restingPage = { scrollX: 0, scrollY: 0, overflowX: 0, overflowY: 0, zoom: 1 };

export function colors(dump) {
    const g = dump.global;
    return {
        back: hexColor(g.backColor),
        covered: hexColor(g.solidColor),
        cleared: hexColor(g.clearedColor),
        button: hexColor(g.buttonColor),
        flag: hexColor(g.flagColor),
    };
}

// The main menu at rest: PLAY in the front menu, the menu fully faded in.
export function menuAtRest(dump) {
    const menu = dump.menus?.[0];
    const play = findButton(dump, 'play');
    return Boolean(menu && play && menu.alpha >= 1 && play.alpha >= 1 && dump.objects.oMenuMain);
}

// A point of a button's face away from its text: a tenth of its width in from the left.
export function buttonFacePoint(screen, rect) {
    return screen.gui(rect[0] + (rect[2] - rect[0]) * 0.1, (rect[1] + rect[3]) / 2);
}

// A game in play: the board enabled and unlocked, the main menu gone.
export function inPlay(dump) {
    const g = board(dump);
    return Boolean(g && g.enabled === 1 && g.locked === 1 && !dump.objects.oMenuMain && dump.menus.length === 0);
}

// No cell is still opening, flipping or easing: the board as drawn matches its grids.
export function boardSettled(dump) {
    const g = board(dump);
    return g.resetting === 0 && g.toBeCleared.length === 0 && g.removeEaseList.length === 0 &&
        g.flagEaseList.length === 0 && g.previewEaseList.length === 0 && g.updateCellList.length === 0 &&
        g.resetEaseList.length === 0;
}

// A point of a cell's face left of its middle, clear of a number or a flag.
export function cellFacePoint(screen, cx, cy) {
    const middle = screen.cell(cx, cy);
    return { x: middle.x - 0.3 * screen.cellSide(), y: middle.y };
}

// 'covered', 'cleared' or the colour seen, at a cell's face point.
export function cellLook(shot, screen, cx, cy) {
    const c = colors(screen.dump);
    const p = cellFacePoint(screen, cx, cy);
    const seen = shot.at(p.x, p.y);
    if (near(seen, c.covered)) {
        return 'covered';
    }
    if (near(seen, c.cleared)) {
        return 'cleared';
    }
    return colorText(seen);
}

// The pixels of the flag's colour in the middle of a cell's face.
export function flagPixels(shot, screen, cx, cy) {
    const middle = screen.cell(cx, cy);
    const half = 0.3 * screen.cellSide();
    return shot.count([middle.x - half, middle.y - half, middle.x + half, middle.y + half], colors(screen.dump).flag);
}

// A covered, unflagged cell whose whole face is on the page, nearest the board's middle.
export function coveredCell(dump, screen, except = () => false) {
    const g = board(dump);
    let best = null;
    for (let y = 0; y < g.gridHeight; ++y) {
        for (let x = 0; x < g.gridWidth; ++x) {
            if (cellValue(g.clearedGrid, x, y) !== 0 || cellValue(g.flagGrid, x, y) !== 0 || except(x, y)) {
                continue;
            }
            const p = screen.cell(x, y);
            const half = screen.cellSide() / 2;
            if (p.x - half < screen.box.left || p.y - half < screen.box.top ||
                p.x + half > screen.box.left + screen.box.width || p.y + half > screen.box.top + screen.box.height) {
                continue;
            }
            const d = Math.hypot(x - g.gridWidth / 2, y - g.gridHeight / 2);
            if (!best || d < best.d) {
                best = { x, y, d };
            }
        }
    }
    return best;
}

// Waits for the main menu at rest and returns its dump, checked on a screenshot: PLAY's face
// in the button colour, the page's corner in the background's.
export async function menuShown(game) {
    const dump = await game.waitDump('the main menu at rest', menuAtRest);
    const screen = await Screen.of(game, dump);
    const shot = await game.shot();
    const c = colors(dump);
    const face = buttonFacePoint(screen, findButton(dump, 'play').rect);
    return { dump, screen, shot, play: { face, seen: shot.at(face.x, face.y), expected: c.button }, corner: { seen: shot.at(3, 3), expected: c.back } };
}

// A game begun from the main menu with its first press in the middle; its dump.
export async function playFirstPress(game, timeoutMs = patienceMs) {
    const menu = await menuShown(game);
    const play = menu.screen.rectMiddle(findButton(menu.dump, 'play').rect);
    await game.page.mouse.click(play.x, play.y);
    const dump = await game.waitDump('a game in play', (d) => inPlay(d) && boardSettled(d));
    const g = board(dump);
    const cx = Math.floor(g.gridWidth / 2);
    const cy = Math.floor(g.gridHeight / 2);
    const p = (await Screen.of(game, dump)).cell(cx, cy);
    await game.page.mouse.click(p.x, p.y);
    return game.waitDump('the first press opened', (d) => cellValue(board(d).clearedGrid, cx, cy) === 1 && boardSettled(d), timeoutMs);
}

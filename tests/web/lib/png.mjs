// Reads the PNG screenshots Chromium takes (8-bit RGB or RGBA, not interlaced) into pixels.
import zlib from 'node:zlib';

const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

export function decodePng(buffer) {
    if (buffer.length < 8 || !buffer.subarray(0, 8).equals(signature)) {
        throw new Error('not a PNG file');
    }
    let width = 0;
    let height = 0;
    let channels = 0;
    const data = [];
    for (let at = 8; at + 8 <= buffer.length;) {
        const length = buffer.readUInt32BE(at);
        const type = buffer.toString('latin1', at + 4, at + 8);
        const body = buffer.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            const depth = body[8];
            const colorType = body[9];
            const interlace = body[12];
            channels = { 2: 3, 6: 4 }[colorType] ?? 0;
            if (depth !== 8 || channels === 0 || interlace !== 0) {
                throw new Error(`PNG of a kind not read here: depth ${depth}, colour type ${colorType}, interlace ${interlace}`);
            }
        } else if (type === 'IDAT') {
            data.push(body);
        } else if (type === 'IEND') {
            break;
        }
        at += 12 + length;
    }
    if (width === 0 || height === 0) {
        throw new Error('PNG without a header');
    }
    const raw = zlib.inflateSync(Buffer.concat(data));
    const stride = width * channels;
    if (raw.length < height * (stride + 1)) {
        throw new Error('PNG data cut short');
    }
    const rgba = Buffer.alloc(width * height * 4);
    let previous = Buffer.alloc(stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
        unfilter(filter, line, previous, channels);
        for (let x = 0; x < width; ++x) {
            const to = (y * width + x) * 4;
            line.copy(rgba, to, x * channels, x * channels + channels);
            if (channels === 3) {
                rgba[to + 3] = 255;
            }
        }
        previous = line;
    }
    return new Image(width, height, rgba);
}

function unfilter(filter, line, previous, bpp) {
    for (let i = 0; i < line.length; ++i) {
        const left = i >= bpp ? line[i - bpp] : 0;
        const up = previous[i];
        const upLeft = i >= bpp ? previous[i - bpp] : 0;
        let add = 0;
        switch (filter) {
        case 0: add = 0; break;
        case 1: add = left; break;
        case 2: add = up; break;
        case 3: add = (left + up) >> 1; break;
        case 4: {
            const p = left + up - upLeft;
            const pa = Math.abs(p - left);
            const pb = Math.abs(p - up);
            const pc = Math.abs(p - upLeft);
            add = pa <= pb && pa <= pc ? left : (pb <= pc ? up : upLeft);
            break;
        }
        default: throw new Error(`PNG line filter ${filter} unknown`);
        }
        line[i] = (line[i] + add) & 0xff;
    }
}

export class Image {
    constructor(width, height, rgba) {
        this.width = width;
        this.height = height;
        this.rgba = rgba;
    }

    // [r, g, b] at a pixel, rounded to the nearest; null outside the picture.
    at(x, y) {
        const px = Math.round(x);
        const py = Math.round(y);
        if (px < 0 || py < 0 || px >= this.width || py >= this.height) {
            return null;
        }
        const i = (py * this.width + px) * 4;
        return [this.rgba[i], this.rgba[i + 1], this.rgba[i + 2]];
    }

    // How many pixels of the rectangle [left, top, right, bottom) are near `color`.
    count(rect, color, tolerance = 24) {
        let n = 0;
        for (let y = Math.max(0, Math.round(rect[1])); y < Math.min(this.height, Math.round(rect[3])); ++y) {
            for (let x = Math.max(0, Math.round(rect[0])); x < Math.min(this.width, Math.round(rect[2])); ++x) {
                if (near(this.at(x, y), color, tolerance)) {
                    ++n;
                }
            }
        }
        return n;
    }
}

// '#RRGGBB' as [r, g, b].
export function hexColor(text) {
    const m = /^#?([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(text ?? '');
    if (!m) {
        throw new Error(`not a colour: ${text}`);
    }
    return [parseInt(m[1], 16), parseInt(m[2], 16), parseInt(m[3], 16)];
}

export function near(a, b, tolerance = 24) {
    return a !== null && b !== null && a.every((v, i) => Math.abs(v - b[i]) <= tolerance);
}

export function colorText(c) {
    return c === null ? 'outside the picture' : '#' + c.map((v) => v.toString(16).padStart(2, '0')).join('').toUpperCase();
}

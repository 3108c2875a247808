// A static file server for one build folder, on 127.0.0.1 and a port the system picks.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const contentTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.json': 'application/json',
    '.png': 'image/png',
    '.css': 'text/css; charset=utf-8',
    '.ico': 'image/x-icon',
};

// Only files inside `root` are served: a path that leaves it (../, an encoded slash, a link
// out of the folder) gets 404, as does anything that is no regular file.
function resolveInside(root, urlPath) {
    let decoded;
    try {
        decoded = decodeURIComponent(urlPath);
    } catch {
        return null;
    }
    if (decoded.includes('\0')) {
        return null;
    }
    const file = path.resolve(root, '.' + path.posix.normalize('/' + decoded));
    let real;
    try {
        real = fs.realpathSync(file);
    } catch {
        return null;
    }
    if (real !== root && !real.startsWith(root + path.sep)) {
        return null;
    }
    return real;
}

export async function startServer(folder) {
    const root = fs.realpathSync(folder);
    const server = http.createServer((request, response) => {
        const urlPath = new URL(request.url, 'http://127.0.0.1').pathname;
        const file = resolveInside(root, urlPath.endsWith('/') ? urlPath + 'index.html' : urlPath);
        let stat = null;
        try {
            stat = file && fs.statSync(file);
        } catch {
            stat = null;
        }
        if (!stat || !stat.isFile() || (request.method !== 'GET' && request.method !== 'HEAD')) {
            response.writeHead(404, { 'Content-Type': 'text/plain' });
            response.end('not found\n');
            return;
        }
        response.writeHead(200, {
            'Content-Type': contentTypes[path.extname(file).toLowerCase()] ?? 'application/octet-stream',
            'Content-Length': stat.size,
            // Every reload reads the build as it is now.
            'Cache-Control': 'no-store',
        });
        if (request.method === 'HEAD') {
            response.end();
            return;
        }
        fs.createReadStream(file).pipe(response);
    });
    await new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(0, '127.0.0.1', resolve);
    });
    const { port } = server.address();
    return {
        url: `http://127.0.0.1:${port}/`,
        close: () => new Promise((resolve) => {
            server.closeAllConnections?.();
            server.close(() => resolve());
        }),
    };
}

#!/usr/bin/env python3
"""The page as a site a host can serve (scripts/web runs it; scripts/web --serve serves it).

  web-site.py build BUILD_DIR   writes BUILD_DIR/site/ from the browser build:
      index.html                 the page, naming the files below (served "no-cache")
      twofold.<hash>.js/.wasm/.data   the program, named by their content (cached for a year)
      sw.js                      the service worker: keeps this version's files for offline starts
      manifest.webmanifest, icon-192.png, icon-512.png   the installable app
      each compressible file also as .br (brotli, when the machine has it) and .gz
  web-site.py serve SITE_DIR PORT   serves it on 127.0.0.1 (PORT 0: any free one) as a host
      should: the compressed copy the browser accepts, long caching for named-by-content files,
      revalidation for the rest. Prints "serving SITE_DIR at http://127.0.0.1:PORT/" first.
"""
import gzip
import hashlib
import http.server
import json
import os
import shutil
import subprocess
import sys

PROGRAM = ["index.js", "index.wasm", "index.data"]
TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
         ".data": "application/octet-stream", ".png": "image/png", ".webmanifest": "application/manifest+json"}
COMPRESSED = {".html", ".js", ".wasm", ".data", ".webmanifest"}
YEAR = "public, max-age=31536000, immutable"

SERVICE_WORKER = """// The service worker of Twofold's page, version %(version)s: keeps this version's files so the game
// starts and plays with the network off. A new version fetches its own files, then drops the old.
'use strict';
const CACHE = 'twofold-%(version)s';
const FILES = %(files)s;
self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});
self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('twofold-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});
// The page from the network while there is one (a new version shows at once), else this version's;
// the other files from this version's store first (their names change with their content).
self.addEventListener('fetch', (e) => {
  const request = e.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  if (request.mode === 'navigate') {
    const network = fetch(request).then((r) => (r.ok ? r : Promise.reject(new Error('HTTP ' + r.status))));
    const late = new Promise((_, reject) => setTimeout(() => reject(new Error('slow network')), 4000));
    e.respondWith(Promise.race([network, late]).catch(() =>
      caches.match('./', { cacheName: CACHE }).then((hit) => hit || network)));
    return;
  }
  e.respondWith(caches.match(request, { ignoreSearch: true, cacheName: CACHE }).then((hit) => hit || fetch(request)));
});
"""


def manifest():
    return {
        "name": "Twofold", "short_name": "Twofold",
        "description": "A one-finger runner: punch, merge and double your number, then beat the boss.",
        "start_url": "./", "scope": "./", "display": "fullscreen", "orientation": "portrait",
        "background_color": "#101018", "theme_color": "#101018",
        "icons": [{"src": "icon-%d.png" % s, "sizes": "%dx%d" % (s, s), "type": "image/png", "purpose": "any maskable"}
                  for s in (192, 512)],
    }


def compress(path):
    data = open(path, "rb").read()
    with open(path + ".gz", "wb") as f:
        f.write(gzip.compress(data, 9, mtime=0))
    if shutil.which("brotli"):
        subprocess.run(["brotli", "-f", "-q", "11", "-o", path + ".br", path], check=True)


def build(build_dir):
    site = os.path.join(build_dir, "site")
    shutil.rmtree(site, ignore_errors=True)
    os.makedirs(site)
    files, version = {}, hashlib.sha256()
    for name in PROGRAM:
        data = open(os.path.join(build_dir, name), "rb").read()
        digest = hashlib.sha256(data).hexdigest()[:12]
        version.update(digest.encode())
        stem, ext = os.path.splitext(name)
        url = "twofold.%s%s" % (digest, ext)
        with open(os.path.join(site, url), "wb") as f:
            f.write(data)
        files[name] = {"url": url, "size": len(data)}
    for icon in ("icon-192.png", "icon-512.png"):
        shutil.copy(os.path.join(build_dir, icon), os.path.join(site, icon))
        version.update(open(os.path.join(site, icon), "rb").read())
    with open(os.path.join(site, "manifest.webmanifest"), "w") as f:
        json.dump(manifest(), f, indent=1)
    page = open(os.path.join(build_dir, "index.html"), encoding="utf-8").read()
    version.update(page.encode())
    ver = version.hexdigest()[:12]
    marker = "/*TWOFOLD_BUILD*/null"
    if marker not in page:
        sys.exit("web-site: %s/index.html has no %s (is it made from app/web/shell.html?)" % (build_dir, marker))
    page = page.replace(marker, json.dumps({"version": ver, "files": files}))
    with open(os.path.join(site, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)
    cached = ["./", "manifest.webmanifest", "icon-192.png", "icon-512.png"] + [files[n]["url"] for n in PROGRAM]
    with open(os.path.join(site, "sw.js"), "w") as f:
        f.write(SERVICE_WORKER % {"version": ver, "files": json.dumps(cached)})
    for name in os.listdir(site):
        if os.path.splitext(name)[1] in COMPRESSED:
            compress(os.path.join(site, name))
    size = lambda ext: sum(os.path.getsize(os.path.join(site, f["url"] + ext)) for f in files.values())
    br = " (brotli %.2f MB)" % (size(".br") / 1e6) if shutil.which("brotli") else ""
    print("web: site %s: version %s, program %.2f MB, gzip %.2f MB%s" % (site, ver, size("") / 1e6, size(".gz") / 1e6, br),
          file=sys.stderr)


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        name = "index.html" if path.endswith("/") else os.path.basename(path)
        file = os.path.join(self.directory, name)
        ext = os.path.splitext(name)[1]
        if "/" in path.strip("/") or name.startswith(".") or ext not in TYPES or not os.path.isfile(file):
            self.send_error(404)
            return
        accepted = self.headers.get("Accept-Encoding", "")
        encoding = None
        for enc, suffix in (("br", ".br"), ("gzip", ".gz")):
            if enc in accepted and os.path.isfile(file + suffix):
                encoding, file = enc, file + suffix
                break
        body = open(file, "rb").read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES[ext])
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", YEAR if name.startswith("twofold.") else "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    do_HEAD = do_GET


def serve(site, port):
    handler = lambda *a, **k: Handler(*a, directory=site, **k)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    print("serving %s at http://127.0.0.1:%d/" % (site, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "build":
        build(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "serve":
        serve(sys.argv[2], int(sys.argv[3]))
    else:
        sys.exit(__doc__)

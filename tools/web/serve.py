#!/usr/bin/env python3
"""Serves the game's site as a web server would once it is deployed: the files as they are, with
the content types browsers insist on (WebAssembly, the web-app manifest), from a folder of the
server (any folder works, every path of the page is relative), on 127.0.0.1 only.

    serve.py SITE [--port 8080] [--path /]

A browser treats 127.0.0.1 as a secure place, so the offline cache works there as on a real
server over HTTPS. Every answer says "no-cache" (the browser asks again each time and gets
"not modified" when nothing changed), so a new build shows at once; the offline cache, not the HTTP
cache, is what keeps the game playable without the network."""
import argparse
import functools
import http.server
import os
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".data": "application/octet-stream",
    ".js": "text/javascript",
    ".css": "text/css",
    ".html": "text/html",
    ".png": "image/png",
}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    prefix = "/"

    def send_head(self):
        # Only the chosen folder of the server holds the site; anything else is not found.
        if self.prefix != "/" and self.path.split("?", 1)[0] == self.prefix[:-1]:
            self.send_response(301)
            self.send_header("Location", self.prefix + self.path[len(self.prefix) - 1:])
            self.end_headers()
            return None
        if not self.path.startswith(self.prefix):
            self.send_error(404, "Not found: the game is in %s" % self.prefix)
            return None
        return super().send_head()

    def translate_path(self, path):
        return super().translate_path("/" + path[len(self.prefix):])

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def main():
    parser = argparse.ArgumentParser(description="Serves the game's site on 127.0.0.1.")
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--path", default="/", help="the folder of the server the site is in, e.g. /games/jellomix/")
    options = parser.parse_args()
    if not os.path.isfile(os.path.join(options.site, "index.html")):
        print("serve: %s has no index.html: run make web" % options.site, file=sys.stderr)
        return 1
    prefix = "/" + options.path.strip("/") + "/" if options.path.strip("/") else "/"
    handler = functools.partial(type("Handler", (SiteHandler,), {"prefix": prefix}), directory=os.path.abspath(options.site))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", options.port), handler)
    print("web: serving %s on http://127.0.0.1:%d%s (Ctrl-C stops)" % (options.site, options.port, prefix), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())

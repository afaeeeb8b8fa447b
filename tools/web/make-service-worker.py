#!/usr/bin/env python3
"""Writes the game site's offline cache worker: SITE/service-worker.js, made from
web/service-worker.js with the list of the site's files (path, SHA-256, size) and a version made
from them, so any changed file makes a new version and nothing else does.

    make-service-worker.py SITE [TEMPLATE]

Every file under SITE goes in the list except the worker itself. Prints the version and the
total size of the listed files."""
import hashlib
import json
import os
import sys

PLACEHOLDER = "/* the build's files, written by tools/web/make-service-worker.py */ null"
WORKER = "service-worker.js"


def listed_files(site):
    files = []
    for folder, _, names in os.walk(site):
        for name in names:
            full = os.path.join(folder, name)
            path = os.path.relpath(full, site).replace(os.sep, "/")
            if path in (WORKER, WORKER + ".new"):
                continue
            with open(full, "rb") as handle:
                data = handle.read()
            files.append({"path": path, "sha256": hashlib.sha256(data).hexdigest(), "bytes": len(data)})
    return sorted(files, key=lambda entry: entry["path"])


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        return 64
    site = sys.argv[1]
    template = sys.argv[2] if len(sys.argv) == 3 else os.path.join(os.path.dirname(__file__), "..", "..", "web", WORKER)
    if not os.path.isfile(os.path.join(site, "index.html")):
        print("make-service-worker: %s has no index.html" % site, file=sys.stderr)
        return 1
    with open(template, encoding="utf-8") as handle:
        text = handle.read()
    if text.count(PLACEHOLDER) != 1:
        print("make-service-worker: %s lacks the place for the file list" % template, file=sys.stderr)
        return 1
    files = listed_files(site)
    digest = hashlib.sha256()
    for entry in files:
        digest.update(("%s %s\n" % (entry["path"], entry["sha256"])).encode())
    build = {"version": digest.hexdigest()[:16], "files": files}
    text = text.replace(PLACEHOLDER, json.dumps(build, indent=1))
    # Written beside and renamed: a server never hands out half a worker.
    target = os.path.join(site, WORKER)
    with open(target + ".new", "w", encoding="utf-8") as handle:
        handle.write(text)
    os.replace(target + ".new", target)
    total = sum(entry["bytes"] for entry in files)
    print("service worker: version %s, %d files, %d bytes" % (build["version"], len(files), total))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env bash
# make web-test: installs the test's npm packages (npm ci, only when the lock file changed) and runs
# smoke-test.mjs against build/web/site with Debian's Chromium. Screenshots and report.json go to
# build/web/test.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="${JELLOMIX_WEB_DIR:-$root/build/web}"
cd "$here"
"$here/install.sh"
# puppeteer-core drives the installed Chromium; nothing may download a browser.
export PUPPETEER_SKIP_DOWNLOAD=1
lock_sum=$(sha256sum package-lock.json | cut -d' ' -f1)
if [[ ! -f node_modules/.jellomix-lock || "$(cat node_modules/.jellomix-lock)" != "$lock_sum" ]]; then
  npm ci --no-audit --no-fund --loglevel=error
  echo "$lock_sum" > node_modules/.jellomix-lock
fi
node "$here/smoke-test.mjs" --site "$out/site" --out "$out/test" --chromium /usr/bin/chromium

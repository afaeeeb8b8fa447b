#!/bin/sh
# Runs the desktop notification cases of the SDL test program against a real notification daemon
# on a private session bus and a virtual display, the way a Linux desktop delivers them. Exits 77
# (ctest: skipped) when the bus, the daemon or the display runner is not installed.
#   run-with-notification-service.sh SDL_TESTS_PROGRAM
set -eu
program="$1"
for tool in dbus-run-session dunst xvfb-run; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (tools/debian-packages.txt lists it)"
    exit 77
  fi
done
if ! ldconfig -p 2>/dev/null | grep -q 'libnotify\.so\.4'; then
  echo "skipped: libnotify is not installed"
  exit 77
fi
# The daemon is started by the bus on the first notification (its service file), on the display
# xvfb-run provides; its own settings and any user's are kept out.
export XDG_CONFIG_HOME="$(mktemp -d)"
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT
JELLOMIX_NOTIFICATION_SERVICE=1 xvfb-run -a dbus-run-session -- "$program" --gtest_filter='DesktopNotifications.*'

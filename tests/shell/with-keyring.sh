#!/usr/bin/env bash
# Runs a command inside a private D-Bus session with an unlocked GNOME
# Keyring holding a fresh login keyring, so that the Secret Service is real
# and nothing of the user's own keyring is touched.
set -euo pipefail
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
exec dbus-run-session -- bash -c '
  printf "quintova-test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  QUINTOVA_TEST_KEYRING=1 "$@"' keyring "$@"

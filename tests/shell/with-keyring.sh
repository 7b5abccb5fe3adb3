#!/usr/bin/env bash
# Runs a command inside a private D-Bus session with an unlocked GNOME
# Keyring holding a fresh login keyring, so that the Secret Service is real
# and nothing of the user's own keyring is touched.
#
# With QUINTOVA_KEYRING_REFUSING=1 the daemon is unlocked with an empty
# password: it has no default collection, and with no display its prompt to
# create one fails, so it refuses every write.
set -euo pipefail
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
password="quintova-test" mode=1
if [ "${QUINTOVA_KEYRING_REFUSING:-0}" = 1 ]; then
  password="" mode=refusing
  unset DISPLAY WAYLAND_DISPLAY
fi
export KEYRING_PASSWORD="$password" QUINTOVA_TEST_KEYRING="$mode"
exec dbus-run-session -- bash -c '
  printf "%s" "$KEYRING_PASSWORD" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  unset KEYRING_PASSWORD
  "$@"' keyring "$@"

#!/usr/bin/env bash
# Starts the reference backend on a free port (with the demo shop, its
# simulated orders and the control API), points the desk at it and runs the
# desk; the backend stops when the desk exits.
# QUINTOVA_DEVSERVER_ARGS adds options to the backend, e.g. "--announce-update"
# (a required update with the signed demo installer) or "--announce-patch 1"
# (the signed demo patch); the desk gets the key that checks them.
set -euo pipefail
build_dir="${1:-build}"
# The rest goes to the desk (e.g. a quintova:// link).
if [ $# -gt 0 ]; then shift; fi
bin="$build_dir/bin"
server="$bin/quintova-devserver"

if [ ! -x "$server" ]; then
  exec "$bin/quintova" "$@"
fi

# The backend's iFood simulator and the desk must share the client pair.
export QUINTOVA_IFOOD_CLIENT_ID="${QUINTOVA_IFOOD_CLIENT_ID:-quintova-dev}"
export QUINTOVA_IFOOD_CLIENT_SECRET="${QUINTOVA_IFOOD_CLIENT_SECRET:-quintova-dev-secret}"

log="$(mktemp -t quintova-devserver.XXXXXX.log)"
# shellcheck disable=SC2086 # the extra options are split on purpose
"$server" --port 0 --seed demo --simulate --dev-api ${QUINTOVA_DEVSERVER_ARGS:-} >"$log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT

base=""
for _ in $(seq 1 100); do
  base="$(sed -n 's/^listening on \(http:\/\/127\.0\.0\.1:[0-9]*\)$/\1/p' "$log" | head -n1)"
  [ -n "$base" ] && break
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "O servidor de desenvolvimento não iniciou:" >&2
    cat "$log" >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$base" ]; then
  echo "O servidor de desenvolvimento não respondeu a tempo (log em $log)" >&2
  exit 1
fi

echo "Servidor de desenvolvimento em $base (log em $log)"
grep -i '^demo account' "$log" || true

export QUINTOVA_API_URL="$base/api/"
export QUINTOVA_REALTIME_URL="${base/http:/ws:}/realtime/v1/websocket"
export QUINTOVA_REALTIME_KEY="${QUINTOVA_REALTIME_KEY:-quintova-dev-anon-key}"
export QUINTOVA_IFOOD_URL="$base/ifood/"
export QUINTOVA_DELIVERYMUCH_URL="$base/deliverymuch/"
export QUINTOVA_ENTREGAS_URL="$base/entregas/"
export QUINTOVA_CRASH_URL="${QUINTOVA_CRASH_URL:-$base/crash-reports}"
# Updates and patches from this backend, checked with the public half of its
# development key (the private half stays with the backend).
export QUINTOVA_PATCH_URL="$base/patches"
export QUINTOVA_PATCH_KEY="$(sed -n 's/^update signing key: \(.*\)$/\1/p' "$log" | head -n1)"
"$bin/quintova" "$@"

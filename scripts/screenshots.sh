#!/usr/bin/env bash
# Writes PNG screenshots of the desk's screens (splash, sign-in, sign-up, the
# home frame, the orders board with the storefront banner and the alert menu,
# an order's full card, the new-order pop-up and an iFood dispute; light and
# dark, 1280 and 599 wide) into a folder, by running the screen test against
# the reference backend in a private X server.
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-screenshots}")"
build_dir="${BUILD_DIR:-build}"
make build BUILD_DIR="$build_dir" >/dev/null
mkdir -p "$out"
QUINTOVA_SCREENSHOTS="$out" ctest --test-dir "$build_dir" -R '^(tst_shell_ui|tst_a11y_tree|tst_a11y_tree_150)$' --output-on-failure
echo "Capturas em $out:"
ls "$out"

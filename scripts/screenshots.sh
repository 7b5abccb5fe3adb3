#!/usr/bin/env bash
# Writes PNG screenshots of the desk's screens (splash, sign-in, sign-up, the
# home frame, the orders board with the storefront banner and the alert menu,
# an order's full card, the new-order pop-up and an iFood dispute; light and
# dark, 1280 and 599 wide; the connections page with its sign-in forms and the
# counter window; the "Cardápio" page's tabs, product form and option group
# editor) into a folder, by running the screen tests against the reference
# backend in a private X server.
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-screenshots}")"
build_dir="${BUILD_DIR:-build}"
make build BUILD_DIR="$build_dir" >/dev/null
mkdir -p "$out"
QUINTOVA_SCREENSHOTS="$out" ctest --test-dir "$build_dir" -R '^(tst_shell_ui|tst_store_ui|tst_catalog_page|tst_connections_ui|tst_orders_balcao|tst_reports_ui|tst_team_ui|tst_a11y_tree|tst_a11y_tree_150)$' --output-on-failure
echo "Capturas em $out:"
ls "$out"

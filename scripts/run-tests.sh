#!/usr/bin/env bash
# Runs every test of the build with CTest; fails when one fails or none ran.
set -euo pipefail
build_dir="${1:-build}"
jobs="$(nproc 2>/dev/null || echo 2)"
# What the desk remembers between runs (the order journal) starts empty.
rm -rf "$build_dir/test-state"
ctest --test-dir "$build_dir" --output-on-failure --no-tests=error -j "$jobs"

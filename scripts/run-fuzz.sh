#!/usr/bin/env bash
# Builds the libFuzzer targets in their own folder (clang, ASan, UBSan) and
# runs each one for FUZZ_SECONDS (default 600) from its seeds in
# tests/fuzz/corpus/<name>. New inputs go to <build>/fuzz-corpus/<name>, a
# crash to <build>/fuzz-crashes/<name>/; the script fails on the first crash.
# Usage: run-fuzz.sh [build dir] [target ...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-fuzz}"
shift || true
seconds="${FUZZ_SECONDS:-600}"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(order order_list event ifood_dispute connection user settings storage_file realtime_frame)
fi

# UBSan's "function" check breaks clang 14's coroutine lowering together with
# the fuzzer's coverage ("Cannot represent a difference across sections").
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DQUINTOVA_FUZZ=ON -DQUINTOVA_DEVSERVER=OFF \
    "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined"
fi
ninja -C "$build" "${targets[@]/#/fuzz_}"

export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" \
  UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
for name in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$name"
  crashes="$build/fuzz-crashes/$name"
  mkdir -p "$corpus" "$crashes"
  echo "== fuzz_$name: ${seconds}s"
  "$build/bin/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -artifact_prefix="$crashes/" -print_final_stats=1 \
    "$corpus" "$root/tests/fuzz/corpus/$name"
done

#!/usr/bin/env bash
# Configures (CMake preset fuzzing) and builds the clang build: the core, prm-cli and their tests
# at -O1 -g with AddressSanitizer and UndefinedBehaviorSanitizer, and the libFuzzer targets of
# fuzz/ (the whole build carries the fuzzer's coverage instrumentation, so one compilation
# serves both).
#   bash scripts/clang-build.sh [TARGET...]    (default: everything)
# Run scripts/setup.sh first on a fresh machine: it installs clang and its runtimes.
set -euo pipefail
cd "$(dirname "$0")/.."
DIR=${PRM_CLANG_BUILD_DIR:-build-clang}
WERROR=OFF
[ "${CI:-}" = "true" ] && WERROR=ON
cmake --preset fuzzing -B "$DIR" -DPRM_WERROR=$WERROR >/dev/null
if (($#)); then
  cmake --build "$DIR" --parallel "$(nproc)" --target "$@"
else
  cmake --build "$DIR" --parallel "$(nproc)"
fi

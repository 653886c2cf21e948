#!/usr/bin/env bash
# Sets up, builds and runs every test; then builds the core and its tests with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs them too.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${PRM_BUILD_DIR:-build}
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)"
# The installation into a temporary prefix, the installed prm-cli, the menu entry, the package.
bash scripts/check-install.sh

SAN_DIR=${PRM_SAN_BUILD_DIR:-build-asan}
if [ ! -f "$SAN_DIR/build.ninja" ]; then
  cmake -S . -B "$SAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPRM_CORE_ONLY=ON -DPRM_WERROR=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
fi
cmake --build "$SAN_DIR" --parallel "$(nproc)"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$SAN_DIR" --output-on-failure --parallel "$(nproc)"

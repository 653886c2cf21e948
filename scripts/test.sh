#!/usr/bin/env bash
# Sets up, builds and runs every test, the window tests also under Xvfb; then:
# - the core, prm-cli and their tests built with g++ at -O1 -g with AddressSanitizer and
#   UndefinedBehaviorSanitizer, and run;
# - the same built with clang (scripts/clang-build.sh) and run with detect_stack_use_after_return,
#   which finds uses of dead stack frames that g++'s build misses;
# - one whole calculation per device of the optimised prm-cli under valgrind;
# - each fuzz target for PRM_FUZZ_SECONDS (60 by default) on its corpus (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${PRM_BUILD_DIR:-build}
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)"
# The window tests again on a real X server (Xvfb, no window manager) through Qt's xcb platform,
# where focus and activation work as on a desktop: faults there stay hidden offscreen.
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$BUILD_DIR/bin/gui_tests" --gtest_brief=1
# The installation into a temporary prefix, the installed prm-cli, the menu entry, the package.
bash scripts/check-install.sh

SAN_DIR=${PRM_SAN_BUILD_DIR:-build-asan}
cmake -S . -B "$SAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE= -DPRM_CORE_ONLY=ON -DPRM_WERROR=ON \
  -DCMAKE_CXX_FLAGS="-O1 -g -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
  >/dev/null
cmake --build "$SAN_DIR" --parallel "$(nproc)"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$SAN_DIR" --output-on-failure --parallel "$(nproc)"

CLANG_DIR=${PRM_CLANG_BUILD_DIR:-build-clang}
PRM_CLANG_BUILD_DIR=$CLANG_DIR bash scripts/clang-build.sh
ASAN_OPTIONS=detect_stack_use_after_return=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$CLANG_DIR" --output-on-failure --parallel "$(nproc)"

for device in 1 2 3; do
  task=(--nmax 125000 --m 10,50,10,25 --principle 1 --device "$device" --chipset 2)
  [ "$device" -ne 1 ] && task+=(--a4 25)
  [ "$device" -eq 3 ] && task+=(--traces 2 --hole-pitch 1.25)
  echo "valgrind: prm-cli calc --device $device"
  valgrind -q --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite \
    "$BUILD_DIR/bin/prm-cli" calc "${task[@]}" >/dev/null
done

PRM_CLANG_BUILD_DIR=$CLANG_DIR bash scripts/fuzz.sh "${PRM_FUZZ_SECONDS:-60}"

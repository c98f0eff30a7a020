#!/bin/sh
# Runs one program of the sanitized build (KWEL_SANITIZE):
#   sanitized.sh PROGRAM [ARGUMENTS...]
# The first finding of AddressSanitizer, UndefinedBehaviorSanitizer or
# LeakSanitizer ends the program with a failing exit code, so the test that
# ran it fails.
#
# Mesa unloads its GL driver when the last window closes, before the leak
# check at exit. The blocks the driver still holds then look unreachable and
# are reported as leaks of unknown origin. Preloading the driver keeps it
# mapped, so its globals are still seen and only real leaks are reported;
# nothing is suppressed. GCC's ASan runtime must come first in a preload.
set -eu

export ASAN_OPTIONS="halt_on_error=1:exitcode=86:detect_leaks=1:check_initialization_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:exitcode=87:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

preload=""
runtime=$(ldd "$1" 2>/dev/null | awk '$1 ~ /^libasan/ { print $3 }')
[ -n "$runtime" ] && preload=$runtime
for folder in /usr/lib/*/dri /usr/lib64/dri /usr/lib/dri; do
    if [ -f "$folder/swrast_dri.so" ]; then
        preload="${preload:+$preload:}$folder/swrast_dri.so"
        break
    fi
done
[ -n "$preload" ] && export LD_PRELOAD="$preload${LD_PRELOAD:+:$LD_PRELOAD}"
exec "$@"

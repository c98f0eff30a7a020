#!/usr/bin/env bash
# Runs every measurement of the game and the floor, one after another, and
# leaves each result as key=value lines in RESULTS/<name>.txt. Needs an X
# display (run.sh starts one of its own with tests/e2e/xserver.py).
# Usage: measure.sh BUILD RESULTS
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$2"
bin=$(cd "$1" && pwd)/bench
results=$(cd "$2" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Sound goes nowhere; Mesa compiles its shaders afresh in every run, so no
# run starts faster for coming after another.
export ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true

step() { printf '%s  %s\n' "$(date +%T)" "$*"; }

version() { dpkg-query -W -f '${Version}' "$1" 2>/dev/null || echo unknown; }
cat >"$results/machine.txt" <<EOF
The machine: $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1), $(nproc) cores,
$(awk '/^MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo) of memory, no GPU;
$(sed -n 's/^PRETTY_NAME="\(.*\)"$/\1/p' /etc/os-release), Linux $(uname -r). Drawing: Xvfb $(version xvfb), Mesa llvmpipe
$(version libgl1-mesa-dri); SFML $(version libsfml-dev); OpenAL Soft $(version libopenal1) on its null
driver; valgrind $(version valgrind). Load average when measuring began: $(cut -d ' ' -f 1-3 /proc/loadavg)
(the machine is shared: wall times are noisy; instruction counts are the figures to compare).
EOF

# run NAME PROGRAM ARGS...: one run, its output in RESULTS/NAME.txt. Each run
# has a folder of its own with the shipped resources and no record file, as
# on a first start.
run() {
    local name=$1 folder
    shift
    folder=$(mktemp -d "$work/$name.XXXXXX")
    ln -s "$root/resources" "$folder/resources"
    (cd "$folder" && KWEL_BENCH_LAUNCHED=$EPOCHREALTIME "$@" >"$results/$name.txt" 2>"$results/$name.err")
}

# in_parallel COMMAND...: in the background, one job per core at most
in_parallel() {
    while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do
        wait -n
    done
    "$@" &
}

# timed NAME PROGRAM ARGS...: as run, with peak memory and CPU from GNU time
timed() {
    local name=$1
    shift
    run "$name" /usr/bin/time -a -o "$results/$name.txt" \
        -f 'peak_rss_kb=%M
process_user_seconds=%U
process_system_seconds=%S
process_wall_seconds=%e' "$@"
}

# callgrind NAME PROGRAM ARGS...: counts instructions, one file per thread
callgrind() {
    local name=$1
    shift
    rm -f "$results/$name".cg*
    run "$name" valgrind --tool=callgrind --separate-threads=yes \
        --callgrind-out-file="$results/$name.cg" "$@"
}

game=("$bin/kwel-frames")
floor=("$bin/kwel-floor")

step "start-up, wall time (7 runs each)"
for i in 1 2 3 4 5 6 7; do
    run "startup-game-$i" "${game[@]}" startup
    run "startup-floor-$i" "${floor[@]}" startup
    run "startup-floor-silent-$i" "${floor[@]}" startup --silent
done

step "frames uncapped, wall and CPU time (3 runs each)"
for i in 1 2 3; do
    trace=()
    [ "$i" = 1 ] && trace=(--trace "$results/trace-game-play.txt")
    run "frames-game-start-$i" "${game[@]}" frames --scene start --frames 600
    run "frames-floor-start-$i" "${floor[@]}" frames --scene start --frames 600
    run "frames-game-play-$i" "${game[@]}" frames --scene play --frames 3600 "${trace[@]}"
    [ "$i" = 1 ] && trace=(--trace "$results/trace-floor-play.txt")
    run "frames-floor-play-$i" "${floor[@]}" frames --scene play --frames 3600 "${trace[@]}"
done

step "a drag of the window's edge on a slow disk, fsync 15 ms (3 runs)"
for i in 1 2 3; do
    run "drag-game-$i" "${game[@]}" drag --frames 180 --slow-fsync 15
done

step "heap allocations, each put down to its source"
run allocations-game-play "${game[@]}" frames --scene play --frames 3600 --attribute
run allocations-floor-play "${floor[@]}" frames --scene play --frames 3600 --attribute
run allocations-game-start "${game[@]}" frames --scene start --frames 600 --attribute
run allocations-floor-start "${floor[@]}" frames --scene start --frames 600 --attribute

step "capped at 60 fps for 10 s: CPU, frames held, peak memory (3 runs each)"
for i in 1 2 3; do
    for scene in start play; do
        timed "capped-game-$scene-$i" "${game[@]}" capped --scene "$scene" --seconds 10
        timed "capped-floor-$scene-$i" "${floor[@]}" capped --scene "$scene" --seconds 10
    done
done
timed "capped-floor-silent-start-1" "${floor[@]}" capped --scene start --seconds 10 --silent

"$root/bench/measure-still.sh" "$1" "$results"

step "update alone (Google Benchmark)"
"$bin/kwel-update-bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$results/update.json" --benchmark_out_format=json >"$results/update.txt" 2>"$results/update.err"

# In play, callgrind counts 100 frames from just before the game's first
# catch: ordinary frames, the catch with its save and its 70-frame fly-back.
# Play goes the same in every run, so a run without valgrind finds where.
run catch-finder "${game[@]}" frames --scene play --exact-warmup --warmup 0 --frames 900
first_catch=$(sed -n 's/^first_catch_frame=//p' "$results/catch-finder.txt")
if [ -z "$first_catch" ] || [ "$first_catch" -lt 10 ]; then
    echo "measure: no catch in the first 900 frames of play" >&2
    exit 1
fi

# Only the main thread counts: the audio mixer works by the clock, and
# under valgrind the program runs some fifty times slower than the clock,
# so the mixer would count fifty times over. llvmpipe rasterises on the
# main thread.
export LP_NUM_THREADS=0
# Start-up one program at a time, alone on the X server: SFML 2.5 asks the
# server again and again until it has shown the new window, so a server busy
# with other programs adds instructions (a start-up 2.63 times the floor's
# was seen so).
step "instructions to the first frame (callgrind, one at a time)"
callgrind callgrind-startup-game "${game[@]}" startup
callgrind callgrind-startup-floor "${floor[@]}" startup
callgrind callgrind-startup-floor-silent "${floor[@]}" startup --silent

# Instruction counts per frame do not depend on time, so these runs share
# the cores. Frames are counted steady: nothing is instrumented before the
# measured ones.
step "instructions per frame (callgrind, $(nproc) at a time)"
steady=(--instr-atstart=no --collect-atstart=no)
in_parallel callgrind callgrind-frames-game-play "${steady[@]}" "${game[@]}" frames --scene play \
    --exact-warmup --warmup $((first_catch - 10)) --frames 100
in_parallel callgrind callgrind-frames-game-start "${steady[@]}" "${game[@]}" frames --scene start --warmup 30 --frames 10
in_parallel callgrind callgrind-frames-floor-start "${steady[@]}" "${floor[@]}" frames --scene start --warmup 30 --frames 10
in_parallel callgrind callgrind-frames-floor-play "${steady[@]}" "${floor[@]}" frames --scene play --warmup 30 --frames 10
# Fullscreen on the X server's whole screen, 1920 x 1080.
in_parallel callgrind callgrind-frames-game-fullscreen "${steady[@]}" "${game[@]}" frames --scene start \
    --fullscreen --warmup 30 --frames 10
in_parallel callgrind callgrind-frames-floor-fullscreen "${steady[@]}" "${floor[@]}" frames --scene start \
    --fullscreen --warmup 30 --frames 10
for job in $(jobs -p); do
    wait "$job"
done
step "done"

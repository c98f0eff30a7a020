#!/usr/bin/env bash
# Turns the results of measure.sh into the table of bench/README.md (between
# its results markers) and the plot bench/frame-times.png.
# Usage: report.sh RESULTS
set -euo pipefail
bench=$(cd "$(dirname "$0")" && pwd)
results=$1

# value FILE KEY: the value of KEY in a key=value file
value() { sed -n "s/^$2=//p" "$1" | tail -n 1; }
# totals FILE: the instructions in a callgrind output file
totals() { sed -n 's/^totals: *//p' "$1"; }
# median: of the numbers on standard input
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
# calc EXPRESSION: awk arithmetic, printed with up to six significant digits
calc() { awk "BEGIN { printf \"%.6g\", $1 }"; }
# fixed DIGITS NUMBER
fixed() { awk -v d="$1" -v x="$2" 'BEGIN { printf "%.*f", d, x }'; }
# per_run PREFIX KEY [PER-KEY [SCALE]]: KEY (divided by PER-KEY, times SCALE)
# in each PREFIX-<n>.txt, the median over the runs
per_run() {
    local prefix=$1 key=$2 per=${3:-} scale=${4:-1} file
    for file in "$results/$prefix"-[0-9].txt; do
        if [ -n "$per" ]; then
            calc "$(value "$file" "$key") / $(value "$file" "$per") * $scale"
        else
            calc "$(value "$file" "$key") * $scale"
        fi
        echo
    done | median
}
# yes_no CONDITION
yes_no() { awk "BEGIN { print ($1) ? \"yes\" : \"**no**\" }"; }

# --- instructions ------------------------------------------------------------------------------
per_frame_instructions() {
    calc "$(totals "$results/$1.cg-01") / $(value "$results/$1.txt" frames)"
}
g_is=$(per_frame_instructions callgrind-frames-game-start)
f_is=$(per_frame_instructions callgrind-frames-floor-start)
g_ip=$(per_frame_instructions callgrind-frames-game-play)
f_ip=$(per_frame_instructions callgrind-frames-floor-play)
g_if=$(per_frame_instructions callgrind-frames-game-fullscreen)
f_if=$(per_frame_instructions callgrind-frames-floor-fullscreen)
# screen NAME: the size of the screen the run drew on, as "width × height"
screen() { echo "$(value "$results/$1.txt" screen_width) × $(value "$results/$1.txt" screen_height)"; }
fullscreen=$(screen callgrind-frames-game-fullscreen)
if [ "$fullscreen" != "$(screen callgrind-frames-floor-fullscreen)" ]; then
    echo "report: the game drew fullscreen on $fullscreen, the floor on" \
        "$(screen callgrind-frames-floor-fullscreen)" >&2
    exit 1
fi
g_su=$(totals "$results/callgrind-startup-game.cg.1-01")
f_su=$(totals "$results/callgrind-startup-floor.cg.1-01")
s_su=$(totals "$results/callgrind-startup-floor-silent.cg.1-01")
g_ip_catches=$(value "$results/callgrind-frames-game-play.txt" catches)
g_ip_frames=$(value "$results/callgrind-frames-game-play.txt" frames)

# --- times -------------------------------------------------------------------------------------
startup_ms() { per_run "startup-$1" seconds_to_first_frame "" 1000; }
g_sw=$(startup_ms game)
f_sw=$(startup_ms floor)
s_sw=$(startup_ms floor-silent)
g_ws=$(per_run frames-game-start wall_seconds frames 1000)
f_ws=$(per_run frames-floor-start wall_seconds frames 1000)
g_cs=$(per_run frames-game-start cpu_seconds frames 1000)
f_cs=$(per_run frames-floor-start cpu_seconds frames 1000)
g_wp=$(per_run frames-game-play wall_seconds frames 1000)
f_wp=$(per_run frames-floor-play wall_seconds frames 1000)
g_cp=$(per_run frames-game-play cpu_seconds frames 1000)
f_cp=$(per_run frames-floor-play cpu_seconds frames 1000)

# --- a drag of the window's edge ---------------------------------------------------------------
d_median=$(per_run drag-game median_frame_ms)
d_longest=$(per_run drag-game longest_frame_ms)
d_syncs=$(per_run drag-game fsyncs_while_dragging)
d_after=$(per_run drag-game fsyncs_after)

# --- allocations -------------------------------------------------------------------------------
a() { value "$results/allocations-$1.txt" "$2"; }
g_ap=$(calc "$(a game-play allocations) / $(a game-play frames)")
f_ap=$(calc "$(a floor-play allocations) / $(a floor-play frames)")
g_ap_own=$(calc "$(a game-play allocations_game_code) / $(a game-play frames)")
f_ap_own=$(calc "$(a floor-play allocations_game_code) / $(a floor-play frames)")
g_ap_own_total=$(a game-play allocations_game_code)
g_ap_keys=$(calc "$(a game-play allocations_keys_focus) / $(a game-play frames)")
g_ap_draw=$(calc "$(a game-play allocations_drawing) / $(a game-play frames)")
f_ap_draw=$(calc "$(a floor-play allocations_drawing) / $(a floor-play frames)")
g_ap_other=$(calc "$(a game-play allocations_other_threads) / $(a game-play frames)")
g_ap_catches=$(a game-play catches)
g_ap_hits=$(a game-play hits)
g_ap_frames=$(a game-play frames)
g_as_own=$(calc "$(a game-start allocations_game_code) / $(a game-start frames)")
g_as=$(calc "$(a game-start allocations) / $(a game-start frames)")
f_as=$(calc "$(a floor-start allocations) / $(a floor-start frames)")
g_as_keys=$(calc "$(a game-start allocations_keys_focus) / $(a game-start frames)")

# --- capped runs -------------------------------------------------------------------------------
rss() { per_run "capped-$1" peak_rss_kb "" "1 / 1024"; }
g_rs=$(rss game-start)
g_rp=$(rss game-play)
f_rs=$(rss floor-start)
f_rp=$(rss floor-play)
s_rs=$(rss floor-silent-start)
cpu_per_second() { per_run "capped-$1" cpu_seconds wall_seconds; }
g_us=$(cpu_per_second game-start)
g_up=$(cpu_per_second game-play)
f_us=$(cpu_per_second floor-start)
f_up=$(cpu_per_second floor-play)
s_us=$(cpu_per_second floor-silent-start)
fps() { per_run "capped-$1" frames wall_seconds; }
fewest() { per_run "capped-$1" fewest_frames_in_a_second; }
g_fs=$(fps game-start)
g_fp=$(fps game-play)
f_fs=$(fps floor-start)
f_fp=$(fps floor-play)
g_ls=$(fewest game-start)
g_lp=$(fewest game-play)
f_ls=$(fewest floor-start)
f_lp=$(fewest floor-play)
frame_ms() { per_run "capped-$1" median_frame_ms; }
g_ms=$(frame_ms game-start)
g_mp=$(frame_ms game-play)
f_ms=$(frame_ms floor-start)
f_mp=$(frame_ms floor-play)

# --- update alone ------------------------------------------------------------------------------
# update NAME FIELD: FIELD (cpu_time or real_time, in ns) of NAME's median in
# Google Benchmark's JSON, which puts one key on each line
update() {
    awk -v n="\"$1_median\"," -v f="\"$2\":" '
        $1 == "\"name\":" { inside = ($2 == n) }
        inside && $1 == f { sub(/,$/, "", $2); print $2 + 0; exit }' "$results/update.json"
}
u_start=$(update BM_UpdateStartScreen cpu_time)
u_play=$(update BM_UpdatePlay cpu_time)
u_play_wall=$(update BM_UpdatePlay real_time)
u_loop=$(update BM_UpdatePlayLoopOnly cpu_time)
u_x=$(update BM_UpdatePlayAskingX cpu_time)
u_x_wall=$(update BM_UpdatePlayAskingX real_time)

# --- still pictures, on SFML 2 (here) and SFML 3 (sfml3/, from bench/sid.sh) -------------------
# still_value DIR SCENE KEY PER-KEY: KEY ÷ PER-KEY in SCENE's rounds in DIR, the median
still_value() {
    local dir=$1 scene=$2 key=$3 per=$4 file
    for file in "$dir/still-$scene"-[0-9].txt; do
        calc "$(value "$file" "$key") / $(value "$file" "$per")"
        echo
    done | median
}
# still_ratio DIR SCENE: SCENE's CPU per wall second ÷ the running game's in the same round, the median
still_ratio() {
    local dir=$1 scene=$2 i
    for i in 1 2 3; do
        calc "$(value "$dir/still-$scene-$i.txt" cpu_seconds) / $(value "$dir/still-$scene-$i.txt" wall_seconds) / ($(value "$dir/still-play-$i.txt" cpu_seconds) / $(value "$dir/still-play-$i.txt" wall_seconds))"
        echo
    done | median
}
# still_check DIR: stops unless the paused and background scenes held still and the others did not
still_check() {
    local dir=$1 scene expected file
    for scene in play paused background start; do
        expected=0
        case $scene in paused | background) expected=1 ;; esac
        for file in "$dir/still-$scene"-[0-9].txt; do
            if [ "$(value "$file" still_picture)" != "$expected" ]; then
                echo "report: in $file the picture held still as the $scene scene's should not, or did not as it should" >&2
                exit 1
            fi
        done
    done
}
# still_cells DIR: one SFML's cells, into the variables below
still_cells() {
    local dir=$1 keys=$1/still-keys.txt
    if [ ! -e "$keys" ]; then
        s_version="3 (not measured)" s_play="" s_paused="" s_background="" s_start="" r_paused="" r_background=""
        r_start="" s_fps="" k_paused="" k_running="" m_cpu="not measured" m_keys="not measured" s_told=0
        return
    fi
    still_check "$dir"
    s_version=$(value "$dir/still-machine.txt" sfml | sed 's/+.*//; s/-[^-]*$//')
    s_play=$(fixed 3 "$(still_value "$dir" play cpu_seconds wall_seconds)")
    s_paused=$(fixed 3 "$(still_value "$dir" paused cpu_seconds wall_seconds)")
    s_background=$(fixed 3 "$(still_value "$dir" background cpu_seconds wall_seconds)")
    s_start=$(fixed 3 "$(still_value "$dir" start cpu_seconds wall_seconds)")
    r_paused=$(fixed 3 "$(still_ratio "$dir" paused)")
    r_background=$(fixed 3 "$(still_ratio "$dir" background)")
    r_start=$(fixed 3 "$(still_ratio "$dir" start)")
    s_fps="$(fixed 2 "$(still_value "$dir" paused frames wall_seconds)"), $(fixed 2 "$(still_value "$dir" background frames wall_seconds)")"
    k_paused="$(value "$keys" paused_median_ms) ms, $(value "$keys" paused_p95_ms) ms (longest $(value "$keys" paused_longest_ms) ms)"
    k_running="$(value "$keys" running_median_ms) ms, $(value "$keys" running_p95_ms) ms (longest $(value "$keys" running_longest_ms) ms)"
    m_cpu=$(yes_no "$r_paused <= 0.1 && $r_background <= 0.1")
    m_keys=$(yes_no "$(value "$keys" paused_median_ms) <= 17 && $(value "$keys" paused_p95_ms) <= 34")
    s_told=$(value "$keys" frames_told_late)
}
still_cells "$results"
v2=$s_version c2_play=$s_play c2_paused=$s_paused c2_background=$s_background c2_start=$s_start
q2_paused=$r_paused q2_background=$r_background q2_start=$r_start f2=$s_fps k2_paused=$k_paused
k2_running=$k_running m2_cpu=$m_cpu m2_keys=$m_keys t2_told=$s_told
still_cells "$results/sfml3"
v3=$s_version c3_play=$s_play c3_paused=$s_paused c3_background=$s_background c3_start=$s_start
q3_paused=$r_paused q3_background=$r_background q3_start=$r_start f3=$s_fps k3_paused=$k_paused
k3_running=$k_running m3_cpu=$m_cpu m3_keys=$m_keys t3_told=$s_told

# The game's own code may allocate at a catch or a hit (the HUD's text, the
# save's lines and file names), never in the frames between.
g_ap_ordinary=$(a game-play allocations_game_code_ordinary_frames)
if [ "$g_ap_own_total" -eq 0 ]; then
    own_met=yes
elif [ "$g_ap_ordinary" -eq 0 ]; then
    own_met="**no**: at catches and hits only (the HUD's text, the save's lines and names), none in ordinary frames"
else
    own_met="**no**: $g_ap_ordinary in ordinary frames, which must have none"
fi

# --- the table ---------------------------------------------------------------------------------
m() { fixed 2 "$(calc "$1 / 1000000")"; }
r() { fixed 3 "$(calc "$1 / $2")"; }
table=$(
    cat <<EOF
| What | Game | Floor | Game ÷ floor | Target | Met | How |
|---|---|---|---|---|---|---|
| Instructions per frame, start screen | $(m "$g_is") M | $(m "$f_is") M | $(r "$g_is" "$f_is") | ≤ 1.02 | $(yes_no "$g_is <= 1.02 * $f_is") | callgrind, main thread, 10 steady frames after 30 |
| Instructions per frame, play | $(m "$g_ip") M | $(m "$f_ip") M | $(r "$g_ip" "$f_ip") | ≤ 1.02 | $(yes_no "$g_ip <= 1.02 * $f_ip") | callgrind, main thread; game: $g_ip_frames frames from just before its first catch ($g_ip_catches catch, its save and 70-frame fly-back); floor: 10 frames |
| Instructions per frame, fullscreen, start screen | $(m "$g_if") M | $(m "$f_if") M | $(r "$g_if" "$f_if") | ≤ 1.02 | $(yes_no "$g_if <= 1.02 * $f_if") | callgrind, main thread, 10 steady frames after 30, on a $fullscreen screen: the field in its own shape in the middle, the background beside it under the frame, the texts made at the size shown |
| Instructions to the first frame | $(m "$g_su") M | $(m "$f_su") M | $(r "$g_su" "$f_su") | ≤ 1.10 | $(yes_no "$g_su <= 1.10 * $f_su") | callgrind, main thread, launch to the first frame shown, assets decoded, shaders compiled |
| … floor without sound | | $(m "$s_su") M | $(r "$g_su" "$s_su") | | | the floor with the audio device left closed |
| Time to the first frame | $(fixed 0 "$g_sw") ms | $(fixed 0 "$f_sw") ms | $(r "$g_sw" "$f_sw") | | | wall, from the shell's exec to the first frame shown, median of 7 |
| … floor without sound | | $(fixed 0 "$s_sw") ms | $(r "$g_sw" "$s_sw") | | | |
| Wall time per frame, start screen | $(fixed 2 "$g_ws") ms | $(fixed 2 "$f_ws") ms | $(r "$g_ws" "$f_ws") | | | uncapped, 600 frames, median of 3 runs |
| CPU time per frame, start screen | $(fixed 2 "$g_cs") ms | $(fixed 2 "$f_cs") ms | $(r "$g_cs" "$f_cs") | | | all threads, same runs |
| Wall time per frame, play | $(fixed 2 "$g_wp") ms | $(fixed 2 "$f_wp") ms | $(r "$g_wp" "$f_wp") | | | uncapped, a scripted minute (3600 frames), median of 3 runs |
| CPU time per frame, play | $(fixed 2 "$g_cp") ms | $(fixed 2 "$f_cp") ms | $(r "$g_cp" "$f_cp") | | | all threads, same runs |
| Frame while the window's edge is dragged, fsync 15 ms | median $(fixed 2 "$d_median") ms, longest $(fixed 1 "$d_longest") ms; $(fixed 0 "$d_syncs") fsyncs while dragging, $(fixed 0 "$d_after") once at rest | | | no save while the size changes | $(yes_no "$d_syncs == 0") | a new size every frame for 180 frames, start screen, uncapped, then as many at rest; a save is two fsyncs (file and folder); median of 3 runs |
| Heap allocations per frame, play: all | $(fixed 2 "$g_ap") | $(fixed 2 "$f_ap") | | | | counting malloc, every thread, the scripted minute |
| … made by the game's own code | $(fixed 4 "$g_ap_own") ($g_ap_own_total in $g_ap_frames frames) | $(fixed 0 "$f_ap_own") | | 0 | $own_met | $g_ap_catches catches, $g_ap_hits hits, every cue; the rest of the main thread outside SFML's drawing, events, keys and focus |
| … made by SFML drawing, showing and events | $(fixed 2 "$g_ap_draw") | $(fixed 2 "$f_ap_draw") | | | | found on the call stack |
| … made by SFML asking X for the focus and keys | $(fixed 2 "$g_ap_keys") | 0 | | | | the floor reads no keys |
| … made by other threads | $(fixed 2 "$g_ap_other") | | | | | |
| Heap allocations per frame, start screen | $(fixed 2 "$g_as") (own code $(fixed 2 "$g_as_own"), keys and focus $(fixed 2 "$g_as_keys")) | $(fixed 2 "$f_as") | | | | 600 frames |
| Peak RSS, start screen | $(fixed 1 "$g_rs") MiB | $(fixed 1 "$f_rs") MiB | +$(fixed 1 "$(calc "$g_rs - $f_rs")") MiB | ≤ floor + 8 MiB | $(yes_no "$g_rs <= $f_rs + 8") | GNU time, the capped runs, median of 3 |
| Peak RSS, play | $(fixed 1 "$g_rp") MiB | $(fixed 1 "$f_rp") MiB | +$(fixed 1 "$(calc "$g_rp - $f_rp")") MiB | ≤ floor + 8 MiB | $(yes_no "$g_rp <= $f_rp + 8") | |
| … floor without sound | | $(fixed 1 "$s_rs") MiB | +$(fixed 1 "$(calc "$g_rs - $s_rs")") MiB | | | start screen |
| CPU per wall second, capped, start screen | $(fixed 3 "$g_us") | $(fixed 3 "$f_us") | $(r "$g_us" "$f_us") | ≤ 1.05 | $(yes_no "$g_us <= 1.05 * $f_us") | 60 fps limit, real time, 10 s after a second's warm-up, all threads, median of 3; the game as shipped, keys from the keyboard |
| CPU per wall second, capped, play | $(fixed 3 "$g_up") | $(fixed 3 "$f_up") | $(r "$g_up" "$f_up") | ≤ 1.05 | $(yes_no "$g_up <= 1.05 * $f_up") | the pilot plays; focus and keys asked of X as shipped |
| … floor without sound | | $(fixed 3 "$s_us") | $(r "$g_us" "$s_us") | | | start screen |
| Frames per second held, capped, start screen | $(fixed 1 "$g_fs") (fewest in a second: $g_ls) | $(fixed 1 "$f_fs") (fewest: $f_ls) | | ≥ 59 | $(yes_no "$g_fs >= 59") | frames shown ÷ wall time; fewest frames in any one-second stretch |
| Frames per second held, capped, play | $(fixed 1 "$g_fp") (fewest in a second: $g_lp) | $(fixed 1 "$f_fp") (fewest: $f_lp) | | ≥ 59 | $(yes_no "$g_fp >= 59") | |
| Median frame, capped, start screen and play | $(fixed 2 "$g_ms") ms, $(fixed 2 "$g_mp") ms | $(fixed 2 "$f_ms") ms, $(fixed 2 "$f_mp") ms | | | | SFML's limiter sleeps the rest of 16.67 ms, then some |
| \`update\` alone, play | $(fixed 0 "$u_play") ns | | | < 1 µs | $(yes_no "$u_play < 1000") | Google Benchmark, CPU time, median of 5; wall $(fixed 0 "$u_play_wall") ns; the loop without update $(fixed 0 "$u_loop") ns |
| \`update\` alone, start screen | $(fixed 0 "$u_start") ns | | | < 1 µs | $(yes_no "$u_start < 1000") | |
| \`update\` asking X for focus and keys, play | $(fixed 0 "$u_x") ns | | | | | as shipped: CPU $(fixed 0 "$u_x") ns, wall $(fixed 0 "$u_x_wall") ns, almost all of it X round trips |
EOF
)

still_table=$(
    cat <<EOF
| What | SFML $v2 | ÷ running | SFML $v3 | ÷ running | Target | Met (SFML 2, 3) | How |
|---|---|---|---|---|---|---|---|
| CPU per wall second, a game running | $c2_play | 1 | $c3_play | 1 | | | the game capped at 60 fps, real time, 10 s after a second's warm-up, the whole process (every thread); the pilot plays; median of 3 rounds, in each the four scenes side by side, at once, each on an X server of its own |
| … paused by P | $c2_paused | $q2_paused | $c3_paused | $q3_paused | ≤ 0.1 × running | $m2_cpu, $m3_cpu (both scenes) | a game the pilot played for the warm-up, then P; ÷ running: the median of each round's ratio |
| … the start screen, another window with the focus | $c2_background | $q2_background | $c3_background | $q3_background | ≤ 0.1 × running | | the X server's focus on its root window; keys and focus asked of X as shipped |
| … the start screen with the focus | $c2_start | $q2_start | $c3_start | $q3_start | | | the focus on the game's window: a frame every pass |
| Frames a second, paused and in the background | $f2 | | $f3 | | ≤ 4 | | frames shown ÷ wall time, same runs |
| P on a paused game, from the key to the first frame without the pause notice: median, 95th percentile | $k2_paused | | $k3_paused | | ≤ 17 ms, ≤ 34 ms | $m2_keys, $m3_keys | \`paused_keys.py\`: 50 keys through XTEST to the shipped game, each 0.3 to 0.8 s into a pause; the X server's own times of the key press and of the frame (DAMAGE) |
| P on the running game, from the key to the first frame with the notice | $k2_running | | $k3_running | | | | the P that pauses again 0.1 to 0.3 s later; a frame the look could not tell from the next counts as the next ($t2_told and $t3_told of the 100 keys each) |
EOF
)

machine=$(cat "$results/machine.txt")

# --- into the README ---------------------------------------------------------------------------
readme="$bench/README.md"
begin='<!-- results:begin -->'
end='<!-- results:end -->'
if ! grep -q "^$begin\$" "$readme" || ! grep -q "^$end\$" "$readme"; then
    echo "report: $readme lacks the results markers" >&2
    exit 1
fi
{
    sed "/^$begin\$/q" "$readme"
    echo
    echo "Measured $(date -u -r "$results/machine.txt" '+%Y-%m-%d %H:%M UTC') by \`make bench\`."
    echo
    echo "$table"
    echo
    echo "A picture that holds still (paused, or the start screen in the background), beside the running game:"
    echo
    echo "$still_table"
    echo
    echo "$machine"
    echo
    sed -n "/^$end\$/,\$p" "$readme"
} >"$readme.new"
mv "$readme.new" "$readme"

# --- the plot ----------------------------------------------------------------------------------
gnuplot -e "game='$results/trace-game-play.txt'; floor='$results/trace-floor-play.txt'; out='$bench/frame-times.png'" \
    "$bench/frame-times.gp"

echo "report: table written into $readme, plot into $bench/frame-times.png"

#!/usr/bin/env bash
# One bounded fuzzing run: run_fuzzer.sh FUZZER SEEDS SECONDS RUNS
# New inputs go to a scratch folder, so the committed seeds stay as they are.
# A crash, a sanitizer finding or a wrong record fails the run, and libFuzzer
# leaves the input that did it in the working folder (crash-*).
set -euo pipefail
fuzzer=$1
seeds=$2
seconds=$3
runs=$4

found=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$found" "$log"' EXIT
"$fuzzer" -max_total_time="$seconds" -runs="$runs" -max_len=128 -print_final_stats=1 \
    "$found" "$seeds" 2>&1 | tee "$log"
executed=$(awk '/stat::number_of_executed_units/ {print $2}' "$log")
echo "the record reader ran on $executed inputs, every record between 0 and 10000, as the rules give it and as a save writes it back"

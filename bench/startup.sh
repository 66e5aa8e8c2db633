#!/usr/bin/env bash
# Start-up to the first window mapped: vrk against a minimal Qt Widgets
# window, on a virtual X display, in interleaved rounds; prints each median
# and their ratio.
#
#     bash bench/startup.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
build=${1:-build/release}
rounds=${2:-11}
timer=$build/bench/vrk-startup-timer
minimal=$build/bench/vrk-minimal-window
program=$build/src/vrk
for f in "$timer" "$minimal" "$program"; do
    [[ -x $f ]] || { echo "missing $f (build vrk, vrk-startup-timer, vrk-minimal-window)" >&2; exit 2; }
done

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

median() { sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

# Each vrk start has a home of its own: no settings, no recovery files.
run_vrk() {
    local home=$work/home$1
    mkdir -p "$home"
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share "$timer" "$program"
}

# One round of each first, not timed: the files come into the page cache.
"$timer" "$minimal" >/dev/null
run_vrk warm >/dev/null
: >"$work/vrk" && : >"$work/minimal"
for i in $(seq "$rounds"); do
    run_vrk "$i" >>"$work/vrk"
    "$timer" "$minimal" >>"$work/minimal"
done
v=$(median <"$work/vrk")
m=$(median <"$work/minimal")
echo "rounds: $rounds"
echo "vrk: $(tr '\n' ' ' <"$work/vrk")"
echo "minimal: $(tr '\n' ' ' <"$work/minimal")"
echo "median ms: vrk $v, minimal $m, ratio $(awk -v a="$v" -v b="$m" 'BEGIN {printf "%.2f", a / b}')"

#!/usr/bin/env bash
# Start-up to the first window mapped: vrk against a minimal Qt Widgets
# window (and the same window with a menu bar of Thai words, the floor of a
# program that shows text), on a virtual X display, in interleaved rounds;
# prints each median (time, processor time and peak resident memory up to
# the map) and the ratios of vrk's to them.
#
#     bash bench/startup.sh [BUILD_DIR] [ROUNDS]
#
# Both programs run alike: the same display, the same private session bus
# (a desktop always has one; without it libdbus would start a dbus-launch of
# its own), the same environment and an empty home of their own each start
# (no settings, no recovery files).
set -euo pipefail
build=${1:-build/release}
rounds=${2:-11}
timer=$build/bench/vrk-startup-timer
minimal=$build/bench/vrk-minimal-window
program=$build/src/vrk
for f in "$timer" "$minimal" "$program"; do
    [[ -x $f ]] || { echo "missing $f (build vrk, vrk-startup-timer, vrk-minimal-window)" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb=
bus=
cleanup() {
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
    [[ -n $bus ]] && kill "$bus" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

display=:$((90 + RANDOM % 100))
# -noreset: the server would otherwise reset when its last client leaves
# (the readiness check below), and refuse the next start while it does.
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
mkdir -m 700 "$work/runtime"
# One private session bus for every start of both programs.
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus-address" 4>"$work/bus-pid"
bus=$(cat "$work/bus-pid")
clean_env=(env -i PATH="$PATH" LANG="${LANG:-C.UTF-8}" DISPLAY="$display" QT_QPA_PLATFORM=xcb
    XDG_RUNTIME_DIR="$work/runtime" DBUS_SESSION_BUS_ADDRESS="$(head -1 "$work/bus-address")")
# A loaded machine can take seconds to bring the display up.
for _ in $(seq 300); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start on $display" >&2; exit 2; }

median() { sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

# One start: an empty home of its own, the same environment for both.
run() {
    local home=$work/home-$1-$2
    shift 2
    mkdir -p "$home"
    "${clean_env[@]}" HOME="$home" "$timer" "$@"
}

# One round of each first, not timed: the files come into the page cache.
run minimal warm "$minimal" >/dev/null
run text warm "$minimal" --text >/dev/null
run vrk warm "$program" >/dev/null
: >"$work/vrk" && : >"$work/minimal" && : >"$work/text"
for i in $(seq "$rounds"); do
    run vrk "$i" "$program" >>"$work/vrk"
    run minimal "$i" "$minimal" >>"$work/minimal"
    run text "$i" "$minimal" --text >>"$work/text"
done
column() { cut -d' ' -f"$1" <"$work/$2" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
vt=$(column 1 vrk) mt=$(column 1 minimal) tt=$(column 1 text)
vm=$(column 2 vrk) mm=$(column 2 minimal) tm=$(column 2 text)
vc=$(column 3 vrk) mc=$(column 3 minimal) tc=$(column 3 text)
echo "rounds: $rounds"
for name in vrk minimal text; do
    echo "$name ms: $(cut -d' ' -f1 <"$work/$name" | tr '\n' ' ')"
done
echo "median ms: vrk $vt, minimal $mt, ratio $(ratio "$vt" "$mt"); minimal with text $tt, ratio $(ratio "$vt" "$tt")"
echo "median CPU ms: vrk $vc, minimal $mc, ratio $(ratio "$vc" "$mc"); minimal with text $tc, ratio $(ratio "$vc" "$tc")"
echo "median peak KiB: vrk $vm, minimal $mm, ratio $(ratio "$vm" "$mm"); minimal with text $tm, ratio $(ratio "$vm" "$tm")"

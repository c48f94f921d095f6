#!/usr/bin/env bash
# The viewer's start-up as a user starts it: no launcher, a private X server
# with openbox (tests/x11/run-x11.sh), a fresh HOME for every start.
# hmx_bench_startup times, from the program's start,
#   main window:      to the 1366x768 main window on screen, the agreement
#                     given ("1") in the store
#   agreement dialog: to the agreement dialog, for a new user; then, from the
#                     Return key that agrees (pressed once the dialog has the
#                     focus), to the main window
# and the time to the splash in the same starts; the table gives the median
# and the range of N starts.  A second table splits the start to the main
# window by the program's own log: libraries and the application object
# (with the GL context the web engine asks for) to its first line, the
# splash, the panels with their descriptions, the libvlc instance and the
# map view, the main window's form and its style sheets, and the show.
# Given a second build, both are timed in the same run, their starts taken
# in turn, so that a busy machine weighs on both alike.  Both stores name
# 127.0.0.1 as the connectivity-check hosts, so that no start waits for the
# network.
#
# usage: bench/startup_bench.sh BUILD_DIR [BEFORE] [-n N]   (N: 10)
#   BEFORE: another build folder, or a git revision of this tree, which is
#   then built (the viewer only) under /tmp/hmx_startup_bench/REV and kept
#   there for the next run.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
program_in() { printf '%s/bin/NEVKO DASHCAM VIEWER' "$1"; }

if [ "${1:-}" = "--inner" ]; then
  shift
  n=$1 probe=$2
  shift 2
  labels=() programs=()
  while [ $# -gt 0 ]; do labels+=("$1"); programs+=("$2"); shift 2; done
  results=$(mktemp -d "${TMPDIR:-/tmp}/startup-results.XXXXXX")
  for i in $(seq 1 "$n"); do
    for k in "${!programs[@]}"; do
      for scenario in window agreement; do
        home=$(mktemp -d "${TMPDIR:-/tmp}/startup-home.XXXXXX")
        mkdir -p "$home/home" "$home/config/dorvu" "$home/data" "$home/cache" "$home/tmp"
        {
          printf '[General]\ncheckHost1=127.0.0.1\ncheckHost2=127.0.0.1\n'
          [ "$scenario" = window ] && printf 'agreement=1\n'
        } >"$home/config/dorvu/trelvis.conf"
        if [ "$scenario" = window ]; then
          args=(20000 1366x768 --)
        else
          args=(20000 "name=Privacy Agreement" --return 1366x768 --)
        fi
        line=$(HOME="$home/home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
               XDG_CACHE_HOME="$home/cache" TMPDIR="$home/tmp" \
               "$probe" "${args[@]}" "${programs[$k]}" 2>/dev/null || true)
        # The program's own log, to place its steps in the start.
        log=$(find "$home/data" -name playerStatus.txt -print -quit)
        [ -n "$log" ] && cp "$log" "$results/${labels[$k]}.$scenario.$i.log"
        rm -rf "$home"
        echo "$line" >>"$results/${labels[$k]}.$scenario"
      done
    done
  done
  python3 - "$results" "$n" "${labels[@]}" <<'EOF'
import os, statistics, sys, time
folder, n, labels = sys.argv[1], int(sys.argv[2]), sys.argv[3:]

def rows_of(label, scenario):
    return [l.split() for l in open("%s/%s.%s" % (folder, label, scenario)) if l.strip()]
def column(rows, i):
    return [float(r[i]) for r in rows if len(r) > i and r[0] != "timeout"]
def cell(values, width=22):
    if not values:
        return "%*s" % (width, "-")
    return "%*s" % (width, "%.0f (%.0f-%.0f)" % (statistics.median(values), min(values), max(values)))

print("median ms of %d starts (range)" % n)
print("%-27s %22s %22s %22s" % ("", "to the window", "agree to window", "to the splash"))
for scenario, name in (("window", "main window"), ("agreement", "agreement dialog")):
    for label in labels:
        rows = rows_of(label, scenario)
        timeouts = sum(1 for r in rows if r[0] == "timeout")
        print("%-18s %-8s %s %s %s%s" % (name, label, cell(column(rows, 0)),
              cell(column(rows, 2)) if scenario == "agreement" else "%22s" % "",
              cell(column(rows, 1)), "  (%d timed out)" % timeouts if timeouts else ""))

# Where a start to the main window goes, by the program's log: the ms from
# one step to the next, median over the starts.
steps = ((None), ("Complete! "), ("UI Making Complete!"), ("create mainWindow success"))
def day_ms(text):
    h, m, s = text.split(":")
    return ((int(h) * 60 + int(m)) * 60 + float(s)) * 1e3
def marks(log, start_epoch_ms):
    t = time.localtime(start_epoch_ms / 1e3)
    start = ((t.tm_hour * 60 + t.tm_min) * 60 + t.tm_sec) * 1e3 + start_epoch_ms % 1e3
    found = [None] * len(steps)
    for line in open(log, errors="replace"):
        at = (day_ms(line[:12]) - start) % 86400e3
        text = line[12:].rstrip("\n").split("] ", 1)[-1]
        for k, key in enumerate(steps):
            if found[k] is None and (key is None or text == key):
                found[k] = at
    return found
print()
print("a start to the main window, step by step (median ms of each step)")
header = ("to first log line", "to splash up", "to panels made", "to window built", "to window mapped")
print("%-9s" % "" + "".join("%20s" % h for h in header))
for label in labels:
    phases = [[] for _ in header]
    for i, row in enumerate(rows_of(label, "window"), 1):
        log = "%s/%s.window.%d.log" % (folder, label, i)
        if row[0] == "timeout" or len(row) < 4 or not os.path.exists(log):
            continue
        points = marks(log, float(row[3])) + [float(row[0])]
        if None in points:
            continue
        for k, (a, b) in enumerate(zip([0.0] + points, points)):
            phases[k].append(b - a)
    print("%-9s" % label + "".join(cell(p, 20) for p in phases))
EOF
  rm -rf "$results"
  exit 0
fi

build=$(cd "${1:?usage: startup_bench.sh BUILD_DIR [BEFORE] [-n N]}" && pwd)
shift
before=""
n=10
while [ $# -gt 0 ]; do
  case $1 in
    -n) n=$2; shift 2 ;;
    *) before=$1; shift ;;
  esac
done

probe=$build/bin/hmx_bench_startup
[ -x "$probe" ] || { echo "no $probe: build the bench targets first" >&2; exit 1; }
[ -x "$(program_in "$build")" ] || { echo "no viewer in $build" >&2; exit 1; }

runs=()
if [ -n "$before" ]; then
  if [ -d "$before" ]; then
    before_build=$(cd "$before" && pwd)
  else
    rev=$(git -C "$here/.." rev-parse --short "$before")
    work=/tmp/hmx_startup_bench/$rev
    before_build=$work/build
    if [ ! -x "$(program_in "$before_build")" ]; then
      echo "building the viewer at $rev in $work" >&2
      rm -rf "$work"
      mkdir -p "$work/src"
      git -C "$here/.." archive "$rev" | tar -x -C "$work/src"
      cmake -S "$work/src" -B "$before_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$work/cmake.log"
      ninja -C "$before_build" -j6 viewer >"$work/build.log"
    fi
  fi
  [ -x "$(program_in "$before_build")" ] || { echo "no viewer in $before_build" >&2; exit 1; }
  runs+=(before "$(program_in "$before_build")")
fi
runs+=(this "$(program_in "$build")")

echo "viewer start-up, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
for ((k = 0; k < ${#runs[@]}; k += 2)); do echo "  ${runs[k]}: ${runs[k+1]}"; done
exec "$here/../tests/x11/run-x11.sh" "$here/startup_bench.sh" --inner "$n" "$probe" "${runs[@]}"

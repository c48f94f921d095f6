#!/usr/bin/env bash
# Installs a build into a scratch prefix (with a space in it, as the program's
# own name has) and checks what a user gets: the programs beside ../Resources,
# libraries found from the installed place alone, a valid desktop entry, and
# the viewer opening from that entry through the launcher.
# Runs on the private X server of tests/x11/run-x11.sh.
# Usage: check-install.sh BUILD_DIR [CMAKE]
set -u

build=$1
cmake=${2:-cmake}
# Outside the build tree, so that a path into it is a fault.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/install.XXXXXX")
prefix="$scratch/opt/NEVKO trelvis"
launcher_pid=
failures=0

cleanup() {
  [ -n "$launcher_pid" ] && kill "$launcher_pid" 2>/dev/null
  [ -n "${viewer_pid:-}" ] && kill "$viewer_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

mkdir -p "$scratch"
if ! "$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
  cat "$scratch/install.log" >&2
  echo "FAIL: cmake --install" >&2
  exit 1
fi

# The layout: the program folder and its ../Resources.
bin="$prefix/bin"
viewer="$bin/NEVKO DASHCAM VIEWER"
entry="$prefix/share/applications/dorvu-trelvis.desktop"
icon="$prefix/share/icons/hicolor/scalable/apps/dorvu-trelvis.svg"
for f in "$viewer" "$bin/launcher"; do
  [ -x "$f" ] || fail "not an installed program: $f"
done
for f in json/MainWindow.json image/splash.webp image/top_logo.svg map/map.page map/leaflet.js \
         translation/trans_en.qm translation/trans_ko.qm translation/trans_he.qm; do
  [ -s "$bin/../Resources/$f" ] || fail "missing from the program folder's ../Resources: $f"
done
for lib in hmxcore dvsysenv hmxutil hmxstream; do
  [ -f "$prefix/lib/lib$lib.so" ] || fail "library not installed: lib$lib.so"
done
[ -s "$entry" ] || fail "no desktop entry: $entry"
[ -s "$icon" ] || fail "no icon: $icon"
# Nothing of the build tree's own (tests, tools) comes along.
extra=$(find "$prefix" -type f ! -path "$prefix/Resources/*" ! -path "$prefix/lib/lib*.so" \
        ! -path "$bin/*" ! -path "$entry" ! -path "$icon")
[ -z "$extra" ] || fail "unexpected installed files: $extra"
[ "$(find "$bin" -type f | wc -l)" -eq 2 ] || fail "the program folder holds more than the two programs"

# Every installed program and library finds our libraries in the installed
# lib/ through a relative RPATH, never in the build tree.
unset LD_LIBRARY_PATH
for f in "$bin"/* "$prefix"/lib/*.so; do
  deps=$(ldd "$f" 2>&1)
  if grep -q "not found" <<<"$deps"; then
    fail "unresolved libraries in $f:"$'\n'"$(grep 'not found' <<<"$deps")"
  fi
  if grep -F "$build/" <<<"$deps" >/dev/null; then
    fail "$f resolves a library from the build tree"
  fi
  runpath=$(readelf -d "$f" | grep -E 'R(UN)?PATH' || true)
  if grep -qF "$build" <<<"$runpath"; then
    fail "$f keeps the build tree in its RPATH: $runpath"
  fi
done
for f in "$viewer" "$prefix/lib/libhmxstream.so"; do
  found=$(ldd "$f" | sed -n 's/^\s*libhmxcore\.so => \(.*\) (0x[0-9a-f]*)$/\1/p')
  [ -n "$found" ] && [ "$(realpath "$found")" = "$prefix/lib/libhmxcore.so" ] ||
    fail "$f does not take libhmxcore from the installed lib/ but from '$found'"
done

# The desktop entry is valid and names the installed launcher and icon.
if ! out=$(desktop-file-validate "$entry" 2>&1) || [ -n "$out" ]; then
  fail "desktop-file-validate: $out"
fi
grep -qxF "Exec=\"$bin/launcher\"" "$entry" || fail "Exec does not start the installed launcher: $(grep ^Exec= "$entry")"
grep -qxF "Icon=$icon" "$entry" || fail "Icon does not name the installed icon"

# Staged for a package (DESTDIR), the entry names the final place; a prefix
# the entry's Exec line cannot quote is refused rather than written wrong.
stage="$scratch/stage"
if DESTDIR="$stage" "$cmake" --install "$build" --prefix /opt/trelvis >"$scratch/stage.log" 2>&1; then
  grep -qxF 'Exec="/opt/trelvis/bin/launcher"' "$stage/opt/trelvis/share/applications/dorvu-trelvis.desktop" ||
    fail "the staged entry does not start /opt/trelvis/bin/launcher"
  [ -x "$stage/opt/trelvis/bin/launcher" ] || fail "DESTDIR: no launcher under $stage/opt/trelvis/bin"
else
  fail "DESTDIR install: $(tail -5 "$scratch/stage.log")"
fi
rm -rf "$stage"
if "$cmake" --install "$build" --prefix "$scratch/odd\$name" >"$scratch/odd.log" 2>&1; then
  fail "a prefix with \$ was installed"
elif ! grep -q "cannot name a path with" "$scratch/odd.log"; then
  fail "a prefix with \$ failed for another reason: $(tail -5 "$scratch/odd.log")"
fi
[ ! -e "$scratch/odd\$name" ] || fail "a refused prefix got files"
rm -rf "$scratch/odd\$name"

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s) in the layout" >&2
  exit 1
fi

# First start past the privacy agreement; loopback hosts make the network
# check fail at once, so no update is asked for.
mkdir -p "$XDG_CONFIG_HOME/dorvu"
printf '[General]\nagreement=1\ncheckHost1=127.0.0.1\ncheckHost2=127.0.0.1\n' >"$XDG_CONFIG_HOME/dorvu/trelvis.conf"

# As a menu does: launch the entry (GLib's launcher reads Exec itself).
# The launcher it starts is found by its program file.
(cd / && gio launch "$entry") >"$scratch/launch.log" 2>&1 || fail "gio launch: $(cat "$scratch/launch.log")"
# A process that ended but was not reaped yet counts as ended.
alive() {
  [ -n "$1" ] && [ -r "/proc/$1/stat" ] && ! grep -q '^[0-9]* (.*) Z' "/proc/$1/stat"
}
find_program() {
  local want=$1 p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/exe" 2>/dev/null)" = "$want" ] && { echo "${p#/proc/}"; return; }
  done
}
window=
viewer_pid=
for _ in $(seq 1 150); do
  sleep 0.2
  [ -n "$launcher_pid" ] || launcher_pid=$(find_program "$bin/launcher")
  [ -n "$viewer_pid" ] || viewer_pid=$(find_program "$viewer")
  [ -n "$viewer_pid" ] || continue
  for id in $(xdotool search --onlyvisible --pid "$viewer_pid" 2>/dev/null); do
    info=$(xwininfo -id "$id")
    if grep -q "Width: 1366" <<<"$info" && grep -q "Height: 768" <<<"$info" && grep -q IsViewable <<<"$info"; then
      window=$id
      break
    fi
  done
  [ -n "$window" ] && break
done
log="$XDG_DATA_HOME/com.dorvu.orvilo3.trelvis/NEVKO DASHCAM VIEWER/playerStatus.txt"
if [ -z "$window" ]; then
  echo "launcher: ${launcher_pid:-not running}; viewer: ${viewer_pid:-not running}" >&2
  cat "$log" >&2 2>/dev/null
  echo "FAIL: the installed viewer's main window did not appear" >&2
  exit 1
fi
[ -n "$launcher_pid" ] || fail "the viewer did not start through the installed launcher"
[ "$(readlink "/proc/$viewer_pid/cwd")" = "$bin" ] || fail "the viewer does not run in its program folder"
grep -qF "clientPath: $bin" "$log" || fail "the launcher did not log its installed folder"

# What a user sees: the main window with its panels drawn from the installed
# resources (a missing image folder leaves it nearly one flat colour).
sleep 2
shots=${HMX_SHOT_DIR:-$build/testtmp/shots}
mkdir -p "$shots"
shot="$shots/installed-viewer.png"
import -window "$window" "$shot"
colours=$(identify -format '%k' "$shot" 2>/dev/null || echo 0)
[ "$colours" -ge 50 ] || fail "the main window shows only $colours colours ($shot)"
# The program's green comes from the installed images (the waiting logo).
green=$(convert "$shot" -fuzz 6% -fill black +opaque '#4cdeb2' -fill white -opaque '#4cdeb2' \
        -format '%[fx:int(mean*w*h)]' info:)
[ "$green" -ge 3500 ] || fail "the main window shows only $green pixels of the images' green ($shot)"
echo "screenshot: $shot ($colours colours, $green green pixels)"

# The desktop groups the window with its entry by the window's class.
class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = ".*", "\(.*\)"$/\1/p')
grep -qxF "StartupWMClass=$class" "$entry" || fail "the window's class \"$class\" is not the entry's StartupWMClass"

# Closed by its title bar's close button (36 by 36 at the right end), the
# viewer ends normally and the launcher with it.
info=$(xwininfo -id "$window")
x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
for _ in $(seq 1 10); do
  xdotool mousemove $((x + 1366 - 18)) $((y + 18)) click 1
  for _ in $(seq 1 10); do
    alive "$launcher_pid" || break 2
    sleep 0.2
  done
done
if alive "$launcher_pid"; then
  fail "the launcher still runs after the viewer's window was closed"
else
  launcher_pid=
fi
alive "$viewer_pid" && fail "the viewer still runs after its window was closed"

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "installed into $prefix: layout, libraries, desktop entry and the viewer's start are as expected"

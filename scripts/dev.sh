#!/usr/bin/env bash
# Set-up, build, run and test on Debian 12.
#   scripts/dev.sh run    install what is missing, build, start the launcher and the viewer
#   scripts/dev.sh test   install what is missing, build, run every test
#   scripts/dev.sh build  build only (normal, sanitizer and thread-sanitizer trees)
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build"
build_asan="$top/build-asan"
build_tsan="$top/build-tsan"
jobs=$(nproc)

# Every Debian package the build, the programs and the tests use.
packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  qtbase5-dev qtwebengine5-dev libqt5svg5-dev qt5-image-formats-plugins
  qttools5-dev qttools5-dev-tools
  libvlc-dev libvlc-bin vlc-plugin-base vlc-plugin-video-output
  ffmpeg zlib1g-dev rapidjson-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool openbox imagemagick poppler-utils libx11-dev libxtst-dev
  libgl1-mesa-dri fonts-noto-cjk fonts-dejavu-core
  python3 python3-pyftpdlib fusefat dosfstools libjs-leaflet pulseaudio openssl
  desktop-file-utils libglib2.0-bin
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "dev.sh: need root or sudo to install packages" >&2
    exit 1
  fi
}

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return
  fi
  echo "dev.sh: installing ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_normal() {
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  ninja -C "$build" -j "$jobs"
}

# The C libraries parse hostile files: their tests run again under ASan+UBSan.
build_sanitized() {
  cmake -S "$top" -B "$build_asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHMX_SANITIZE=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  ninja -C "$build_asan" -j "$jobs"
}

# The core's locks, queues and pools under ThreadSanitizer: only the core
# library and its tests, where the threads and locks of the C libraries live.
build_tsan() {
  cmake -S "$top" -B "$build_tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHMX_TSAN=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  ninja -C "$build_tsan" -j "$jobs"
}

# As a user starts it: the launcher, which starts the viewer beside it.
run_viewer() {
  local viewer="$build/bin/NEVKO DASHCAM VIEWER"
  if [ ! -x "$viewer" ] || [ ! -x "$build/bin/launcher" ]; then
    echo "dev.sh: the libraries are built in $build; the viewer program is not part of the tree yet"
    return
  fi
  if [ -z "${DISPLAY:-}" ]; then
    echo "dev.sh: no DISPLAY; start an X server (for example: Xvfb :1 & DISPLAY=:1)" >&2
    exit 1
  fi
  exec "$build/bin/launcher"
}

# Tests labelled "long" (a long day of use, minutes) stay out of this run:
#   ctest --test-dir build -L long --output-on-failure
run_tests() {
  local status=0
  ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 600 -LE long || status=1
  ctest --test-dir "$build_asan" -j "$jobs" --output-on-failure --timeout 600 -LE long || status=1
  ctest --test-dir "$build_tsan" -j "$jobs" --output-on-failure --timeout 600 -LE long || status=1
  return $status
}

case "${1:-}" in
  run)
    install_missing
    build_normal
    run_viewer
    ;;
  test)
    install_missing
    build_normal
    build_sanitized
    build_tsan
    run_tests
    ;;
  build)
    build_normal
    build_sanitized
    build_tsan
    ;;
  *)
    echo "usage: $0 run|test|build" >&2
    exit 2
    ;;
esac

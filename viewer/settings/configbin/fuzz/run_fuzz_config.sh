#!/bin/sh
# Runs the config.bin fuzz target for a bounded time, seeded with the
# fixtures of every model and with their cut and oversized forms.
# usage: run_fuzz_config.sh FUZZER WORKDIR SECONDS FIXTURES
set -eu
fuzzer=$1
work=$2
seconds=$3
fixtures=$4
rm -rf "$work"
mkdir -p "$work/seeds" "$work/corpus" "$work/artifacts"
for f in "$fixtures"/*.bin; do
    name=$(basename "$f" .bin)
    cp "$f" "$work/seeds/$name.bin"
    head -c 200 "$f" > "$work/seeds/$name-cut.bin"
    { cat "$f"; printf 'trailing bytes'; } > "$work/seeds/$name-long.bin"
done
cd "$work"
exec "$fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" "$work/seeds"

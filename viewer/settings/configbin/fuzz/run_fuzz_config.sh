#!/bin/sh
# Runs the config.bin fuzz target for a bounded time, seeded with the
# fixtures of every model and with their cut and oversized forms.
# usage: run_fuzz_config.sh FUZZER WORKDIR SECONDS FIXTURES LAYOUT
. "$(dirname "$0")/fuzz_config_common.sh"
for f in "$fixtures"/*.bin; do
    name=$(basename "$f" .bin)
    cp "$f" "$work/seeds/$name.bin"
    head -c 200 "$f" > "$work/seeds/$name-cut.bin"
    { cat "$f"; printf 'trailing bytes'; } > "$work/seeds/$name-long.bin"
done
run_fuzzer 4096

# Shared by the settings files' fuzz runners: sourced with FUZZER WORKDIR
# SECONDS FIXTURES LAYOUT as the runner's arguments.
set -eu
fuzzer=$1
work=$2
seconds=$3
fixtures=$4
layout=$5
rm -rf "$work"
mkdir -p "$work/seeds" "$work/corpus" "$work/artifacts"

# run_fuzzer MAX-LEN [LIBFUZZER-OPTIONS...]: the bounded run on the seeds
run_fuzzer() {
    max_len=$1
    shift
    cd "$work"
    exec "$fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len="$max_len" \
        "$@" -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" "$work/seeds"
}

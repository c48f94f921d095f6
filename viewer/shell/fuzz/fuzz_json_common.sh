# Shared by the description readers' fuzz runners: sourced with FUZZER
# WORKDIR SECONDS JSON-FOLDER as the runner's arguments.
set -eu
fuzzer=$1
work=$2
seconds=$3
json=$4
rm -rf "$work"
mkdir -p "$work/seeds" "$work/corpus" "$work/artifacts"

# dictionary WORD...: the JSON tokens and the given words, quoted for libFuzzer
dictionary() {
    for w in '{' '}' '[' ']' ':' ',' 'true' 'false' 'null' '-1' '2147483648' '"\u0000"' "$@"; do
        printf '%s\n' "$w" | sed 's/\\/\\\\/g; s/"/\\"/g; s/.*/"&"/'
    done > "$work/json.dict"
}

# run_fuzzer: the bounded run on the seeds with the dictionary
run_fuzzer() {
    cd "$work"
    exec "$fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
        -dict="$work/json.dict" -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
        "$work/corpus" "$work/seeds"
}

#!/bin/sh
# Runs the configStr.json fuzz target for a bounded time, seeded with the
# shipped description, one model of it alone and a few broken forms, with a
# dictionary of JSON tokens and the description's keys.
# usage: run_fuzz_config_layout.sh FUZZER WORKDIR SECONDS FIXTURES LAYOUT
. "$(dirname "$0")/fuzz_config_common.sh"
cp "$layout" "$work/seeds/configStr.json"
printf '{"M": {"g": [{"name": "a", "type": 1}, {"name": "b", "type": 2}, {"type": 4}], "e": []}}' \
    > "$work/seeds/small.json"
printf '{"M": {"g": [{"name": "a", "type": 3}]}}' > "$work/seeds/size3.json"
printf '{"M": {"g": {"name": "a"}}, "M": {}}' > "$work/seeds/twice.json"
head -c 300 "$layout" > "$work/seeds/cut.json"
for w in '{' '}' '[' ']' ':' ',' '"name"' '"type"' 'true' 'null' '1' '2' '4' '128' '-1' '1e3' \
    '"\u0000"' '"KM47AV"'; do
    printf '%s\n' "$w" | sed 's/\\/\\\\/g; s/"/\\"/g; s/.*/"&"/'
done > "$work/layout.dict"
run_fuzzer 65536 -dict="$work/layout.dict"

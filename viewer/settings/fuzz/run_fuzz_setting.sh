#!/bin/sh
# Runs the settings description's fuzz target for a bounded time, seeded
# with the shipped Setting.json, one model of it alone and a few broken
# forms, with a dictionary of its keys.
# usage: run_fuzz_setting.sh FUZZER WORKDIR SECONDS JSON-FOLDER
. "$(dirname "$0")/../../shell/fuzz/fuzz_json_common.sh"
cp "$json/Setting.json" "$work/seeds/"
python3 - "$json/Setting.json" "$work/seeds/one_model.json" <<'PY'
import json, sys
models = json.load(open(sys.argv[1]))
name = next(iter(models))
json.dump({name: models[name]}, open(sys.argv[2], 'w'))
PY
printf '{"M": {"Camera": {"r": {"type": "1", "item": [{"name": 1, "value": 1e10}, 3], "link": "a"}}, "Memory": 4}, "M": []}' \
    > "$work/seeds/odd_values.json"
printf '{"M": {"System": {"r": {"type": 2, "initial": -1, "link": "c", "enable": true, "item": []}}}}' \
    > "$work/seeds/nan_link.json"
head -c 400 "$json/Setting.json" > "$work/seeds/cut.json"
dictionary '"type"' '"row"' '"initial"' '"enable"' '"text"' '"link"' '"item"' '"name"' \
    '"value"' '"Camera"' '"Battery Protection"' '"Memory"' '"Sensitive"' '"System"' '"a"' '"b"' '"c"'
run_fuzzer

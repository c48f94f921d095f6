#!/bin/sh
# Runs the UI descriptions' fuzz target for a bounded time, seeded with every
# shipped description and a few broken forms, with a dictionary of the
# descriptions' keys.
# usage: run_fuzz_ui.sh FUZZER WORKDIR SECONDS JSON-FOLDER
. "$(dirname "$0")/fuzz_json_common.sh"
for f in "$json"/*.json; do
    case $(basename "$f") in
        configStr.json|Setting.json) ;;
        *) cp "$f" "$work/seeds/" ;;
    esac
done
printf '{"a": {"show": true, "enable": false, "maximum": {"width": -1, "height": -1}}, "a": 1}' \
    > "$work/seeds/twice.json"
printf '{"b": {"font": {"weight": "Bold", "size": 2147483647}, "size": {"width": 1e400}}}' \
    > "$work/seeds/odd_values.json"
printf '\357\273\277{}' > "$work/seeds/mark.json"
printf '{"c": {}}\000{"d": 1}' > "$work/seeds/zero.json"
dictionary '"show"' '"enable"' '"position"' '"size"' '"minimum"' '"maximum"' '"margin"' \
    '"font"' '"family"' '"weight"' '"color"' '"textColor"' '"image"' '"border"' '"text"' \
    '"width"' '"height"' '"Normal"' '"Hover"' '"Select"' '"Disable"' '"Default"' '"left"' \
    '"top"' '"x"' '"y"'
run_fuzzer

#!/bin/sh
# Runs the INI fuzz target for a bounded time. A seed is a flag byte, a key
# length, a value length, the key, the value and the file: key lines,
# sections, comments, CRLF lines, a zero-padded file, keys that are
# prefixes of others.
# usage: run_fuzz_ini.sh FUZZER WORKDIR SECONDS
. "$(dirname "$0")/../../stream/fuzz/fuzz_common.sh"
s="$work/seeds"
printf '\000\001\001b9a = 1\nb = 2\nk = 3\n' > "$s/three_keys"
printf '\001\004\003sizeabc[main]\r\n; note\r\nfilesize = 1\r\nsize = 2\r\n# size = 3\r\n' > "$s/crlf_sections"
printf '\002\001\001x1a = 1\n\000\000\000\000\000\000\000\000' > "$s/padded"
printf '\004\003\002newvv' > "$s/empty_file"
printf '\011\001\004a \tyyk\t=\t1\nkey=2\n a = 3' > "$s/blanks_no_line_feed"
printf '\003\001\001b9# b is the speed\nspeed = 5\n[b]\nb = 2\n\n; end' > "$s/comments"
run_fuzzer

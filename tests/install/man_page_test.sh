#!/usr/bin/env bash
# The manual page: no warning from groff (nor from mandoc, where it is installed), the
# sections a reader looks for, and every setting that --help names.
set -euo pipefail
page=$1 program=$2
command -v groff > /dev/null || { echo "no groff: skipped"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }

warnings=$(groff -man -ww -z "$page" 2>&1)
[ -z "$warnings" ] || fail "groff: $warnings"
if command -v mandoc > /dev/null; then
    warnings=$(mandoc -Tlint -W warning "$page" 2>&1) || true
    [ -z "$warnings" ] || fail "mandoc: $warnings"
fi

text=$(groff -man -Tutf8 -P-cbou "$page" 2>&1)
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS CONFIGURATION "SUBJECT CODES" \
               "SENDING THE UPLOAD FILE" ENVIRONMENT FILES "EXIT STATUS" EXAMPLES; do
    grep -q "^$heading\$" <<< "$text" || fail "no section $heading"
done
grep -q 'pakpost-send HOST UPLOADFILE' <<< "$text" || fail "how the upload file reaches a BBS"
for name in $("$program" --help | grep -oE '\b(PAKPOST_[A-Z_]+|PAKPOST|COMSPEC|NO_COLOR|TERM|LC_ALL|LC_CTYPE|LANG)\b' | sort -u); do
    grep -q "$name" <<< "$text" || fail "$name is in --help but not in the manual page"
done
for code in %N %n %P %A %C %c %O %o %S %D %T %%; do
    grep -qF -- "$code" <<< "$text" || fail "subject code $code missing"
done
echo "clean"

#!/usr/bin/env bash
# A manual page: no warning from groff (nor from mandoc, where it is installed), the
# sections a reader looks for (those every page has, then the HEADINGS given), SEE ALSO
# naming only pages of doc/ with their sections, every exit status that the program's
# --help names, and every option or variable that it names; each +PHRASE given must be in
# the page's text.
#   man_page_test.sh PAGE PROGRAM [HEADING | +PHRASE]...
set -euo pipefail
page=$1 program=$2
shift 2
command -v groff > /dev/null || { echo "no groff: skipped"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }

warnings=$(groff -man -ww -z "$page" 2>&1)
[ -z "$warnings" ] || fail "groff: $warnings"
if command -v mandoc > /dev/null; then
    warnings=$(mandoc -Tlint -W warning "$page" 2>&1) || true
    [ -z "$warnings" ] || fail "mandoc: $warnings"
fi

text=$(groff -man -Tutf8 -P-cbou "$page" 2>&1)
headings=(NAME SYNOPSIS DESCRIPTION "SEE ALSO")
for wanted in "$@"; do
    if [[ $wanted == +* ]]; then
        grep -qF -- "${wanted#+}" <<< "$text" || fail "'${wanted#+}' missing"
    else
        headings+=("$wanted")
    fi
done
for heading in "${headings[@]}"; do
    grep -q "^$heading\$" <<< "$text" || fail "no section $heading"
done

# The text of one section: from its heading to the next.
section() { awk -v h="$1" '/^[A-Z]/ { on = ($0 == h); next } on' <<< "$text"; }

see_also=$(section "SEE ALSO" | tr -s ' \n' ' ')
IFS=, read -ra names <<< "$see_also"
for name in "${names[@]}"; do
    name=$(echo $name)
    [[ $name =~ ^([a-z0-9.-]+)\(([1-8])\)$ ]] || fail "SEE ALSO: '$name' is no page with its section"
    [ -f "$(dirname "$page")/${BASH_REMATCH[1]}.${BASH_REMATCH[2]}" ] ||
        fail "SEE ALSO: $name is not a page of doc/"
done

help=$("$program" --help 2>&1) || true
exits=$(section "EXIT STATUS")
for code in $(sed -n '/^Exit status/,/^$/p' <<< "$help" | grep -oE '\b[0-9]{1,3}\b' | sort -u); do
    grep -qE "(^|[^0-9])$code([^0-9]|$)" <<< "$exits" || fail "exit status $code is in --help but not in the page"
done
for name in $(grep -oE '(^|[ ,])(--[a-z-]+|PAKPOST[A-Z_]*|COMSPEC|NO_COLOR|TERM|LC_ALL|LC_CTYPE|LANG)\b' <<< "$help" |
              tr -d ' ,' | sort -u); do
    grep -qF -- "$name" <<< "$text" || fail "$name is in --help but not in the manual page"
done
echo "clean"

#!/usr/bin/env bash
# The 7plus manual page and install: the page clean for groff, every option and exit status
# of --help in it; cmake --install puts 7plus on the PATH, and the installed program decodes
# a set found there.
set -euo pipefail
build_dir=$1 page=$2 program=$3 samples=$4
command -v groff > /dev/null || { echo "no groff: skipped"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }
scratch=$(mktemp -d /tmp/p7instXXXXXX)
trap 'rm -rf "$scratch"' EXIT

warnings=$(groff -man -ww -z "$page" 2>&1)
[ -z "$warnings" ] || fail "groff: $warnings"
text=$(groff -man -Tutf8 -P-cbou "$page" 2>&1)
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS FILES "EXIT STATUS" EXAMPLES; do
    grep -q "^$heading\$" <<< "$text" || fail "no section $heading"
done
help=$("$program" --help)
for option in $(grep -oE '^  -[a-z#]+' <<< "$help"); do
    grep -qE -- "^ +$option( |,|$)" <<< "$text" || fail "$option is in --help but not in the page"
done
for status in $(grep -oE '(^|; |status: )[0-9]+ ' <<< "$help" | grep -oE '[0-9]+'); do
    grep -qE "^ +$status( |$)" <<< "$text" || fail "exit status $status is not in the page"
done

prefix=$scratch/prefix
cmake --install "$build_dir" --prefix "$prefix" > "$scratch/install.log" || {
    cat "$scratch/install.log"; fail "cmake --install"; }
[ -x "$prefix/bin/7plus" ] || fail "bin/7plus not installed"
cp "$samples"/a-whole/input/* "$scratch"
chmod u+w "$scratch"/sample.p0*
(cd "$scratch" && PATH="$prefix/bin:$PATH" TZ=UTC 7plus sample > /dev/null) || fail "installed 7plus"
cmp "$scratch/sample.bin" "$samples/a-whole/expected/sample.bin" || fail "decoded file differs"
echo "clean, installed and decoding"

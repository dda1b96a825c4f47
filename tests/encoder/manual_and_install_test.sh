#!/usr/bin/env bash
# 7plus as a user finds it: every option of --help in the manual page (the page's build
# checks see to the rest), and after cmake --install a bin/7plus on the PATH that is the
# encoder PAKPOST runs and decodes a set.
set -euo pipefail
build_dir=$1 page=$2 program=$3 samples=$4
command -v groff > /dev/null || { echo "no groff: skipped"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }
scratch=$(mktemp -d /tmp/p7instXXXXXX)
trap 'rm -rf "$scratch"' EXIT

text=$(groff -man -Tutf8 -P-cbou "$page" 2>&1)
for option in $("$program" --help | grep -oE '^  -[a-z#]+'); do
    grep -qE -- "^ +$option( |,|$)" <<< "$text" || fail "$option is in --help but not in the page"
done

for switch in --version -V; do
    [ "$("$program" $switch)" = "7plus (PAKPOST) 2.35" ] || fail "7plus $switch"
done

prefix=$scratch/prefix
cmake --install "$build_dir" --prefix "$prefix" > "$scratch/install.log" || {
    cat "$scratch/install.log"; fail "cmake --install"; }
[ "$(readlink "$prefix/bin/7plus")" = ../libexec/pakpost/7plus ] ||
    fail "bin/7plus is not the encoder in libexec/pakpost"
cp "$samples"/a-whole/input/* "$scratch"
chmod u+w "$scratch"/sample.p0*
(cd "$scratch" && PATH="$prefix/bin:$PATH" TZ=UTC 7plus sample > /dev/null) || fail "installed 7plus"
cmp "$scratch/sample.bin" "$samples/a-whole/expected/sample.bin" || fail "decoded file differs"
echo "on the PATH and in its page"

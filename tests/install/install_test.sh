#!/usr/bin/env bash
# cmake --install into a scratch prefix, and through DESTDIR: every file in its place, the
# example configuration naming the installed encoder, and a job run from the prefix alone.
set -euo pipefail
build_dir=$1 source_dir=$2
scratch=$(mktemp -d /tmp/pkinstXXXXXX)
trap 'rm -rf "$scratch"' EXIT
. "$(dirname "$0")/job.sh"

programs=(bin/pakpost bin/pakpost-send libexec/pakpost/pakpost-command libexec/pakpost/7plus)
installed_files=("${programs[@]}" share/man/man1/pakpost.1.gz share/man/man1/pakpost-send.1.gz
                 share/doc/pakpost/README.md share/doc/pakpost/PAKPOST.CFG
                 share/doc/pakpost/dipole.txt share/doc/pakpost/copyright
                 share/doc/pakpost/changelog.Debian.gz)

# The first line of a configuration file that is no comment.
first_setting() { grep -v '^#' "$1" | head -n 1 | tr -d '\r'; }

prefix=$scratch/prefix
cmake --install "$build_dir" --prefix "$prefix" > "$scratch/install.log" || {
    cat "$scratch/install.log"; fail "cmake --install"; }
for f in "${installed_files[@]}"; do [ -f "$prefix/$f" ] || fail "$f not installed"; done
for f in "${programs[@]}"; do
    [ -x "$prefix/$f" ] || fail "$f not executable"
    # Stripped: no symbol table left.
    ! readelf -S "$prefix/$f" | grep -q '\.symtab' || fail "$f not stripped"
done
for page in "$source_dir"/doc/*.[1-8]; do
    name=$(basename "$page")
    gzip -t "$prefix/share/man/man${name##*.}/$name.gz" || fail "$name not installed compressed"
done
# The examples of the manual page name the prefix's own doc directory.
gzip -dc "$prefix/share/man/man1/pakpost.1.gz" | grep -qF "cp $prefix/share/doc/pakpost/PAKPOST.CFG" ||
    fail "the manual page's example does not name $prefix/share/doc/pakpost"
[ "$(first_setting "$prefix/share/doc/pakpost/PAKPOST.CFG")" = "$prefix/libexec/pakpost" ] ||
    fail "example configuration: line 1 is $(first_setting "$prefix/share/doc/pakpost/PAKPOST.CFG")"
grep -q $'^/tmp\r$' "$prefix/share/doc/pakpost/PAKPOST.CFG" || fail "example work directory"

DESTDIR=$scratch/dest cmake --install "$build_dir" --prefix /opt/pakpost > /dev/null
for f in "${installed_files[@]}"; do
    [ -f "$scratch/dest/opt/pakpost/$f" ] || fail "DESTDIR: $f not installed"
done
[ "$(first_setting "$scratch/dest/opt/pakpost/share/doc/pakpost/PAKPOST.CFG")" = /opt/pakpost/libexec/pakpost ] ||
    fail "DESTDIR: the example configuration names the staging directory"

# No command processor beside the installed program: it is found in ../libexec/pakpost.
expected=$(expected_upload)
run_job "$prefix/bin/pakpost" "$prefix/libexec/pakpost" "$scratch/installed" || fail "installed job"
cmp "$expected" "$scratch/installed/start/PAKPOST.OUT" || fail "the installed job's upload file differs"
echo "installed and ran from $prefix"

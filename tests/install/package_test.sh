#!/usr/bin/env bash
# The Debian package: built by CPack into a scratch directory, with dependencies worked
# out by dpkg-shlibdeps; unpacked with dpkg-deb into a scratch root, it runs a job.
set -euo pipefail
build_dir=$1 source_dir=$2
for tool in cpack dpkg-deb dpkg-shlibdeps file; do
    command -v "$tool" > /dev/null || { echo "no $tool: skipped"; exit 77; }
done
scratch=$(mktemp -d /tmp/pkdebXXXXXX)
trap 'rm -rf "$scratch"' EXIT
. "$(dirname "$0")/job.sh"

cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$scratch/package" > "$scratch/cpack.log" 2>&1 || {
    cat "$scratch/cpack.log"; fail "cpack"; }
debs=("$scratch"/package/*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "no .deb: $(ls "$scratch/package")"
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libc6* ]] || fail "dependencies not worked out: '$depends'"
[ "$(dpkg-deb -f "$deb" Package)" = pakpost ] || fail "package name"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
for f in usr/bin/pakpost usr/libexec/pakpost/pakpost-command usr/libexec/pakpost/7plus \
         usr/share/man/man1/pakpost.1 usr/share/doc/pakpost/README.md; do
    [ -f "$root/$f" ] || fail "$f not in the package"
done
grep -v '^#' "$root/usr/share/doc/pakpost/PAKPOST.CFG" | head -n 1 | grep -q $'^/usr/libexec/pakpost\r$' ||
    fail "the example configuration does not name /usr/libexec/pakpost"

expected=$(expected_upload)
run_job "$root/usr/bin/pakpost" "$root/usr/libexec/pakpost" "$scratch/unpacked" || fail "unpacked job"
cmp "$expected" "$scratch/unpacked/start/PAKPOST.OUT" || fail "the unpacked job's upload file differs"
echo "$(basename "$deb"): Depends: $depends"

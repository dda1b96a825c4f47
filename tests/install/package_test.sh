#!/usr/bin/env bash
# The Debian package: built by CPack into a scratch directory, with dependencies worked
# out by dpkg-shlibdeps; lintian finds no error in it and no warning that the README does
# not list; unpacked with dpkg-deb into a scratch root, it runs a job and shows its pages.
set -euo pipefail
build_dir=$1 source_dir=$2
for tool in cpack dpkg-deb dpkg-shlibdeps file lintian groff; do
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
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ $maintainer =~ ^[^\<]+\ \<[^@\>]+@[^@\>]+\.[a-z]+\>$ ]] && [[ $maintainer != *localhost* ]] ||
    fail "Maintainer: '$maintainer'"

# Every warning left is one the README lists, with its reason, as "lintian: TAG".
lintian --no-tag-display-limit "$deb" > "$scratch/lintian.txt" 2>&1 || true
if grep -q '^E: ' "$scratch/lintian.txt"; then cat "$scratch/lintian.txt"; fail "lintian errors"; fi
for tag in $(sed -n 's/^W: [^ ]* \([a-z0-9-]*\).*/\1/p' "$scratch/lintian.txt" | sort -u); do
    grep -q "lintian: \`$tag\`" "$source_dir/README.md" || {
        cat "$scratch/lintian.txt"; fail "lintian warning $tag is not in the README"; }
done

root=$scratch/root
dpkg-deb -x "$deb" "$root"
for f in usr/bin/pakpost usr/bin/pakpost-send usr/libexec/pakpost/pakpost-command \
         usr/libexec/pakpost/7plus usr/share/doc/pakpost/README.md; do
    [ -f "$root/$f" ] || fail "$f not in the package"
done
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
    "$root/usr/share/doc/pakpost/copyright" || fail "copyright is not machine-readable"
gzip -dc "$root/usr/share/doc/pakpost/changelog.Debian.gz" | head -n 1 |
    grep -qF "pakpost ($(dpkg-deb -f "$deb" Version))" || fail "changelog.Debian"
for page in pakpost pakpost-send; do
    gzip -dc "$root/usr/share/man/man1/$page.1.gz" | groff -man -Tutf8 -P-cbou 2> /dev/null |
        grep -q "^NAME" || fail "man $page shows nothing"
done
gzip -dc "$root/usr/share/man/man1/pakpost.1.gz" | grep -qF "cp /usr/share/doc/pakpost/PAKPOST.CFG" ||
    fail "the manual page's example does not name /usr/share/doc/pakpost"
grep -v '^#' "$root/usr/share/doc/pakpost/PAKPOST.CFG" | head -n 1 | grep -q $'^/usr/libexec/pakpost\r$' ||
    fail "the example configuration does not name /usr/libexec/pakpost"

expected=$(expected_upload)
run_job "$root/usr/bin/pakpost" "$root/usr/libexec/pakpost" "$scratch/unpacked" || fail "unpacked job"
cmp "$expected" "$scratch/unpacked/start/PAKPOST.OUT" || fail "the unpacked job's upload file differs"
echo "$(basename "$deb"): Depends: $depends"

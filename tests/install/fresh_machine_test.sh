#!/usr/bin/env bash
# A machine with a compiler, CMake and make but none of what the tests use: in a mount
# namespace of its own, GoogleTest, GoogleMock and Google Benchmark are hidden (their
# headers and CMake files under empty file systems, their packages gone from dpkg's list).
# There `make run` builds the programs alone and shows the demo's first question, the
# build installs every program and nothing else, and what the tests need is asked for:
# by CMake with its package names, and by make test's check with the one apt-get line, or
# by installing it as root (an apt-get of the test's own stands in for the real one).
#   fresh_machine_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
fail() { echo "FAILED: $*"; exit 1; }

if [ "$(id -u)" != 0 ] || ! unshare -m true 2> /dev/null; then
    echo "needs root and unshare -m to hide GoogleTest: skipped"
    exit 77
fi
if [ -z "${PAKPOST_IN_NAMESPACE:-}" ]; then
    PAKPOST_IN_NAMESPACE=1 exec unshare -m --propagation private bash "$0" "$@"
fi

scratch=$(mktemp -d /tmp/pkfreshXXXXXX)
trap 'rm -rf "$scratch"' EXIT
multiarch=$(gcc -print-multiarch 2> /dev/null || echo x86_64-linux-gnu)
for dir in /usr/include/gtest /usr/include/gmock /usr/include/benchmark \
           "/usr/lib/$multiarch/cmake/GTest" "/usr/lib/$multiarch/cmake/benchmark"; do
    [ -d "$dir" ] && mount -t tmpfs none "$dir"
done
# dpkg's list without the three packages.
awk -v RS= -v ORS='\n\n' '!/^Package: (libgtest-dev|libgmock-dev|libbenchmark-dev)\n/' \
    /var/lib/dpkg/status > "$scratch/status"
mount --bind "$scratch/status" /var/lib/dpkg/status

# make run: the programs are built and the demo asks its first question; with no one to
# answer, the end of its input abandons the job.
build=$scratch/build
make -C "$source_dir" BUILD="$build" DEMO="$scratch/demo" JOBS=4 run < /dev/null \
    > "$scratch/run.log" 2>&1 && fail "the demo was not abandoned: $(tail -n 5 "$scratch/run.log")"
grep -q 'File name \[' "$scratch/run.log" || { tail -n 30 "$scratch/run.log"; fail "make run showed no demo"; }
grep -q 'Programma afgebroken' "$scratch/run.log" || fail "the demo did not end at its input's end"

# Everything the build made is installed: the programs alone, stripped by cmake --install.
built=$(find "$build" -path "$build/CMakeFiles" -prune -o -type f -perm -u+x -printf '%f\n' | sort | tr '\n' ' ')
[ "$built" = "7plus pakpost pakpost-command pakpost-send " ] || fail "built besides the programs: $built"
cmake --install "$build" --prefix "$scratch/prefix" > /dev/null || fail "cmake --install"
for f in bin/pakpost bin/pakpost-send libexec/pakpost/pakpost-command libexec/pakpost/7plus; do
    [ -x "$scratch/prefix/$f" ] || fail "$f not installed"
    ! readelf -S "$scratch/prefix/$f" | grep -q '\.symtab' || fail "$f not stripped"
done

# Asking for the tests without GoogleTest names what to install.
if cmake -S "$source_dir" -B "$scratch/tests" -DPAKPOST_TESTS=ON > "$scratch/tests.log" 2>&1; then
    fail "the tests were configured without GoogleTest"
fi
grep -q 'apt-get install libgtest-dev libgmock-dev' "$scratch/tests.log" || {
    cat "$scratch/tests.log"; fail "CMake does not say what to install"; }

# make test's check: as another user, the one line to run, and nothing else done. It runs
# from the scratch directory, which that user can reach wherever the checkout lies.
chmod 755 "$scratch"
check=$scratch/test_packages.sh
cp "$source_dir/cmake/test_packages.sh" "$check"
out=$(setpriv --reuid=65534 --regid=65534 --clear-groups sh "$check" 2>&1) && fail "no stop as nobody: $out"
grep -qx '  apt-get install libgtest-dev libgmock-dev libbenchmark-dev' <<< "$out" || fail "as nobody: $out"

# As root, apt-get installs them.
mkdir "$scratch/bin"
printf '#!/bin/sh\necho "$*" >> %s/apt.log\n' "$scratch" > "$scratch/bin/apt-get"
chmod +x "$scratch/bin/apt-get"
PATH=$scratch/bin:$PATH sh "$check" > /dev/null || fail "as root: the check failed"
[ "$(cat "$scratch/apt.log")" = "update -q
install -y -q --no-install-recommends libgtest-dev libgmock-dev libbenchmark-dev" ] ||
    fail "as root, apt-get was run as: $(cat "$scratch/apt.log")"
echo "built and installed without GoogleTest; the tests' packages asked for"

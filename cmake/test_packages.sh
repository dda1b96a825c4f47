#!/bin/sh
# What `make test` and `make bench` need beyond a compiler, CMake and make, as Debian
# packages. Run as root where apt-get is, it installs those that are missing; otherwise it
# names them in the one apt-get line to run, and fails. Where there is no dpkg it says what
# is wanted and leaves the rest to the build.
#   libgtest-dev libgmock-dev  the tests       libbenchmark-dev  the benchmarks
#   tmux       the tests in a real terminal    fbb        a real BBS for pakpost-send's tests
#   groff      the manual pages' check         lintian    the package's check
#   dpkg-dev   the package's dependencies (dpkg-shlibdeps)   file  what CPack packs
#   locales    the locale sources from which a test makes a Latin-1 locale of its own
packages="libgtest-dev libgmock-dev libbenchmark-dev tmux fbb groff lintian dpkg-dev file locales"

if ! command -v dpkg-query > /dev/null 2>&1; then
    echo "make test needs: GoogleTest with GoogleMock, Google Benchmark, tmux, FBB (xfbbd)," \
         "groff, lintian, dpkg-dev, file and locales"
    exit 0
fi

missing=
for p in $packages; do
    status=$(dpkg-query -W -f '${db:Status-Status}' "$p" 2> /dev/null)
    [ "$status" = installed ] || missing="$missing $p"
done
[ -n "$missing" ] || exit 0

if [ "$(id -u)" = 0 ] && command -v apt-get > /dev/null 2>&1; then
    echo "make test: installing$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q && apt-get install -y -q --no-install-recommends $missing && exit 0
    echo "make test: the packages could not be installed"
    exit 1
fi
echo "make test needs packages that are not installed; as root, run:"
echo "  apt-get install$missing"
exit 1

# make        builds the programs into build/ (build/pakpost): a C++20 compiler, CMake
#             and the C library are all they need
# make test   installs what the tests need where it may (cmake/test_packages.sh), then
#             builds and runs every test, normally and with ASan + UBSan (build-asan/)
# make run    builds the programs and starts pakpost on the example in a scratch folder demo/
# make clean  removes the build folders and demo/
# make bench  builds the benchmarks (Google Benchmark) and runs each; not part of make test
# make fuzz   builds the libFuzzer targets with clang (build-fuzz/) and runs each a short while
# make lint   runs clang-tidy (.clang-tidy) over src/ and tools/ with build/compile_commands.json
# make install   builds the programs alone and installs them, stripped, under PREFIX
#                (/usr/local), below DESTDIR when one is given
# make package   builds the programs alone and the Debian package build/pakpost_VERSION-1_ARCH.deb

BUILD      := build
ASAN_BUILD := build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
DEMO       := $(CURDIR)/demo
PREFIX     ?= /usr/local

MAKEFLAGS  += --no-print-directory

export ASAN_OPTIONS  ?= halt_on_error=1:abort_on_error=0:detect_leaks=1
export UBSAN_OPTIONS ?= halt_on_error=1:print_stacktrace=1

.PHONY: all build programs test test-packages test-normal test-asan run clean fuzz bench lint \
        install package

all: build

# The tests are built too once make test has turned them on in build/.
build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

programs:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS) --target programs

install: programs
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

package: programs
	cd $(BUILD) && cpack -G DEB

test: test-normal test-asan

test-packages:
	@sh cmake/test_packages.sh

test-normal: test-packages
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAKPOST_TESTS=ON
	cmake --build $(BUILD) -j$(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

test-asan: test-packages
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAKPOST_SANITIZE=ON -DPAKPOST_TESTS=ON
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS)

# The demo folder gets the Linux example configuration with its encoder directory
# (positional line 1) set to build/, where the bundled 7plus is, and its work directory
# (line 9) set to demo/work; lines end in CR LF as on DOS.
run: programs
	rm -rf $(DEMO)
	mkdir -p $(DEMO)/work
	awk -v encoder="$(abspath $(BUILD))" -v work="$(DEMO)/work" \
	  '{ sub(/\r$$/, "") } !/^#/ { n++; if (n == 1) $$0 = encoder; if (n == 9) $$0 = work } { printf "%s\r\n", $$0 }' \
	  examples/linux/PAKPOST.CFG > $(DEMO)/PAKPOST.CFG
	cp examples/dipole.txt $(DEMO)/
	cd $(DEMO) && PAKPOST=$(DEMO) $(abspath $(BUILD))/pakpost

# Each fuzz target starts from its seeds in fuzz/corpus/<target>/ and keeps what it finds
# in build-fuzz/corpus/<target>/; a crashing input is written to build-fuzz/.
FUZZ_BUILD   := build-fuzz
FUZZ_TIME    ?= 20
FUZZ_TARGETS := key_decoder dos_names dos_paths config_lines decoder_lines extractor
fuzz:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAKPOST_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t && \
	  $(FUZZ_BUILD)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_TIME) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/$$t- $(FUZZ_BUILD)/corpus/$$t fuzz/corpus/$$t || exit 1; \
	done

# Each benchmark prints its figures; the ratios are measured against their baselines in
# the same run. The benchmarks are built with the tests.
BENCHES := bench/job/upload_assembly_bench bench/e2e/batch_job_bench \
           bench/swapexec/swapexec_bench bench/selector/selector_bench \
           bench/encoder/encoder_bench bench/encoder/encoder_process_bench \
           bench/encoder/decoder_process_bench \
           bench/platform/platform_drawing_bench \
           bench/screen/screen_bench
bench: test-packages
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAKPOST_TESTS=ON
	cmake --build $(BUILD) -j$(JOBS)
	for b in $(BENCHES); do \
	  test -x $(BUILD)/$$b || { echo "$$b missing: is Google Benchmark installed?"; exit 1; }; \
	  echo "== $$b"; $(BUILD)/$$b || exit 1; \
	done

# clang-tidy over src/ and tools/, a few files to each of JOBS runs; not part of test.
# Its findings come on standard output; its count of the warnings it left out (those of
# other headers) is shown only when a run fails.
LINT_SOURCES := $(shell find src tools -name '*.cpp' | sort)
lint:
	@command -v clang-tidy >/dev/null || { echo "make lint needs clang-tidy (apt-get install clang-tidy)"; exit 1; }
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	@printf '%s\n' $(LINT_SOURCES) | xargs -P$(JOBS) -n4 sh -c \
	  'e=$$(mktemp); clang-tidy -p $(BUILD) --quiet "$$@" 2>$$e; s=$$?; \
	   [ $$s -eq 0 ] || cat $$e >&2; rm -f $$e; exit $$s' lint
	@echo "clang-tidy: no findings in src/ and tools/"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(DEMO)

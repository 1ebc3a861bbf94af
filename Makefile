# make run    install what building and running need, build only the game into build/game/, and
#             start it (from pictures/, where it finds its pictures)
# make test   install the rest, build everything and run every test, the real-window ones (Xvfb)
#             included
# make bench  build everything and run the benchmarks
# make build  install what is missing, configure and build everything into build/
# make deb    install what is missing and build the Debian package build/snowfall_*.deb (the game
#             is built again, for the package, in build/deb/); its files are dated by the latest
#             entry of cmake/debian/changelog, unless SOURCE_DATE_EPOCH is set, so that the same
#             sources give the same package
# make fuzz   build and run the picture fuzzer for FUZZ_SECONDS (default 20 minutes; needs clang)
# make clean  remove build/
#
# The game alone and everything else are built in folders of their own, each configured once: so
# `make run` and `make test` taken in turn build only what changed, and never configure again.

BUILD_DIR := build
GAME_DIR := $(BUILD_DIR)/game
JOBS ?= $(shell nproc)

FUZZ_SECONDS ?= 1200

.PHONY: all run test bench fuzz fuzz-run build deb deps deps-run deps-deb configure configure-game clean

all: build

deps:
	scripts/install-deps.sh test

deps-run:
	scripts/install-deps.sh run

deps-deb:
	scripts/install-deps.sh deb

# Each folder is configured only when it has not been yet, or when it was configured the other way
# (build/ holds the game alone where an older Makefile built it); once configured, `cmake --build`
# configures it again by itself when a CMakeLists.txt changes. The game alone needs neither
# GoogleTest nor Google Benchmark.
configure-game: deps-run
	@grep -qx 'BUILD_TESTING:BOOL=OFF' $(GAME_DIR)/CMakeCache.txt 2>/dev/null \
		|| cmake -S . -B $(GAME_DIR) -DBUILD_TESTING=OFF

configure: deps
	@grep -qx 'BUILD_TESTING:BOOL=ON' $(BUILD_DIR)/CMakeCache.txt 2>/dev/null \
		|| cmake -S . -B $(BUILD_DIR) -DBUILD_TESTING=ON

build: configure
	cmake --build $(BUILD_DIR) -j$(JOBS)

run: configure-game
	cmake --build $(GAME_DIR) -j$(JOBS) --target snowfall
	cd pictures && ../$(GAME_DIR)/snowfall

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure

deb: deps-deb
	cmake -DBUILD_DIR=$(BUILD_DIR)/deb -DPACKAGE_DIR=$(BUILD_DIR) -DJOBS=$(JOBS) -P cmake/BuildDebianPackage.cmake

bench: build
	@if [ -f bench/run.sh ]; then bash bench/run.sh; else echo "bench/run.sh not found: nothing to run"; fi

fuzz: build
	$(MAKE) fuzz-run

# The run alone, on a fuzzer built already (a test runs it for a few seconds).
fuzz-run:
	bash fuzz/run.sh $(BUILD_DIR)/fuzz/clang/picture_fuzzer $(FUZZ_SECONDS) $(BUILD_DIR)/fuzz/corpus

clean:
	rm -rf $(BUILD_DIR)

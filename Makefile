# make run    install what building and running need, build only the game, and start it (from
#             pictures/, where it finds its pictures)
# make test   install the rest, build everything and run every test, the real-window ones (Xvfb)
#             included
# make bench  build everything and run the benchmarks
# make build  install what is missing, configure and build everything into build/
# make deb    install what is missing and build the Debian package build/snowfall_*.deb (the game
#             is built again, for the package, in build/deb/)
# make fuzz   build and run the picture fuzzer for FUZZ_SECONDS (default 20 minutes; needs clang)
# make clean  remove build/

BUILD_DIR := build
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

# The game alone needs neither GoogleTest nor Google Benchmark.
configure-game: deps-run
	cmake -S . -B $(BUILD_DIR) -DBUILD_TESTING=OFF

configure: deps
	cmake -S . -B $(BUILD_DIR) -DBUILD_TESTING=ON

build: configure
	cmake --build $(BUILD_DIR) -j$(JOBS)

run: configure-game
	cmake --build $(BUILD_DIR) -j$(JOBS) --target snowfall
	cd pictures && ../$(BUILD_DIR)/snowfall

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

# make run    build and start the game (from pictures/, where it finds its pictures)
# make test   build and run every test, the real-window ones (Xvfb) included
# make bench  build and run the benchmarks
# make fuzz   build and run the picture fuzzer for FUZZ_SECONDS (default 20 minutes; needs clang)
# make build  install what is missing, configure and build into build/
# make clean  remove build/

BUILD_DIR := build
JOBS ?= $(shell nproc)

FUZZ_SECONDS ?= 1200

.PHONY: all run test bench fuzz build deps configure clean

all: build

deps:
	scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR)

build: configure
	cmake --build $(BUILD_DIR) -j$(JOBS)

run: build
	cd pictures && ../$(BUILD_DIR)/snowfall

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure

bench: build
	@if [ -f bench/run.sh ]; then bash bench/run.sh; else echo "bench/run.sh not found: nothing to run"; fi

fuzz: build
	bash fuzz/run.sh $(BUILD_DIR)/fuzz/clang/picture_fuzzer $(FUZZ_SECONDS) $(BUILD_DIR)/fuzz/corpus

clean:
	rm -rf $(BUILD_DIR)

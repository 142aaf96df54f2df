# Thin wrapper over CMake + Ninja.
#   make        release build into build/release, program in build/run
#   make run    release build, then start the calculator from build/run
#   make test   sanitizer build into build/test, then every test through ctest
#   make bench  benchmarks (release flags)
#   make fuzz   libFuzzer targets (clang), each run for a bounded time

BUILD_PACKAGES := cmake ninja-build g++ pkg-config libncurses-dev libgtest-dev libbenchmark-dev tmux ncurses-term
FUZZ_PACKAGES  := clang libclang-rt-14-dev
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 30

.PHONY: all release run test bench fuzz deps fuzz-deps clean

all: release

# Installs what the build needs when it is missing (Debian packages; needs root).
deps:
	@./tools/ensure-packages $(BUILD_PACKAGES)

fuzz-deps:
	@./tools/ensure-packages $(FUZZ_PACKAGES)

build/release/build.ninja: | deps
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELMAR_RUN_DIR=$(CURDIR)/build/run

release: build/release/build.ninja
	cmake --build build/release -j $(JOBS) --target pelmar_run

run: release
	cd build/run && ./pelmar

build/test/build.ninja: | deps
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELMAR_SANITIZE=ON

test: build/test/build.ninja
	cmake --build build/test -j $(JOBS)
	cd build/test && ctest --output-on-failure -j $(JOBS)

build/bench/build.ninja: | deps
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELMAR_BENCH=ON

bench: build/bench/build.ninja
	cmake --build build/bench -j $(JOBS)
	cmake --build build/bench --target bench_run

build/fuzz/build.ninja: | deps fuzz-deps
	CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELMAR_FUZZ=ON -DPELMAR_SANITIZE=ON

fuzz: build/fuzz/build.ninja
	cmake --build build/fuzz -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) cmake --build build/fuzz --target fuzz_run

clean:
	rm -rf build

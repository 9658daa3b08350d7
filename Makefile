# ZOV developer commands. Each target installs what is missing first.
DEBUG_DIR   := build/debug
RELEASE_DIR := build/release
RELEASE_TESTS_DIR := build/release-tests
BENCH_DIR   := build/bench
JOBS        ?= $(shell nproc)

# Compiler-cache entries that any checkout of the project can use (CI builds a fresh
# clone elsewhere): paths inside the checkout count as relative, the build folder not
# at all.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: deps test test-release format-check build bench run format clean fuzz

deps:
	@scripts/install-deps

# The format check, then a Debug build with AddressSanitizer and UBSan and warnings
# as errors; every test runs headless, each within its time limit, the fuzz targets'
# corpora and crash inputs among them.
test: deps format-check
	cmake -S . -B $(DEBUG_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZOV_SANITIZE=ON -DZOV_WERROR=ON
	cmake --build $(DEBUG_DIR) -j $(JOBS)
	cd $(DEBUG_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The same tests on the optimised build, which draws a little differently. Warnings
# are errors in the Debug build already; built with make build's flags, this one
# shares its objects with it in the compiler cache.
test-release: deps
	cmake -S . -B $(RELEASE_TESTS_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOV_WERROR=OFF
	cmake --build $(RELEASE_TESTS_DIR) -j $(JOBS)
	cd $(RELEASE_TESTS_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

format-check: deps
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

build: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOV_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

bench:
	@scripts/install-deps --bench
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOV_TESTS=OFF -DZOV_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	@for b in $(BENCH_DIR)/bench/*_bench; do echo "== $$b"; QT_QPA_PLATFORM=offscreen $$b || exit 1; done

# The editor, from the Release build; FILE=path.zov opens a graph.
run: build
	$(RELEASE_DIR)/src/app/zov $(FILE)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build

# libFuzzer targets, built with clang in build/fuzz.
fuzz:
	@scripts/install-deps --fuzz
	CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZOV_TESTS=OFF -DZOV_FUZZ=ON
	cmake --build build/fuzz -j $(JOBS)

# make run    installs what is missing, builds and starts the editor
# make test   installs, builds and runs every test, then the unit tests again
#             under AddressSanitizer and UndefinedBehaviorSanitizer
# make bench  builds and runs the benchmarks
# make install  builds and installs the program, its desktop entry and its
#               icon under PREFIX (default ~/.local)

JOBS ?= $(shell nproc)
PREFIX ?= $(HOME)/.local
TEST_JOBS ?= 8
RELEASE := build/release
SANITIZE := build/sanitize
BENCH := build/bench

.PHONY: all bootstrap build run install test test-release test-sanitize bench clean

all: build

bootstrap:
	@scripts/bootstrap

build: bootstrap
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE) -j $(JOBS)

run: build
	$(RELEASE)/src/shell/mossvane

install: build
	cmake --install $(RELEASE) --prefix "$(PREFIX)"

test: test-release test-sanitize

test-release: build
	ctest --test-dir $(RELEASE) --output-on-failure -j $(TEST_JOBS)

test-sanitize: bootstrap
	cmake -S . -B $(SANITIZE) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMOSSVANE_SANITIZE=ON
	cmake --build $(SANITIZE) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	ctest --test-dir $(SANITIZE) --output-on-failure -j $(TEST_JOBS) -LE e2e

bench: bootstrap
	cmake -S . -B $(BENCH) -G Ninja -DCMAKE_BUILD_TYPE=Release -DMOSSVANE_TESTS=OFF -DMOSSVANE_BENCH=ON
	cmake --build $(BENCH) -j $(JOBS)
	@failed=""; \
	for b in $$(find $(BENCH)/bench -maxdepth 1 -type f -executable -name "mossvane_bench_*" | sort); do \
		echo "== $$b"; $$b --benchmark_counters_tabular=true || failed="$$failed $$(basename $$b)"; \
	done; \
	if [ -n "$$failed" ]; then echo "failed:$$failed"; exit 1; fi

clean:
	rm -rf build

# The two commands a fresh machine needs: `make run` and `make test`.
SHELL := /bin/bash
JOBS ?= $(shell nproc)

.PHONY: deps test run bench fuzz dev release clean screenshots

deps:
	@scripts/install-deps

dev: deps
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

# Builds the sanitizer build and runs every test.
test: dev
	@ctest --preset dev -j $(JOBS)

# Builds the optimised build, starts the local devserver when there is one, and opens the game.
run: release
	@scripts/run $(ARGS)

# Every platform panel and pop-up in every language at both sizes, with a contact sheet:
# build/screenshots/index.html.
screenshots: release
	@SDL_VIDEODRIVER=dummy build/release/app/numbrawl --screenshots build/screenshots

# Builds the optimised build and runs every benchmark.
bench: release
	@for b in $$(find build/release/bench -type f -executable -name 'bench_*' | sort); do \
		echo "== $$b"; $$b --benchmark_min_time=0.2 || exit 1; done

# Builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS (default 60).
FUZZ_SECONDS ?= 60
fuzz: deps
	@scripts/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build

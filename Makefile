# The two commands a fresh machine needs: `make run` and `make test`.
SHELL := /bin/bash
JOBS ?= $(shell nproc)

.PHONY: deps test run release-run devserver devserver-stop bench fuzz dev release clean screenshots

# What `make run` and `make devserver` need, and nothing more: the game, the kavo tool and the
# devserver. Tests and benchmarks are built by `make test` and `make bench`.
RUN_TARGETS := numbrawl kavo kavo-devserver $(if $(findstring --gallery,$(ARGS)),ui_gallery)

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
	@command -v clang-format >/dev/null || \
		echo "make test: check_format is skipped: clang-format is not installed (scripts/deps/build.txt)"
	@ctest --preset dev -j $(JOBS)

release-run: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target $(RUN_TARGETS)

# Builds the game, kavo and the devserver (optimised), starts the local devserver unless one
# answers, and opens the game.
run: release-run
	@scripts/run $(ARGS)

# Starts the local devserver in the background on 127.0.0.1:8787 with its usual data folder,
# for kavo and for games started later; `make devserver-stop` stops it.
devserver: release-run
	@scripts/devserver start $(ARGS)

devserver-stop:
	@scripts/devserver stop

# Every platform panel and pop-up in every language at both sizes, with a contact sheet:
# build/screenshots/index.html.
screenshots: release-run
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

# Each target does its own set-up on a fresh Debian 12 machine.
JOBS ?= $(shell nproc)
DATA_DIR ?= $(CURDIR)/build/demo-data

.PHONY: run test deps build build-asan bench format

run: build
	build/bin/tales run --headless --frames 120 --dump --data-dir $(DATA_DIR)

test: build build-asan
	ctest --preset release -j $(JOBS)
	ctest --preset asan -j $(JOBS)

deps:
	tools/install-deps.sh

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

build-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

bench: build
	for program in build/bin/*_bench; do $$program; done

format:
	find src tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

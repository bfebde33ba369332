# Each target does its own set-up on a fresh Debian 12 machine.
JOBS ?= $(shell nproc)
DATA_DIR ?= $(CURDIR)/build/demo-data
TOUR_DIR ?= $(CURDIR)/build/tour
# The packed demo books (built with the application), served on loopback inside it.
CONTENT_DIR ?= $(CURDIR)/build/demo-content

# Seconds each fuzzing harness runs under `make fuzz`; the test run gives each 20.
FUZZ_SECONDS ?= 600

.PHONY: run test deps build build-asan build-fuzz bench fuzz format

# A window where there is a display; elsewhere the demo tour, headless, with its pictures.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  build/bin/tales run --data-dir $(DATA_DIR) --serve-content $(CONTENT_DIR); \
	else \
	  build/bin/tales run --headless --frames 2400 --script content/tour.txt --dump \
	    --screenshot-dir $(TOUR_DIR) --data-dir $(DATA_DIR) --serve-content $(CONTENT_DIR) && \
	  echo "No display: the pictures of the demo tour are in $(TOUR_DIR):" && ls $(TOUR_DIR); \
	fi

test: build build-asan build-fuzz
	ctest --preset release -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	tools/run-fuzzers.sh 20

deps:
	tools/install-deps.sh

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

build-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

build-fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

fuzz: build-fuzz
	tools/run-fuzzers.sh $(FUZZ_SECONDS)

bench: build
	for program in build/bin/*_bench; do $$program; done

format:
	find src tests bench fuzz -name '*.h' -o -name '*.cpp' | xargs clang-format -i

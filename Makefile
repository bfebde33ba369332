# Each target does its own set-up on a fresh Debian 12 machine.
JOBS ?= $(shell nproc)
# The window keeps its data here, so a parent sees the first start once; each tour starts from
# a fresh folder of its own under TOUR_RUNS, removed when it passes.
DATA_DIR ?= $(CURDIR)/build/demo-data
TOUR_DIR ?= $(CURDIR)/build/tour
TOUR_RUNS := $(CURDIR)/build/tour-runs
# The packed demo books (built with the application), served on loopback inside it.
CONTENT_DIR ?= $(CURDIR)/build/demo-content

# Seconds each fuzzing harness runs under `make fuzz`; the test run gives each 20.
FUZZ_SECONDS ?= 600

.PHONY: run test deps build build-app build-asan build-fuzz bench fuzz format package

# A window where there is a display; elsewhere the demo tour, headless, with its pictures. The
# build and the tour keep what they print in build/logs/, shown only when they fail.
run: build-app
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  echo "Opening the demo in a window (its log: build/logs/window.log); F11 toggles full screen."; \
	  build/bin/tales run --data-dir $(DATA_DIR) --serve-content $(CONTENT_DIR) 2>build/logs/window.log; \
	else \
	  mkdir -p $(TOUR_RUNS) && tour_data=$$(mktemp -d $(TOUR_RUNS)/data-XXXXXX) && \
	  tools/quietly.sh build/logs/tour.log build/bin/tales run --headless --frames 6000 \
	    --script content/tour.txt --dump --screenshot-dir $(TOUR_DIR) --data-dir $$tour_data \
	    --serve-content $(CONTENT_DIR) && \
	  rm -rf "$$tour_data" && \
	  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset), so the demo tour ran headless." && \
	  echo "Its $$(ls $(TOUR_DIR) | wc -l) pictures are in $(TOUR_DIR), its log is build/logs/tour.log." && \
	  echo "To play in a window, run make run again where there is a display."; \
	fi

test: build build-asan build-fuzz
	ctest --preset release -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	tools/run-fuzzers.sh 20

deps:
	@tools/install-deps.sh

build: deps
	@tools/quietly.sh build/logs/configure-release.log cmake --preset release
	@tools/quietly.sh build/logs/build-release.log cmake --build --preset release -j $(JOBS)

# The application and the packed demo books only: what `make run` and `make package` need.
build-app: deps
	@tools/quietly.sh build/logs/configure-release.log cmake --preset release
	@tools/quietly.sh build/logs/build-app.log cmake --build --preset release -j $(JOBS) \
	  --target tales tales_demo_content

build-asan: deps
	@tools/quietly.sh build/logs/configure-asan.log cmake --preset asan
	@tools/quietly.sh build/logs/build-asan.log cmake --build --preset asan -j $(JOBS)

build-fuzz: deps
	@tools/quietly.sh build/logs/configure-fuzz.log cmake --preset fuzz
	@tools/quietly.sh build/logs/build-fuzz.log cmake --build --preset fuzz -j $(JOBS)

fuzz: build-fuzz
	tools/run-fuzzers.sh $(FUZZ_SECONDS)

# The Debian package, for those who only want to play: build/tales_VERSION_ARCH.deb.
package: build-app
	@tools/quietly.sh build/logs/build-package.log cmake --build --preset release -j $(JOBS) \
	  --target tales_package_files
	@cd build && ../tools/quietly.sh logs/package.log cpack -G DEB
	@echo "The package is $$(ls build/tales_*.deb); install it with: sudo apt install ./$$(ls build/tales_*.deb)"

bench: build
	for program in build/bin/*_bench; do $$program; done

format:
	find src tests bench fuzz -name '*.h' -o -name '*.cpp' | xargs clang-format -i

# Two commands: `make play` builds and starts the game, `make check` builds and
# runs every test. Both install what a fresh Debian or Ubuntu machine lacks.

BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

PLAY_PACKAGES = cmake g++ make qt6-base-dev fonts-wine fonts-liberation fonts-dejavu-core
CHECK_PACKAGES = $(PLAY_PACKAGES) clang libclang-rt-dev xvfb xdotool x11-utils metacity imagemagick \
                 desktop-file-utils appstream dpkg-dev file \
                 dbus at-spi2-core python3-pyatspi

.PHONY: play check deps-play deps-check build build-asan clean

play: deps-play build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make play: no display (DISPLAY is not set): run it from a desktop session"; exit 1; fi
	./$(BUILD)/app/tyubelki

# Both of check's builds treat warnings as errors; `make play` leaves the setting as it is.
check: WERROR = -DTYUBELKI_WERROR=ON
check: deps-check build build-asan
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j$(JOBS) -LE e2e

# `make bench` prints the benchmarks' figures beside their targets (bench/run_bench.py).
.PHONY: bench
bench: deps-check build
	/usr/bin/python3 -B bench/run_bench.py $(BUILD)

deps-play:
	@./tools/install-deps.sh $(PLAY_PACKAGES)

deps-check:
	@./tools/install-deps.sh $(CHECK_PACKAGES)

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(WERROR)
	cmake --build $(BUILD) -j$(JOBS)

# The sanitizer build uses clang, so that every change meets a second compiler; clang also
# builds the StrToInt fuzzer, which ctest runs there for 20 s. A folder configured for
# another compiler is started afresh, since CMake keeps the compiler it first found.
build-asan:
	@if [ -f $(ASAN_BUILD)/CMakeCache.txt ] && \
	  ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' $(ASAN_BUILD)/CMakeCache.txt; then \
	  echo "$(ASAN_BUILD) was configured for another compiler: starting it afresh"; rm -rf $(ASAN_BUILD); fi
	CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTYUBELKI_SANITIZE=ON $(WERROR)
	cmake --build $(ASAN_BUILD) -j$(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

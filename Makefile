# Two commands: `make play` builds and starts the game, `make check` builds and
# runs every test. Both install what a fresh Debian or Ubuntu machine lacks.

BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

PLAY_PACKAGES = cmake g++ make qt6-base-dev libxcb1-dev fonts-wine fonts-liberation fonts-dejavu-core
CHECK_PACKAGES = $(PLAY_PACKAGES) xvfb xdotool x11-utils metacity imagemagick \
                 openbox icewm xfwm4 xfconf dbus dbus-x11 x11-xkb-utils libx11-6 \
                 desktop-file-utils appstream dpkg-dev file

.PHONY: play check deps-play deps-check build build-asan clean

play: deps-play build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make play: no display (DISPLAY is not set): run it from a desktop session"; exit 1; fi
	./$(BUILD)/app/tyubelki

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
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j$(JOBS)

build-asan:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTYUBELKI_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j$(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

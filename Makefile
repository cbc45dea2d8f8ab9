# Two commands: `make play` builds and starts the game, `make check` builds and
# runs every test. Both install what a fresh Debian or Ubuntu machine lacks.

BUILD ?= build
PLAY_BUILD ?= build-play
ASAN_BUILD ?= build-asan
NOX_BUILD ?= build-nox
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The sanitizer build's clang. Its runtime must find the dynamic thread-local storage of
# glibc 2.25 and later by asking its own allocator: the runtimes of clang 16 and older and
# of GCC 13 and older (Debian 12's clang 14 and g++ 12 among them) guess it from where a
# block lies in its page, and now and then take a heap block's header for its bounds, so
# that LeakSanitizer's tracer crashes at exit after every test has passed.
ASAN_CLANG ?= 19

PLAY_PACKAGES = cmake g++ make qt6-base-dev qt6-wayland qt6-translations-l10n libxcb1-dev fonts-wine fonts-liberation fonts-dejavu-core
CHECK_PACKAGES = $(PLAY_PACKAGES) clang-$(ASAN_CLANG) libclang-rt-$(ASAN_CLANG)-dev xvfb xdotool x11-utils x11-apps x11-xkb-utils libx11-6 \
                 metacity openbox icewm xfwm4 xfconf dbus dbus-x11 imagemagick \
                 mutter kwin-wayland kwin-style-breeze xwayland weston \
                 desktop-file-utils appstream dpkg-dev file debhelper lintian man-db \
                 at-spi2-core python3-pyatspi python3-gi sway grim wtype \
                 orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng

.PHONY: play check deps-play deps-check build build-asan build-nox build-play screenshots clean \
        windows deps-windows check-windows

# `make play` without a display stops here, in one line, before installing or building.
ifneq ($(filter play,$(or $(MAKECMDGOALS),play)),)
ifeq ($(DISPLAY)$(WAYLAND_DISPLAY),)
$(error no display (DISPLAY is not set): run make play from a desktop session)
endif
endif

play: build-play
	./$(PLAY_BUILD)/app/tyubelki

# Both of check's builds treat warnings as errors; `make play` leaves the setting as it is.
# The end-to-end tests mostly wait on the game's own pauses (a remark's two seconds, a
# shuffle's eight) and use little of a core: they run two per core, after the rest.
E2E_JOBS ?= $(shell echo $$(( $(JOBS) * 2 )))
check: WERROR = -DTYUBELKI_WERROR=ON
check: deps-check build build-asan build-nox
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) -LE e2e
	cd $(BUILD) && ctest --output-on-failure -j$(E2E_JOBS) -L e2e
	cd $(ASAN_BUILD) && ctest --output-on-failure -j$(JOBS) -LE e2e
	cd $(NOX_BUILD) && ctest --output-on-failure -j$(JOBS) -R '^(layer_|start_|e2e_wayland_display_set)'
	$(MAKE) check-windows

# `make bench` prints the game's figures beside a bare Qt program's, and their
# ratios, as a table for the README (bench/run_bench.py); BENCH_ROUNDS rounds each.
BENCH_ROUNDS ?= 5
.PHONY: bench
bench: deps-check build
	/usr/bin/python3 -B bench/run_bench.py $(BUILD) $(BENCH_ROUNDS)

deps-play:
	@./tools/install-deps.sh $(PLAY_PACKAGES)

deps-check:
	@./tools/install-deps.sh $(CHECK_PACKAGES)

# Under make -j the builds would otherwise start beside apt-get, before their compilers
# and libraries are there.
build build-asan build-nox: deps-check

# The game alone, in a build folder of its own without the tests.
build-play: deps-play
	cmake -S . -B $(PLAY_BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
	cmake --build $(PLAY_BUILD) --target tyubelki -j$(JOBS)

# The README's pictures and the software centres' screenshots, from a real game
# in Xvfb under metacity.
screenshots: deps-check
	$(MAKE) build-play
	/usr/bin/python3 -B tests/e2e/screenshots.py $(PLAY_BUILD)/app/tyubelki docs/screenshots

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(WERROR)
	cmake --build $(BUILD) -j$(JOBS)

# The sanitizer build uses clang, so that every change meets a second compiler; clang also
# builds the StrToInt fuzzer, which ctest runs there for 20 s. A folder configured for
# another compiler (or another clang) is started afresh, since CMake keeps the compiler it
# first found.
build-asan:
	@if [ -f $(ASAN_BUILD)/CMakeCache.txt ] && \
	  ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*/clang++-$(ASAN_CLANG)$$' $(ASAN_BUILD)/CMakeCache.txt; then \
	  echo "$(ASAN_BUILD) was configured for another compiler: starting it afresh"; rm -rf $(ASAN_BUILD); fi
	CC=clang-$(ASAN_CLANG) CXX=clang++-$(ASAN_CLANG) cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug \
	  -DTYUBELKI_SANITIZE=ON $(WERROR)
	cmake --build $(ASAN_BUILD) -j$(JOBS)

# The layer without its X backend, as on a system that has only Wayland: the game,
# the layer's own tests, which run offscreen, and how the game starts.
NOX_TARGETS = tyubelki layer_system_test layer_window_test layer_visibility_test layer_paint_test layer_input_test \
              layer_controls_test layer_desktop_test layer_language_test layer_table_test
build-nox:
	cmake -S . -B $(NOX_BUILD) -DCMAKE_BUILD_TYPE=Release -DTYUBELKI_X11=OFF $(WERROR)
	cmake --build $(NOX_BUILD) -j$(JOBS) --target $(NOX_TARGETS)

# `make windows`: the game for 64-bit Windows, cross-built with Debian's MinGW-w64
# against Qt 6.4.2 built from Debian's own source, once per machine, into a cache
# folder (windows/build-qt.sh: 27 minutes on two quiet cores; where apt offers another
# Qt than 6.4.2 it stops with one line saying so). It writes the game's
# folder with its DLLs, a zip of it and an installer into $(WINDOWS_BUILD)
# (windows/windows.cmake, windows/package.sh). Qt's configure runs perl (syncqt).
WINDOWS_BUILD ?= build-windows
WINDOWS_TESTING ?= OFF
# qt6-translations-l10n: Qt's own Russian (qtbase_ru.qm), the same for every system, shipped with the game.
WINDOWS_PACKAGES = cmake ninja-build dpkg-dev xz-utils perl qt6-base-dev qt6-translations-l10n g++-mingw-w64-x86-64-posix nsis zip
# Under Wine in Xvfb with metacity, for make check: `wine` holds the commands wine64 lacks,
# fonts-wine the fonts Wine offers for Windows' own (only recommended by Wine), and
# fonts-liberation the sans serif the game falls back on where Wine has no outline one.
WINDOWS_CHECK_PACKAGES = $(WINDOWS_PACKAGES) wine wine64 fonts-wine fonts-liberation xvfb metacity xdotool x11-utils x11-xkb-utils imagemagick

deps-windows:
	@./tools/install-deps.sh $(if $(filter ON,$(WINDOWS_TESTING)),$(WINDOWS_CHECK_PACKAGES),$(WINDOWS_PACKAGES))
	@./tools/enable-deb-src.sh

# Qt's own qt-cmake configures the game against it; the toolchain it chains to is
# named afresh, as the cache may have been built from another clone.
windows: deps-windows
	qt=$$(./windows/build-qt.sh) && \
	  "$$qt/bin/qt-cmake" -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	    -DQT_CHAINLOAD_TOOLCHAIN_FILE=$(CURDIR)/windows/mingw-w64.cmake \
	    -DBUILD_TESTING=$(WINDOWS_TESTING)
	cmake --build $(WINDOWS_BUILD) -j$(JOBS) --target windows_package

# The Windows build with its tests, the tests run under Wine (one Wine prefix for
# the build, made on first use), the game played under Wine in Xvfb; then the
# prefix's Wine server is ended. The last part of make check.
check-windows: WINDOWS_TESTING = ON
check-windows: windows
	cmake --build $(WINDOWS_BUILD) -j$(JOBS)
	cd $(WINDOWS_BUILD) && { ctest --output-on-failure -j$(JOBS); status=$$?; \
	  WINEPREFIX=$$PWD/wine wineserver -k 2>/dev/null; exit $$status; }

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(NOX_BUILD) $(PLAY_BUILD) $(WINDOWS_BUILD)

# The game for 64-bit Windows, cross-built on Debian with MinGW-w64
# (windows/mingw-w64.cmake) against the Qt that windows/build-qt.sh builds:
# the .exe's subsystem, icon and version; the folder a player gets, its zip and
# its installer (the target windows_package); and the tests, run under Wine.
# The top-level CMakeLists.txt includes this file last, when building for Windows.

# A program with windows and no console, as Windows starts a game; the icon and
# the version Explorer shows come from a resource script.
enable_language(RC)
set(TYUBELKI_ICON ${CMAKE_SOURCE_DIR}/pictures/tyubelki.ico)
configure_file(${CMAKE_CURRENT_LIST_DIR}/tyubelki.rc.in ${CMAKE_BINARY_DIR}/tyubelki.rc @ONLY)
target_sources(tyubelki PRIVATE ${CMAKE_BINARY_DIR}/tyubelki.rc)
# The mark the installer looks for while the game runs (RunningMark.cpp).
target_sources(tyubelki PRIVATE ${CMAKE_CURRENT_LIST_DIR}/RunningMark.cpp)
set_target_properties(tyubelki PROPERTIES WIN32_EXECUTABLE ON)

# The pictures are compiled in by the host's rcc, which compresses with zstd
# where it can; Qt for Windows is built without zstd, so rcc keeps to zlib.
set_property(TARGET pictures APPEND PROPERTY AUTORCC_OPTIONS --no-zstd)

# The player's folder, the zip and the installer, in the build folder.
add_custom_target(windows_package
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/package.sh $<TARGET_FILE:tyubelki> ${QT6_INSTALL_PREFIX}
          ${CMAKE_CXX_COMPILER} ${PROJECT_VERSION} ${CMAKE_BINARY_DIR}
  DEPENDS tyubelki
  VERBATIM)

if(NOT BUILD_TESTING)
  return()
endif()

# The tests run under Wine: CTest starts each test program through wine-run.sh,
# with the build's own Wine prefix and Qt's and the MinGW runtime's DLLs on
# Wine's search path.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE cxx_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
                OUTPUT_VARIABLE thread_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(cxx_runtime ${cxx_runtime} DIRECTORY)
get_filename_component(thread_runtime ${thread_runtime} DIRECTORY)
set(TYUBELKI_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine)
# Offscreen, Qt on Windows takes its fonts from one folder rather than from
# Windows: the tests' folder holds the fonts a program has under Wine, Wine's own
# (fonts-wine) and the host's Liberation Sans.
set(test_fonts ${CMAKE_BINARY_DIR}/fonts)
file(GLOB fonts /usr/share/wine/fonts/*.ttf /usr/share/fonts/truetype/liberation/LiberationSans-*.ttf)
file(MAKE_DIRECTORY ${test_fonts})
foreach(font IN LISTS fonts)
  get_filename_component(name ${font} NAME)
  file(CREATE_LINK ${font} ${test_fonts}/${name} SYMBOLIC)
endforeach()
# Of the QT_ variables, the program gets the fonts' folder and those the tests set
# themselves (QT_QPA_PLATFORM), never the shell's own.
set(TYUBELKI_WINE_RUN /usr/bin/env QT_QPA_FONTDIR=Z:${test_fonts}
    "TYUBELKI_WINE_QT=QT_QPA_PLATFORM QT_QPA_FONTDIR"
    ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${TYUBELKI_WINE_PREFIX}
    ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} ${cxx_runtime} ${thread_runtime} --)
set(test_programs "")
foreach(room IN ITEMS layer layer/standin game pictures)
  get_property(room_programs DIRECTORY ${CMAKE_SOURCE_DIR}/tests/${room} PROPERTY BUILDSYSTEM_TARGETS)
  list(APPEND test_programs ${room_programs})
endforeach()
set_target_properties(${test_programs} PROPERTIES CROSSCOMPILING_EMULATOR "${TYUBELKI_WINE_RUN}")

# wine-run.sh itself, with stand-ins for Wine: what it hands the test programs.
add_test(NAME wine_run
         COMMAND /usr/bin/python3 -B -m wine.test_wine_run ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
set_tests_properties(wine_run PROPERTIES WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/e2e)

# What Windows itself says of the game's windows, for the end-to-end test: their
# places and frames, their title-bar styles, and whether they answer messages.
enable_language(C)
add_executable(winprobe ${CMAKE_CURRENT_LIST_DIR}/winprobe.c)
set_target_properties(winprobe PROPERTIES AUTOMOC OFF AUTORCC OFF)
target_link_options(winprobe PRIVATE -municode -static)

# The game as a player gets it, under Wine in Xvfb with metacity: it plays a
# round, its windows stand where they belong with the frames Windows gives them,
# and it keeps reading its messages through a shuffle.
add_test(NAME wine_game
         COMMAND /usr/bin/python3 -B -m wine.test_wine_game
                 ${CMAKE_BINARY_DIR}/Tyubelki/tyubelki.exe $<TARGET_FILE:winprobe>)
set_tests_properties(wine_game PROPERTIES LABELS e2e TIMEOUT 400
                     WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/e2e)

# Every caption whole under Wine's own Windows platform at 96, 120, 144 and 192
# dots per inch (100 to 200 %), in Xvfb with metacity.
add_test(NAME wine_captions
         COMMAND /usr/bin/python3 -B -m wine.test_wine_captions $<TARGET_FILE:captions_test>
                 ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}
                 ${cxx_runtime} ${thread_runtime})
set_tests_properties(wine_captions PROPERTIES LABELS e2e TIMEOUT 400
                     WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/e2e)

# The installer under Wine: a Windows older than 10 refused, an upgrade over an
# earlier version that shipped one file more, the uninstall, and both kept off
# the files while the game runs.
add_test(NAME wine_installer
         COMMAND /usr/bin/python3 -B -m wine.test_wine_installer
                 ${CMAKE_BINARY_DIR}/Tyubelki ${PROJECT_VERSION}
                 ${CMAKE_BINARY_DIR}/tyubelki-${PROJECT_VERSION}-windows-x64-setup.exe)
set_tests_properties(wine_installer PROPERTIES LABELS e2e TIMEOUT 600
                     WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/e2e)

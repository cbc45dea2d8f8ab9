# The pictures: sizes, stored kinds, the cheat's hand, and drawpictures redrawing the same bytes.
add_executable(pictures_test pictures_test.cpp PictureComparison.cpp)
target_link_libraries(pictures_test PRIVATE Qt6::Gui Qt6::Test pictures)
target_compile_definitions(pictures_test PRIVATE
  DRAWPICTURES="$<TARGET_FILE:drawpictures>"
  PICTURES_DIR="${CMAKE_SOURCE_DIR}/pictures")
add_dependencies(pictures_test drawpictures)
add_test(NAME pictures COMMAND pictures_test)
set_tests_properties(pictures PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)

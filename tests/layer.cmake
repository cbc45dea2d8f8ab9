# The toolkit layer's own tests. Most stand on small forms of their own and need
# only the layer; the table's pixel truths use the real main window.

function(tyubelki_layer_test name)
  add_executable(${name}_test ${name}_test.cpp LayerProbe.h)
  target_link_libraries(${name}_test PRIVATE vcl Qt6::Test)
  add_test(NAME ${name} COMMAND ${name}_test)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

tyubelki_layer_test(layer_system)
tyubelki_layer_test(layer_window)
tyubelki_layer_test(layer_visibility)
tyubelki_layer_test(layer_paint)
tyubelki_layer_test(layer_input)
tyubelki_layer_test(layer_controls)
tyubelki_layer_test(layer_desktop)

# The main window as the fixture: the curtains, the hands, the cups, the title.
tyubelki_gui_test(layer_table LayerProbe.h)

# The waits on a real X server (Xvfb, no window manager): a liveness ping is
# answered during a wait, while input and a close request wait for the handler.
if(TYUBELKI_X11)
  add_executable(layer_liveness_test layer_liveness_test.cpp LayerProbe.h)
  target_link_libraries(layer_liveness_test PRIVATE vcl Qt6::Test ${XCB_LIBRARY})
  add_test(NAME layer_liveness
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/with_xvfb.sh $<TARGET_FILE:layer_liveness_test>)
endif()

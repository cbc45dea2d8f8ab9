add_executable(sysutils_test sysutils_test.cpp)
target_link_libraries(sysutils_test PRIVATE vcl Qt6::Test)
add_test(NAME sysutils COMMAND sysutils_test)

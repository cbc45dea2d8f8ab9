# A Qt 6 older than the game needs, as Ubuntu 22.04 ships it: the configure test
# points CMake here alone and expects it to name the version it refuses.
set(PACKAGE_VERSION 6.2.4)
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()

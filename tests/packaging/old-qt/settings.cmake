# The configure test's settings: this folder's Qt in sight, the system's own out of it.
set(CMAKE_PREFIX_PATH ${CMAKE_CURRENT_LIST_DIR} CACHE PATH "")
set(CMAKE_IGNORE_PREFIX_PATH /usr / CACHE STRING "")

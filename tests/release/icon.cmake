# The icon the build drew is the one drawn everywhere else, byte for byte:
# a drawing that comes out otherwise (another Python, a changed shape, an
# image stored upside down) fails here. After a change to the drawing that
# is meant, look at the icon and put its new SHA-256 here.
# Usage: cmake -DICON=netmend.ico -P icon.cmake
set(expected 31e98a51bc08d1f0e1221fbbd985964b1593af40cb3f8892e03bb54bc8007c34)
file(SHA256 ${ICON} drawn)
if(NOT drawn STREQUAL expected)
  message(FATAL_ERROR "${ICON} has the SHA-256 ${drawn}, not ${expected}")
endif()
message(STATUS "icon as pinned: ${drawn}")

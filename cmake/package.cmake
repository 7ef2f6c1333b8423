# The release package: netmend-<major>.<minor>.<patch>-<target>.zip with the program,
# a README.txt for Windows users and the license, both with CR LF line ends,
# and SHA256SUMS beside it. `--target package` runs cmake/release.py, which
# makes the zip the same byte for byte for the same commit and signs the
# program when a key is given (see there).
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(NETMEND_TARGET_NAME win32)
else()
  set(NETMEND_TARGET_NAME win64)
endif()
set(NETMEND_PACKAGE_FILE
    "netmend-${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}-${NETMEND_TARGET_NAME}.zip")
# README.txt's title, underlined to its length.
set(NETMEND_README_TITLE
    "netmend ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH} - Internet connection repair for Windows")
string(LENGTH "${NETMEND_README_TITLE}" title_length)
string(REPEAT "=" ${title_length} NETMEND_README_UNDERLINE)
configure_file(${CMAKE_SOURCE_DIR}/cmake/README.txt.in
               ${CMAKE_BINARY_DIR}/package/README.txt NEWLINE_STYLE CRLF)
configure_file(${CMAKE_SOURCE_DIR}/LICENSE
               ${CMAKE_BINARY_DIR}/package/LICENSE.txt NEWLINE_STYLE CRLF)
install(TARGETS netmend RUNTIME DESTINATION .)
install(FILES ${CMAKE_BINARY_DIR}/package/README.txt
              ${CMAKE_BINARY_DIR}/package/LICENSE.txt DESTINATION .)

# Earlier builds made the package with CPack; CMake keeps the name
# "package" for CPack while its configuration lies in the build directory.
file(REMOVE ${CMAKE_BINARY_DIR}/CPackConfig.cmake
            ${CMAKE_BINARY_DIR}/CPackSourceConfig.cmake)
add_custom_target(package
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/release.py
          ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${NETMEND_PACKAGE_FILE}
          $<TARGET_FILE:netmend> ${CMAKE_BINARY_DIR}/package/README.txt
          ${CMAKE_BINARY_DIR}/package/LICENSE.txt ${PROJECT_HOMEPAGE_URL}
          ${NETMEND_TOOLCHAIN}
  COMMENT "Making ${NETMEND_PACKAGE_FILE} and SHA256SUMS"
  VERBATIM)
add_dependencies(package netmend)

# The release package: netmend-<major>.<minor>-<target>.zip with the program,
# a README.txt for Windows users and the license, both with CR LF line ends.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(NETMEND_TARGET_NAME win32)
else()
  set(NETMEND_TARGET_NAME win64)
endif()
configure_file(${CMAKE_SOURCE_DIR}/cmake/README.txt.in
               ${CMAKE_BINARY_DIR}/package/README.txt NEWLINE_STYLE CRLF)
configure_file(${CMAKE_SOURCE_DIR}/LICENSE
               ${CMAKE_BINARY_DIR}/package/LICENSE NEWLINE_STYLE CRLF)
install(TARGETS netmend RUNTIME DESTINATION .)
install(FILES ${CMAKE_BINARY_DIR}/package/README.txt
              ${CMAKE_BINARY_DIR}/package/LICENSE DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME netmend)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME
    "netmend-${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}-${NETMEND_TARGET_NAME}")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/_CPack)
include(CPack)

# Builds netmend.exe and the release package a second time, from the same
# sources in another build directory and later, and fails unless the two
# executables, the two zips and the two SHA256SUMS are byte for byte the
# same.
# Run with -DSOURCE_DIR=... -DTOOLCHAIN=... -DFIRST_DIR=<build dir>
#          -DPACKAGE=<zip name> -DWORK_DIR=...
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}
          -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DCMAKE_BUILD_TYPE=Release
          -DBUILD_TESTING=OFF
  OUTPUT_QUIET RESULT_VARIABLE configured)
if(configured)
  message(FATAL_ERROR "configuring the second build failed")
endif()
foreach(dir IN ITEMS ${FIRST_DIR} ${WORK_DIR})
  execute_process(
    COMMAND ${CMAKE_COMMAND} --build ${dir} --target package
    OUTPUT_QUIET RESULT_VARIABLE built)
  if(built)
    message(FATAL_ERROR "building the package in ${dir} failed")
  endif()
endforeach()
foreach(file IN ITEMS netmend.exe ${PACKAGE} SHA256SUMS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E compare_files ${FIRST_DIR}/${file}
            ${WORK_DIR}/${file}
    RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "two builds of the same sources differ: "
                        "${FIRST_DIR}/${file} and ${WORK_DIR}/${file}")
  endif()
endforeach()
message(STATUS "two builds are byte for byte the same: netmend.exe, "
               "${PACKAGE}, SHA256SUMS")
file(REMOVE_RECURSE ${WORK_DIR})

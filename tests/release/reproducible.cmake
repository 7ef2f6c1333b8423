# Builds netmend.exe a second time, from the same sources in another build
# directory, and fails unless the two executables are byte for byte the same.
# Run with -DSOURCE_DIR=... -DTOOLCHAIN=... -DFIRST=<netmend.exe> -DWORK_DIR=...
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}
          -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DCMAKE_BUILD_TYPE=Release
          -DBUILD_TESTING=OFF
  OUTPUT_QUIET RESULT_VARIABLE configured)
if(configured)
  message(FATAL_ERROR "configuring the second build failed")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR} --target netmend
  OUTPUT_QUIET RESULT_VARIABLE built)
if(built)
  message(FATAL_ERROR "the second build failed")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E compare_files ${FIRST} ${WORK_DIR}/netmend.exe
  RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "two builds of the same sources differ: ${FIRST} and "
                      "${WORK_DIR}/netmend.exe")
endif()
message(STATUS "two builds are byte for byte the same")
file(REMOVE_RECURSE ${WORK_DIR})

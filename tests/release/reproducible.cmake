# Builds netmend.exe and the release package twice more, in two other build
# directories one after the other, and fails unless the two zips and the
# two SHA256SUMS are byte for byte the same, and both executables the same
# as the one under test. The build under test is left alone: the other
# tests are running its programs.
# Run with -DSOURCE_DIR=... -DTOOLCHAIN=... -DFIRST=<netmend.exe>
#          -DPACKAGE=<zip name> -DWORK_DIR=...
file(REMOVE_RECURSE ${WORK_DIR})
set(builds ${WORK_DIR}/a ${WORK_DIR}/another/b)
foreach(dir IN LISTS builds)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${dir}
            -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DCMAKE_BUILD_TYPE=Release
            -DBUILD_TESTING=OFF
    OUTPUT_QUIET RESULT_VARIABLE configured)
  if(configured)
    message(FATAL_ERROR "configuring the build in ${dir} failed")
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} --build ${dir} --target package
    OUTPUT_QUIET RESULT_VARIABLE built)
  if(built)
    message(FATAL_ERROR "building the package in ${dir} failed")
  endif()
endforeach()

function(expect_same first second)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${first} ${second}
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "two builds of the same sources differ: ${first} "
                        "and ${second}")
  endif()
endfunction()
list(GET builds 0 a)
list(GET builds 1 b)
expect_same(${FIRST} ${a}/netmend.exe)
expect_same(${FIRST} ${b}/netmend.exe)
expect_same(${a}/${PACKAGE} ${b}/${PACKAGE})
expect_same(${a}/SHA256SUMS ${b}/SHA256SUMS)
message(STATUS "three builds are byte for byte the same: netmend.exe; two "
               "packages: ${PACKAGE}, SHA256SUMS")
file(REMOVE_RECURSE ${WORK_DIR})

# The thread model whose static C++ runtime starts on Windows XP. Up to
# GCC 12 that is the win32 model, which keeps winpthread out of the link.
# From GCC 13 on, the win32 model's threads are built on Windows Vista's
# condition variables (InitializeConditionVariable, GetThreadId, ...),
# which every program linked with it then imports; there the posix model
# (winpthreads, built on what XP has) takes its place. scripts/packages.txt
# installs the one each Debian needs.
set(NETMEND_THREAD_MODEL posix)
find_program(NETMEND_WIN32_MODEL_CXX ${NETMEND_TRIPLET}-g++-win32)
if(NETMEND_WIN32_MODEL_CXX)
  execute_process(COMMAND ${NETMEND_WIN32_MODEL_CXX} -dumpversion
                  OUTPUT_VARIABLE netmend_win32_model_version
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(netmend_win32_model_version VERSION_LESS 13)
    set(NETMEND_THREAD_MODEL win32)
  endif()
endif()
set(CMAKE_C_COMPILER ${NETMEND_TRIPLET}-gcc-${NETMEND_THREAD_MODEL})
set(CMAKE_CXX_COMPILER ${NETMEND_TRIPLET}-g++-${NETMEND_THREAD_MODEL})
set(CMAKE_RC_COMPILER ${NETMEND_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${NETMEND_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Tests run under Wine, in the prefix that the test presets name.
find_program(NETMEND_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${NETMEND_WINE})

# Shared by the two MinGW-w64 toolchains; ZEMKO_MINGW_TRIPLE names the target.
set(CMAKE_SYSTEM_NAME Windows)
# The win32 thread model: Zemko has one thread, and the posix model's static run time
# (winpthread, which the unwinder pulls in) would add about 30 KB to the shipped executable.
set(CMAKE_C_COMPILER ${ZEMKO_MINGW_TRIPLE}-gcc-win32)
set(CMAKE_CXX_COMPILER ${ZEMKO_MINGW_TRIPLE}-g++-win32)
set(CMAKE_RC_COMPILER ${ZEMKO_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${ZEMKO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Static run time: the executables import only system DLLs. The program's layers carry both
# machine code and link-time-optimisation code (see src/app); only Zemko.exe links the second,
# since MinGW's linker rejects a mix of the two kinds of object defining the same inline
# function, and every other program links the first.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -fno-use-linker-plugin")
# Tests run under Wine, with the loader of the build's bitness (scripts/wine-run picks it). Where
# this machine cannot run 32-bit code the 32-bit build's tests still list and run through it, in
# the emulated PC (scripts/vm32), where listing a program's tests takes far longer.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
# ZEMKO_TESTS_EMULATED says so; the limits that only catch a hang are then longer.
set(ZEMKO_TESTS_EMULATED FALSE)
if(ZEMKO_MINGW_TRIPLE STREQUAL "i686-w64-mingw32")
  execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/can-run-32-bit
                  RESULT_VARIABLE zemko_cannot_run_32_bit)
  if(zemko_cannot_run_32_bit)
    set(ZEMKO_TESTS_EMULATED TRUE)
  endif()
endif()
set(ZEMKO_DISCOVERY_TIMEOUT 60)
if(ZEMKO_TESTS_EMULATED)
  set(ZEMKO_DISCOVERY_TIMEOUT 600)
endif()

# Shared part of the MinGW-w64 toolchain files; they set ZJ_MINGW_TRIPLE and
# ZJ_WINE_LOADER first. Programs run under Wine through ctest's emulator.
set(CMAKE_SYSTEM_NAME Windows)
if(ZJ_MINGW_TRIPLE MATCHES "^x86_64")
    set(CMAKE_SYSTEM_PROCESSOR x86_64)
else()
    set(CMAKE_SYSTEM_PROCESSOR i686)
endif()

# The -posix variants give std::thread and std::mutex, which GoogleTest needs.
set(CMAKE_C_COMPILER   ${ZJ_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZJ_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${ZJ_MINGW_TRIPLE}-windres)
set(CMAKE_AR           ${ZJ_MINGW_TRIPLE}-ar)
set(CMAKE_RANLIB       ${ZJ_MINGW_TRIPLE}-ranlib)

set(CMAKE_FIND_ROOT_PATH /usr/${ZJ_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${ZJ_WINE_LOADER})

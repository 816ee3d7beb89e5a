# Tests of Windows code: GoogleTest cross-built from Debian's sources, each test
# program registered with ctest and run through CMAKE_CROSSCOMPILING_EMULATOR
# (wine) in this build tree's own Wine prefix.

set(ZJ_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH "Wine prefix of this build tree")

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

enable_testing()

# zj_add_test(<name> SOURCES <files...> [LIBS <targets...>] [WINDOWS] [TIMEOUT <s>])
#   Builds <name>.exe into the program folder (so it finds the suite's DLLs as
#   the program does) and registers it as one ctest test. WINDOWS marks tests
#   that open windows: they need the Xvfb display that tools/test.sh starts.
#   Every test has a time-out, so a message box that nobody closes fails the
#   test instead of hanging the run. The tests take turns: they all share one
#   Wine desktop, and a window of one test would take the focus, the
#   foreground or the keys from the windows of another.
function(zj_add_test name)
    cmake_parse_arguments(T "WINDOWS" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 60)
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock ${T_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set(labels wine)
    if(T_WINDOWS)
        list(APPEND labels windows)
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        LABELS "${labels}"
        RESOURCE_LOCK desktop
        WORKING_DIRECTORY ${ZJ_BIN_DIR}
        ENVIRONMENT "WINEPREFIX=${ZJ_WINEPREFIX};WINEDEBUG=-all;ZJ_SCREENS_DIR=${ZJ_SCREENS_DIR}")
endfunction()

# zj_plain_exports(<target>): a DLL whose exports outside programs bind by
# their bare names (GetProcAddress "Ymr_Init"), not by the @N-decorated ones.
function(zj_plain_exports target)
    target_link_options(${target} PRIVATE -Wl,--kill-at)
    set_target_properties(${target} PROPERTIES PREFIX "")
endfunction()

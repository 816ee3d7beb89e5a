# Tests of Windows code: GoogleTest cross-built from Debian's sources, each test
# program registered with ctest and run through CMAKE_CROSSCOMPILING_EMULATOR
# (wine) in this build tree's own Wine prefix.

set(ZJ_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH "Wine prefix of this build tree")

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

enable_testing()

# The program folder as Windows programs name it: Z: is the Linux root in
# every Wine prefix.
string(REPLACE "/" "\\" ZJ_BIN_DIR_WINDOWS "Z:${ZJ_BIN_DIR}")

# zj_add_test(<name> SOURCES <files...> [LIBS <targets...>] [WINDOWS] [TIMEOUT <s>])
#   Builds <name>.exe into a folder of its own, <build>/tests/<name>/, and
#   runs it there as one ctest test: what it writes (logs, data files, event
#   files) stays in that folder, and the program folder holds only the
#   program. The suite's DLLs are found through WINEPATH, which puts the
#   program folder on the DLL search path; ZJ_PROGRAM_DIR names it for tests
#   that copy from it (uitest::SuiteFolder).
#   WINDOWS marks tests that show windows: they need the Xvfb display that
#   tools/test.sh starts, and they take turns on it (the desktop lock), since
#   a window of one test would take the focus, the foreground or the keys
#   from the windows of another. Tests without windows run side by side.
#   Tests that share other state (a registry key, a file of the Windows
#   folder) add a lock of their own. Every test has a time-out, so a message
#   box that nobody closes fails the test instead of hanging the run.
function(zj_add_test name)
    cmake_parse_arguments(T "WINDOWS" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 60)
    endif()
    set(folder ${ZJ_TEST_DIR}/${name})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock ${T_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${folder})
    add_test(NAME ${name} COMMAND ${name})
    set(labels wine)
    if(T_WINDOWS)
        list(APPEND labels windows)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK desktop)
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        LABELS "${labels}"
        WORKING_DIRECTORY ${folder}
        ENVIRONMENT "WINEPREFIX=${ZJ_WINEPREFIX};WINEDEBUG=-all;WINEPATH=${ZJ_BIN_DIR_WINDOWS};ZJ_PROGRAM_DIR=${ZJ_BIN_DIR};ZJ_SCREENS_DIR=${ZJ_SCREENS_DIR}")
endfunction()

# zj_standin(<target>): a stand-in of a platform piece, built beside the
#   program that installs it into the prefix (platform/setup), not into the
#   program folder, and carrying the C++ runtime inside, as a system
#   library does not depend on the one a program brings.
function(zj_standin target)
    set_target_properties(${target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${ZJ_STANDIN_DIR}
        LIBRARY_OUTPUT_DIRECTORY ${ZJ_STANDIN_DIR})
    target_link_options(${target} PRIVATE -static)
endfunction()

# zj_use_standins(<test>): the test runs after our stand-ins of platform
#   pieces are installed in the prefix (platform/setup, the fixture
#   "standins"), which ctest runs once before the first such test, also
#   when only some tests are chosen.
function(zj_use_standins test)
    set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED standins)
endfunction()

# zj_test_files(<target> TESTS <tests...> [FOLDER <sub>] [COPY])
#   A program or library that tests start or load from their own folder (a
#   probe program, a second module): built into the first test's folder (or
#   its <sub> folder) and copied into the others' before they run. With COPY
#   the target is one of the suite's own and stays in the program folder;
#   each test gets a copy, for code that loads it from beside the running
#   program.
function(zj_test_files target)
    cmake_parse_arguments(F "COPY" "FOLDER" "TESTS" ${ARGN})
    set(built)
    foreach(test IN LISTS F_TESTS)
        set(folder ${ZJ_TEST_DIR}/${test})
        if(F_FOLDER)
            string(APPEND folder /${F_FOLDER})
        endif()
        if(NOT F_COPY AND NOT built)
            set_target_properties(${target} PROPERTIES
                RUNTIME_OUTPUT_DIRECTORY ${folder}
                LIBRARY_OUTPUT_DIRECTORY ${folder})
            set(built ${folder})
            add_dependencies(${test} ${target})
        else()
            # Always run, and cheap: the copy is made only when it differs.
            add_custom_target(${test}_${target}
                COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
                COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${target}> ${folder}
                VERBATIM)
            add_dependencies(${test}_${target} ${target})
            add_dependencies(${test} ${test}_${target})
        endif()
    endforeach()
endfunction()

# zj_plain_exports(<target>): a DLL whose exports outside programs bind by
# their bare names (GetProcAddress "Ymr_Init"), not by the @N-decorated ones.
function(zj_plain_exports target)
    target_link_options(${target} PRIVATE -Wl,--kill-at)
    set_target_properties(${target} PROPERTIES PREFIX "")
endfunction()

# zj_def_exports(<target> <def-file>): a DLL whose __stdcall exports the
#   callers link through an import library. On 32-bit Windows the callers'
#   calls are decorated (_VyxNotify@8) while the DLL exports bare names, so
#   the import library is made from the decorated list with dlltool -k; the
#   one the linker writes would carry bare symbols nobody calls. 64-bit
#   builds drop the suffixes.
function(zj_def_exports target exports)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${exports})
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        target_sources(${target} PRIVATE ${exports})
        find_program(ZJ_DLLTOOL ${ZJ_MINGW_TRIPLE}-dlltool REQUIRED)
        get_filename_component(dll_name ${exports} NAME_WE)
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND ${ZJ_DLLTOOL} -k -d ${exports} -D ${dll_name}.dll -l $<TARGET_LINKER_FILE:${target}>
            VERBATIM)
    else()
        file(READ ${exports} text)
        string(REGEX REPLACE "@[0-9]+" "" text "${text}")
        get_filename_component(def_name ${exports} NAME)
        file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${def_name} "${text}")
        target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${def_name})
    endif()
endfunction()

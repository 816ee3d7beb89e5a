# The program folder holds stripped binaries; their debug information lies in
# <folder>/.debug/<file>.debug, which each binary names in its debug link, so
# a debugger still finds it. Debug sections are not loaded to run a program,
# but Wine maps and reads files whole, and they are most of each file (the
# C++ runtime's libstdc++-6.dll alone carries 19 MB): stripped, start-up
# takes less time and memory.

if(NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "objcopy of the MinGW-w64 toolchain not found")
endif()

# The commands that move the debug information of <folder>/<name> into
# <folder>/.debug/<name>.debug; in the variable named by <out>.
function(zj_split_debug_commands out folder name)
    set(debug ${folder}/.debug/${name}.debug)
    set(${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/.debug
        COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${folder}/${name} ${debug}
        COMMAND ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=${debug} ${folder}/${name}
        PARENT_SCOPE)
endfunction()

# zj_split_debug(<targets...>): after each build of these program-folder
# targets.
function(zj_split_debug)
    foreach(target IN LISTS ARGN)
        zj_split_debug_commands(commands $<TARGET_FILE_DIR:${target}> $<TARGET_FILE_NAME:${target}>)
        add_custom_command(TARGET ${target} POST_BUILD ${commands} VERBATIM)
    endforeach()
endfunction()

# zj_copy_split(<file> <folder>): copies a prebuilt binary (the C++ runtime's
# DLLs) into the folder at build time, split the same way.
function(zj_copy_split file folder)
    cmake_path(GET file FILENAME name)
    zj_split_debug_commands(commands ${folder} ${name})
    add_custom_command(OUTPUT ${folder}/${name} ${folder}/.debug/${name}.debug
        COMMAND ${CMAKE_COMMAND} -E copy ${file} ${folder}/${name}
        ${commands}
        DEPENDS ${file}
        VERBATIM)
    string(MAKE_C_IDENTIFIER "runtime_${name}" target)
    add_custom_target(${target} ALL DEPENDS ${folder}/${name})
endfunction()

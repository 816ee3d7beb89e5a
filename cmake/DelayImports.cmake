# zj_delay_imports(<target> <library>...): the target loads each of the
# system's libraries named (ole32, wininet, ...) at the first call into it
# instead of at its own start. For each library an import library of
# delay-loaded functions is made with dlltool from the functions of the
# toolchain's own import library, and linked ahead of it; the target's
# load hook (cmake/src/DelayLoadHook.c, added to it here) takes each such
# library by full path from the system folder.
set(ZJ_DELAY_HOOK ${CMAKE_CURRENT_LIST_DIR}/src/DelayLoadHook.c)
set(ZJ_DELAY_DEF ${CMAKE_CURRENT_LIST_DIR}/delaydef.sh)

function(zj_delay_import_library name)
    if(TARGET zj_delay_${name})
        return()
    endif()
    execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=lib${name}.a
                    OUTPUT_VARIABLE plain OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${plain}" OR NOT EXISTS "${plain}")
        message(FATAL_ERROR "no import library lib${name}.a in the toolchain")
    endif()
    set(dir ${CMAKE_BINARY_DIR}/delayimp)
    set(def ${dir}/${name}.def)
    set(lib ${dir}/lib${name}_delay.a)
    # 32-bit names carry a leading underscore and their @n, which the def
    # file keeps without the underscore; -k imports them by the bare name.
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        set(strip 1)
        set(kill -k)
    else()
        set(strip 0)
        set(kill)
    endif()
    add_custom_command(OUTPUT ${lib}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND sh ${ZJ_DELAY_DEF} ${CMAKE_NM} ${plain} ${name}.dll ${def} ${strip}
        COMMAND ${CMAKE_DLLTOOL} ${kill} -d ${def} -y ${lib} -D ${name}.dll
        DEPENDS ${plain} ${ZJ_DELAY_DEF}
        VERBATIM)
    add_custom_target(zj_delay_${name} DEPENDS ${lib})
    set_property(GLOBAL PROPERTY ZJ_DELAY_LIB_${name} ${lib})
endfunction()

function(zj_delay_imports target)
    foreach(name IN LISTS ARGN)
        zj_delay_import_library(${name})
        get_property(lib GLOBAL PROPERTY ZJ_DELAY_LIB_${name})
        add_dependencies(${target} zj_delay_${name})
        target_link_libraries(${target} PRIVATE ${lib})
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${lib})
    endforeach()
    target_sources(${target} PRIVATE ${ZJ_DELAY_HOOK})
endfunction()

# Settings VyxYmr is built with (cmake -DYMR_...=...): the one-byte scrambling
# key of ymr.cfg and the carrier's Mobile IP defaults. The shared secret is a
# setting of the build, never a literal in the code that reads the file.
set(YMR_SCRAMBLE_KEY "0xA7" CACHE STRING "One-byte XOR key of ymr.cfg (obfuscation only)")
set(YMR_DEFAULT_PRIMARY_HOME_AGENT "192.0.2.1" CACHE STRING
    "Dotted address of the carrier's primary Mobile IP home agent")
set(YMR_DEFAULT_SECONDARY_HOME_AGENT "192.0.2.2" CACHE STRING
    "Dotted address of the carrier's secondary Mobile IP home agent")
set(YMR_DEFAULT_HOME_AGENT_SECRET "plumgravetidexos" CACHE STRING
    "The carrier's default Mobile IP home-agent shared secret")

if(NOT YMR_SCRAMBLE_KEY MATCHES "^0x[0-9A-Fa-f][0-9A-Fa-f]?$")
    message(FATAL_ERROR "YMR_SCRAMBLE_KEY must be one byte, as 0xNN")
endif()
foreach(setting limit IN ZIP_LISTS
        "YMR_DEFAULT_PRIMARY_HOME_AGENT;YMR_DEFAULT_SECONDARY_HOME_AGENT;YMR_DEFAULT_HOME_AGENT_SECRET"
        "15;15;16")
    string(LENGTH "${${setting}}" length)
    if(length EQUAL 0 OR length GREATER limit OR "${${setting}}" MATCHES "[\"\\\\]")
        message(FATAL_ERROR "${setting} must have 1 to ${limit} characters, no quote or backslash")
    endif()
endforeach()

# Writes YmrBuildSettings.h into <folder>.
function(ymr_write_build_settings folder)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/YmrBuildSettings.h.in
                   ${folder}/YmrBuildSettings.h @ONLY)
endfunction()

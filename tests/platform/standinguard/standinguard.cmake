# Builds the two probes of library code (see CMakeLists.txt): the one with
# the platform's own names must compile; in the planted one every line that
# ends in "// planted" must draw the "stand-in only" error, and no other
# error may stand in for it.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target standinguard_partnames
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Library code with the platform's own names does not compile:\n${out}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target standinguard_planted
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0)
    message(FATAL_ERROR "Library code that uses stand-in-only names compiled:\n${out}")
endif()

file(STRINGS ${PLANTED_SOURCE} lines)
set(number 0)
set(planted 0)
set(missed "")
foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "// planted$")
        math(EXPR planted "${planted} + 1")
        if(NOT out MATCHES "planted\\.cpp:${number}:[0-9]+: error: [^\n]*stand-in only")
            string(STRIP "${line}" code)
            list(APPEND missed "  line ${number}: ${code}")
        endif()
    endif()
endforeach()
if(planted EQUAL 0)
    message(FATAL_ERROR "No planted use found in ${PLANTED_SOURCE}")
endif()
if(missed)
    list(JOIN missed "\n" missed)
    message(FATAL_ERROR "Planted uses of stand-in-only names that compiled:\n${missed}\n\nBuild output:\n${out}")
endif()
# Any other error means the probe fails for a reason of its own.
string(REGEX MATCHALL "planted\\.cpp:[0-9]+:[0-9]+: error: [^\n]*" errors "${out}")
foreach(error IN LISTS errors)
    if(NOT error MATCHES "stand-in only")
        message(FATAL_ERROR "The planted probe fails for another reason:\n${error}\n\nBuild output:\n${out}")
    endif()
endforeach()
message(STATUS "${planted} planted uses refused")

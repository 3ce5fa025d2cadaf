# Run with cmake -P: checks mivo_embedded_source_name_problem on names it must accept and
# names it must refuse.
cmake_minimum_required(VERSION 3.25)
include(${MIVO_EMBEDDED_CONTENT_CMAKE})

set(accepted
    "[Factory] Init.xml"
    "[Factory] Complex__A Boom.xml"
    "[Factory] Hardware__Roland__TR-909.xml"
    "[Factory] Gap____Double Separator.xml"
    "Dark (built-in).xml"
    "...__three dots are a name.xml"
    "a.__b.xml"
    "x__..xml")
set(refused
    "..__escape.xml"
    ".__here.xml"
    "[Factory] A__..__..__escape.xml"
    "[Factory] A__.__b.xml"
    "a____..__b.xml")

set(failures "")
foreach(name IN LISTS accepted)
    mivo_embedded_source_name_problem("${name}" problem)
    if(problem)
        string(APPEND failures "\n  refused \"${name}\": ${problem}")
    endif()
endforeach()
foreach(name IN LISTS refused)
    mivo_embedded_source_name_problem("${name}" problem)
    if(NOT problem)
        string(APPEND failures "\n  accepted \"${name}\"")
    endif()
endforeach()

if(failures)
    message(FATAL_ERROR "Source-name check is wrong:${failures}")
endif()

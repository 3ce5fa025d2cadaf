# Embeds content files into the program image with juce_add_binary_data.
#
#   mivo_add_embedded_family(<target> NAMESPACE <ns> HEADER_NAME <header> FOLDER <dir>)
#       Every file of <dir> (hidden files aside), in ascending byte order of the file
#       names. "__" in a file name stands for a folder separator of the installed file.
#       A missing or empty folder gives an empty family: the same header with
#       namedResourceListSize 0, so code using the family builds either way.
#
#   mivo_add_embedded_files(<target> NAMESPACE <ns> HEADER_NAME <header> FILES <file>...)
#       The listed files that exist; when none exists, no target is made and <target>
#       is left undefined.

# Sets <out_var> to a description of what is wrong with an embedded source file name, or
# to an empty string when it can be embedded. A "." or ".." folder part would send the
# installed file out of its target folder.
function(mivo_embedded_source_name_problem name out_var)
    set(problem "")
    if(name MATCHES "[;\n\r]")
        set(problem "a semicolon or line break cannot pass through the build's file lists")
    else()
        set(rest "${name}")
        string(FIND "${rest}" "__" separator)
        while(separator GREATER -1)
            string(SUBSTRING "${rest}" 0 ${separator} part)
            if(part STREQUAL "." OR part STREQUAL "..")
                set(problem "its folder part \"${part}\" would leave the target folder")
                break()
            endif()
            math(EXPR next "${separator} + 2")
            string(SUBSTRING "${rest}" ${next} -1 rest)
            string(FIND "${rest}" "__" separator)
        endwhile()
    endif()
    set(${out_var} "${problem}" PARENT_SCOPE)
endfunction()

# juce_add_binary_data's rule reruns juceaide only when the list of names changes; this
# makes an edit of any listed file rebuild the family too.
function(_mivo_embed_with_juce target namespace header_name)
    juce_add_binary_data(${target} NAMESPACE ${namespace} HEADER_NAME ${header_name} SOURCES ${ARGN})
    # juceaide writes one source per file; every symbol in them has a name of its own, so
    # they compile as a few batches rather than hundreds of objects.
    mivo_compile_in_batches(${target} ${MIVO_EMBEDDED_BATCH_SIZE})
    add_custom_command(
        OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_${target}/JuceLibraryCode/BinaryData1.cpp"
        APPEND DEPENDS ${ARGN})
endfunction()

function(_mivo_add_empty_family target namespace header_name)
    set(folder "${CMAKE_CURRENT_BINARY_DIR}/empty_family_${target}")
    file(CONFIGURE OUTPUT "${folder}/${header_name}" @ONLY CONTENT
"// Generated: this build embeds no file of this family.
#pragma once

namespace @namespace@
{
    const int namedResourceListSize = 0;
    extern const char* namedResourceList[];
    extern const char* originalFilenames[];
    const char* getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes);
    const char* getNamedResourceOriginalFilename (const char* resourceNameUTF8);
}
")
    file(CONFIGURE OUTPUT "${folder}/EmptyFamily.cpp" @ONLY CONTENT
"// Generated: this build embeds no file of this family.
#include \"@header_name@\"

namespace @namespace@
{
    // C++ has no arrays of length zero; namedResourceListSize says the lists are empty.
    const char* namedResourceList[] = { nullptr };
    const char* originalFilenames[] = { nullptr };

    const char* getNamedResource (const char*, int& dataSizeInBytes)
    {
        dataSizeInBytes = 0;
        return nullptr;
    }

    const char* getNamedResourceOriginalFilename (const char*)
    {
        return nullptr;
    }
}
")
    add_library(${target} STATIC "${folder}/EmptyFamily.cpp")
    target_include_directories(${target} INTERFACE "${folder}")
endfunction()

function(mivo_add_embedded_family target)
    cmake_parse_arguments(ARG "" "NAMESPACE;HEADER_NAME;FOLDER" "" ${ARGN})

    file(GLOB candidates LIST_DIRECTORIES false CONFIGURE_DEPENDS "${ARG_FOLDER}/*")
    set(sources "")
    foreach(path IN LISTS candidates)
        # An unbalanced "[" in one name makes CMake join it with the names after it.
        if(NOT EXISTS "${path}")
            message(FATAL_ERROR "Cannot embed \"${path}\": a file name of ${ARG_FOLDER} has an unbalanced "
                                "square bracket, which CMake lists cannot carry.")
        endif()
        get_filename_component(name "${path}" NAME)
        if(name MATCHES "^\\.")
            continue()
        endif()
        mivo_embedded_source_name_problem("${name}" problem)
        if(problem)
            message(FATAL_ERROR "Cannot embed \"${path}\": ${problem}.")
        endif()
        list(APPEND sources "${path}")
    endforeach()

    # All paths share the folder, so this is the byte order of the file names.
    list(SORT sources COMPARE STRING CASE SENSITIVE ORDER ASCENDING)

    if(sources)
        _mivo_embed_with_juce(${target} ${ARG_NAMESPACE} ${ARG_HEADER_NAME} ${sources})
    else()
        _mivo_add_empty_family(${target} ${ARG_NAMESPACE} ${ARG_HEADER_NAME})
    endif()
endfunction()

function(mivo_add_embedded_files target)
    cmake_parse_arguments(ARG "" "NAMESPACE;HEADER_NAME" "FILES" ${ARGN})

    set(sources "")
    foreach(path IN LISTS ARG_FILES)
        # A glob, not EXISTS, so that a file added later reconfigures the build.
        file(GLOB found LIST_DIRECTORIES false CONFIGURE_DEPENDS "${path}")
        list(APPEND sources ${found})
    endforeach()

    if(sources)
        _mivo_embed_with_juce(${target} ${ARG_NAMESPACE} ${ARG_HEADER_NAME} ${sources})
    endif()
endfunction()

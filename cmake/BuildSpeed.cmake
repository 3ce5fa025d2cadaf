# Build-time settings: the project's own sources compile in batches (CMake unity builds),
# so the JUCE and GoogleTest headers are parsed once per batch instead of once per file.
# Turn it off (-DMIVO_UNITY_BUILD=OFF) to check that every file still compiles on its own.
option(MIVO_UNITY_BUILD "Compile the project's own sources in batches" ON)
set(MIVO_UNITY_BATCH_SIZE 8 CACHE STRING "Source files per batch of the project's own code")
set(MIVO_EMBEDDED_BATCH_SIZE 64 CACHE STRING "Embedded content files per compiled batch")
set(MIVO_TEST_SUITES "" CACHE STRING
    "When set, mivo_tests holds only the files of suites matching this regular expression")

# Compiles <target>'s own sources in batches of <batch_size>. Sources a target takes from
# JUCE's modules are left out: each module is one translation unit already.
function(mivo_compile_in_batches target batch_size)
    if(NOT MIVO_UNITY_BUILD)
        return()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
                                               UNITY_BUILD_BATCH_SIZE ${batch_size})
    # A batch's source includes each file, and GCC then reads a file's anonymous-namespace
    # test fixtures as if they came from a header: hundreds of warnings about a linkage that
    # is the one a file compiled alone has.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    get_target_property(target_dir ${target} SOURCE_DIR)
    get_property(juce_modules GLOBAL PROPERTY _juce_module_names)
    list(APPEND juce_modules juce_audio_plugin_client_utils)
    foreach(module IN LISTS juce_modules)
        if(TARGET ${module})
            get_target_property(module_sources ${module} INTERFACE_SOURCES)
            if(module_sources)
                set_source_files_properties(${module_sources} DIRECTORY "${target_dir}"
                                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
            endif()
        endif()
    endforeach()
endfunction()

# Narrows <target> to the test files that define a suite whose name matches <pattern> (a
# CMake regular expression), so that a configuration running only some suites compiles
# only their files. Files defining no test (shared helpers, the entry point) stay.
function(mivo_keep_test_files target pattern)
    get_target_property(target_dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(kept "")
    foreach(source IN LISTS sources)
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${target_dir}")
        set(keep ON)
        if(path MATCHES "\\.(cpp|cc|cxx)$")
            file(STRINGS "${path}" test_lines REGEX "^[A-Z_]*TEST(_F|_P)?\\(")
            if(test_lines)
                set(keep OFF)
                foreach(line IN LISTS test_lines)
                    if(line MATCHES "^[A-Z_]*TEST(_F|_P)?\\(([A-Za-z0-9_]+)" AND CMAKE_MATCH_2 MATCHES "${pattern}")
                        set(keep ON)
                        break()
                    endif()
                endforeach()
            endif()
        endif()
        if(keep)
            list(APPEND kept "${source}")
        endif()
    endforeach()
    set_property(TARGET ${target} PROPERTY SOURCES "${kept}")
endfunction()

# The engine's tests walk minutes of audio sample by sample, and at -O0 every small accessor
# is a call; -O1 keeps Debug builds (and every sanitizer) practical there.
option(MIVO_OPTIMISE_ENGINE "Compile the rhythm engine (mivo_core) with -O1 in Debug builds" ON)
function(mivo_optimise_in_debug target)
    if(MIVO_OPTIMISE_ENGINE)
        target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O1>)
    endif()
endfunction()

# A sanitizer build carries millions of relative relocations (instrumented checks and
# globals point at their descriptions), which a position-independent program applies at
# every start: most of a lone test process's start-up. Programs that the tests start by
# the hundred link at a fixed address instead; their objects stay position-independent.
# ThreadSanitizer's memory layout expects a position-independent program; its run starts
# only a handful of processes anyway.
function(mivo_link_at_fixed_address target)
    if(NOT MIVO_SANITIZERS MATCHES "thread")
        target_link_options(${target} PRIVATE -no-pie)
    endif()
endfunction()

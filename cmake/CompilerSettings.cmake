# Language level, ccache and sanitizers shared by every target of the project.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

find_program(MIVO_CCACHE ccache)
if(MIVO_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER ${MIVO_CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${MIVO_CCACHE})
endif()

if(MIVO_SANITIZERS)
    add_compile_options(-fsanitize=${MIVO_SANITIZERS} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${MIVO_SANITIZERS})
    if(MIVO_BUILD_FUZZERS)
        add_compile_options(-fsanitize-coverage-ignorelist=${CMAKE_SOURCE_DIR}/tests/fuzz/coverage-ignorelist.txt)
    endif()
endif()

# Warnings for the project's own code; JUCE's modules bring their own flags.
add_library(mivo_warnings INTERFACE)
target_compile_options(mivo_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)

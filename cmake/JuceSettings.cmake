# JUCE from Debian's juce-modules-source, and the one place that holds its settings.
find_package(JUCE 7.0.5 CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
# Debian's JUCE uses the system image and codec libraries.
pkg_check_modules(DEBIAN_JUCE_LIBS REQUIRED IMPORTED_TARGET libpng libjpeg flac vorbis vorbisfile vorbisenc ogg zlib)

add_library(mivo_juce_settings INTERFACE)
target_compile_definitions(mivo_juce_settings INTERFACE
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_JACK=1
    JUCE_ALSA=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_DISABLE_JUCE_VERSION_PRINTING=1
    # Tests pump the message loop (MessageManager::runDispatchLoopUntil); the program itself
    # never runs a modal loop. Defined for every target so all agree on JUCE's class layouts.
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)
target_link_libraries(mivo_juce_settings INTERFACE PkgConfig::DEBIAN_JUCE_LIBS)
# JUCE 7.0.5's AudioPluginInstance declares a template constructor that recent clang rejects
# before it is ever used; clang builds (the RealtimeSanitizer one) parse templates late.
target_compile_options(mivo_juce_settings INTERFACE $<$<CXX_COMPILER_ID:Clang>:-fdelayed-template-parsing -Wno-delayed-template-parsing-in-cxx20>)

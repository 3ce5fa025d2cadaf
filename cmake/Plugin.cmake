# The plug-in's shared code and its Standalone application.
#
# juce_add_plugin makes KorvelZQRMivo a static library holding every product source and
# the JUCE modules; the application and the test executables link that same library, so
# tests exercise exactly the code that ships.
juce_add_plugin(KorvelZQRMivo
    COMPANY_NAME "Korvel Audio"
    PRODUCT_NAME "Korvel ZQR Mivo"
    VERSION 1.0
    PLUGIN_MANUFACTURER_CODE Kvla
    PLUGIN_CODE Zqmv
    FORMATS Standalone
    IS_SYNTH TRUE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT TRUE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    NEEDS_CURL TRUE
    NEEDS_WEB_BROWSER FALSE
    COPY_PLUGIN_AFTER_BUILD FALSE)

add_subdirectory(plugin)

# The application's own entry point checks the wrapper's settings file before the wrapper
# reads it (plugin/StandaloneMain.cpp); JUCE's wrapper then defines no main of its own.
target_compile_definitions(KorvelZQRMivo_Standalone PRIVATE JUCE_USE_CUSTOM_PLUGIN_STANDALONE_ENTRYPOINT=1)
target_sources(KorvelZQRMivo_Standalone PRIVATE ${PROJECT_SOURCE_DIR}/plugin/StandaloneMain.cpp)
add_subdirectory(managers)
add_subdirectory(core/bindings)

include(cmake/EmbeddedContent.cmake)
add_subdirectory(content)

target_include_directories(KorvelZQRMivo PUBLIC ${PROJECT_SOURCE_DIR})

target_link_libraries(KorvelZQRMivo
    PRIVATE
        juce::juce_audio_utils
        mivo_warnings
    PUBLIC
        mivo_core
        mivo_juce_settings
        juce::juce_recommended_config_flags)

# Lets another target use the shared code and JUCE's headers without compiling the JUCE
# modules a second time (the same way JUCE links its own plug-in wrappers).
function(mivo_use_shared_code target)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:KorvelZQRMivo,INCLUDE_DIRECTORIES>)
    target_link_libraries(${target} PRIVATE KorvelZQRMivo)
endfunction()

add_subdirectory(tools/offline)

#pragma once

// The running program's version: what the update check reports and compares, and what the
// About card and the settings overlay show. The build's own version (cmake/Plugin.cmake)
// is kept equal to it by a test.
inline constexpr const char* programVersion = "1.0";

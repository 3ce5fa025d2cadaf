#pragma once

// Marks a function whose whole run must be real-time safe: no allocation, no lock, no system
// call that can wait. In the RealtimeSanitizer build (clang, -fsanitize=realtime) every such
// call made while it runs, however deep in the call tree, is reported; other compilers don't
// know the attribute. Write it after the parameter list and any noexcept.
#if defined(__clang__) && defined(__has_cpp_attribute)
#if __has_cpp_attribute(clang::nonblocking)
#define MIVO_NONBLOCKING [[clang::nonblocking]]
#endif
#endif

#ifndef MIVO_NONBLOCKING
#define MIVO_NONBLOCKING
#endif

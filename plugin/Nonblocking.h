#pragma once

// Marks a function whose whole run must be real-time safe. In the RealtimeSanitizer build
// (clang, -fsanitize=realtime) every allocation, lock or blocking system call made while it
// runs, however deep in the call tree, is reported; other compilers don't know the attribute.
#if defined(__clang__) && defined(__has_cpp_attribute)
#if __has_cpp_attribute(clang::nonblocking)
#define MIVO_NONBLOCKING [[clang::nonblocking]]
#endif
#endif

#ifndef MIVO_NONBLOCKING
#define MIVO_NONBLOCKING
#endif

#pragma once

// Marks a function that runs on the audio thread and must never block: no allocation, no
// lock, no system call that can wait. Clang checks the promise (at compile time with
// -Wfunction-effects, at run time under -fsanitize=realtime); other compilers ignore it.
// Write it after the parameter list and any noexcept, on the declaration and the definition.
#if defined(__clang__) && defined(__has_cpp_attribute)
#if __has_cpp_attribute(clang::nonblocking)
#define MIVO_NONBLOCKING [[clang::nonblocking]]
#endif
#endif

#ifndef MIVO_NONBLOCKING
#define MIVO_NONBLOCKING
#endif

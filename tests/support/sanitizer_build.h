#pragma once

#include <gtest/gtest.h>

// Which sanitizer, if any, the test program is built with, told at compile time: gcc defines
// __SANITIZE_ADDRESS__ and __SANITIZE_THREAD__, clang answers __has_feature.
#if defined(__has_feature)
#define SNOWFALL_HAS_FEATURE(name) __has_feature(name)
#else
#define SNOWFALL_HAS_FEATURE(name) 0
#endif

#if defined(__SANITIZE_ADDRESS__) || SNOWFALL_HAS_FEATURE(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif

#if defined(__SANITIZE_THREAD__) || SNOWFALL_HAS_FEATURE(thread_sanitizer)
inline constexpr bool kThreadSanitizer = true;
#else
inline constexpr bool kThreadSanitizer = false;
#endif

#undef SNOWFALL_HAS_FEATURE

// Skips the current test in the ThreadSanitizer build, which cannot run it, saying why. For a test
// that ThreadSanitizer's own needs rule out (its shadow memory, its runtime after a fork), never
// for one that merely reports a race.
#define SKIP_UNDER_THREAD_SANITIZER(reason) \
    if constexpr (!kThreadSanitizer) {      \
    } else                                  \
        GTEST_SKIP() << "cannot run under ThreadSanitizer: " << reason

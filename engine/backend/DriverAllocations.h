#pragma once

// The system's GL drivers, loaded for a window's renderer, keep what they allocate until the
// process ends, and are unloaded before the leak checker can name them: under AddressSanitizer
// what they allocate while one of these is alive is not counted as ours. Nothing elsewhere.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MIRABEL_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(MIRABEL_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
namespace eng {
using DriverAllocations = __lsan::ScopedDisabler;
}
#else
namespace eng {
struct DriverAllocations {};
}
#endif

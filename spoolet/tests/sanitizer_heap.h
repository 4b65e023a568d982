// Test helper: the bytes the address sanitizer's allocator hands out, in a
// build that has it. Its resident memory also holds the freed blocks it keeps
// in quarantine, so memory bounds are checked on this figure there.
#pragma once

#include <cstddef>
#include <optional>

#if defined(__SANITIZE_ADDRESS__)
#define SPOOLET_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SPOOLET_TEST_ASAN 1
#endif
#endif
#ifdef SPOOLET_TEST_ASAN
// The sanitizer's allocator statistics (GCC ships no header for them).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace vorlane::spoolet::testing {

// Nothing without the sanitizer.
inline std::optional<std::size_t> sanitizerHeapBytes() {
#ifdef SPOOLET_TEST_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return std::nullopt;
#endif
}

} // namespace vorlane::spoolet::testing

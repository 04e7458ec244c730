#pragma once
// Whether this build runs under AddressSanitizer: gcc says so with __SANITIZE_ADDRESS__, clang
// through __has_feature. Pools and allocation counters step aside there, so that the sanitizer
// sees every allocation itself.
#if defined(__SANITIZE_ADDRESS__)
#define HUNTFIELD_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HUNTFIELD_ADDRESS_SANITIZER 1
#endif
#endif

namespace engine {

#ifdef HUNTFIELD_ADDRESS_SANITIZER
inline constexpr bool AddressSanitizerBuild = true;
#else
inline constexpr bool AddressSanitizerBuild = false;
#endif

}  // namespace engine

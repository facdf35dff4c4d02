#ifndef NORVEXA_SERVICES_RELEASEDBLOCKS_H
#define NORVEXA_SERVICES_RELEASEDBLOCKS_H

// Whether released blocks may be kept for reuse instead of going back to the
// heap. Under AddressSanitizer nothing is kept, so that it still sees every
// use of a released object.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool keepReleasedBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool keepReleasedBlocks = false;
#else
inline constexpr bool keepReleasedBlocks = true;
#endif
#else
inline constexpr bool keepReleasedBlocks = true;
#endif

#endif

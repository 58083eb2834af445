#pragma once
// The HP-GL/2 and RTL vocabulary the driver writes.

namespace mnemonic {
inline constexpr const char16_t* SP = u"SP";
inline constexpr const char16_t* PU = u"PU";
inline constexpr const char16_t* PA = u"PA";
}  // namespace mnemonic

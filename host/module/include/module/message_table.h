/*
 * Fixes the error strings at compile time and offers a way to append another table to them, also
 * at compile time.
 */
#pragma once
// The driver's error messages, carried by the driver module and by its resource module under
// the same identifiers.

#include <array>

#include "host/win.h"
#include "module/resource_ids.h"

// The size must follow the rows: too many do not compile, too few leave zeroed entries.
inline constexpr std::array<HT_String_Resource, 5> trv8_error_messages{{
    {IDS_ERR_MEMORY_ALLOCATION, u"INTERNAL ERROR - Memory allocation"},
    {IDS_ERR_NULL_POINTER, u"INTERNAL ERROR - Unexpected NULL pointer"},
    {IDS_ERR_DEVICE_INIT, u"INTERNAL ERROR - Device initialization failure"},
    {IDS_ERR_DRIVER_INIT, u"INTERNAL ERROR - Driver initialization failure"},
    {IDS_ERR_OPEN_OUTPUT, u"Error opening output stream."},
}};

// Keeps order and duplicates: joining 5 and 2 entries puts b[0] at index 5.
template <std::size_t A, std::size_t B>
constexpr std::array<HT_String_Resource, A + B> trv8_join_strings(const std::array<HT_String_Resource, A>& a,
                                                                  const std::array<HT_String_Resource, B>& b) {
    std::array<HT_String_Resource, A + B> out{};
    for (std::size_t i = 0; i < A; ++i) out[i] = a[i];
    for (std::size_t i = 0; i < B; ++i) out[A + i] = b[i];
    return out;
}

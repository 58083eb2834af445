#pragma once
// An index image's rows as a decoder yields them. A picture of at most `held_pixels` pixels is
// kept in memory; a larger one goes to a temporary file (host/picture_spool.h) until all its rows
// are there, so that a header claiming more pixels than the file holds costs no memory.

#include <cstdint>
#include <memory>
#include <vector>

#include "host/picture_spool.h"

namespace trv8::input {

class Index_Row_Store {
public:
    Index_Row_Store(std::uint32_t width, std::uint32_t height, std::uint64_t held_pixels);

    // Stores the next row (`width` values); false when it cannot be stored.
    bool append_row(const std::uint8_t* row);
    // Row `y` of those appended, read back and rewritten (the later passes of an interlaced file).
    bool read_row(std::uint32_t y, std::uint8_t* row);
    bool write_row(std::uint32_t y, const std::uint8_t* row);
    // All rows appended, top first, in memory; false when they cannot be read back.
    bool take_values(std::vector<std::uint8_t>& values);

private:
    const std::size_t m_width;
    std::vector<std::uint8_t> m_values;          // the rows, when held
    std::unique_ptr<HT_Picture_Spool> m_spool;   // the rows, when not: four values a spool pixel
    std::vector<HT_RGB32> m_words;               // one row on its way to or from the spool
};

}  // namespace trv8::input

#pragma once
// A picture kept in a temporary file: rows are appended top first as a decoder yields them and
// read back in any order, so a picture of any size costs a row of memory. A picture whose rows
// come in several passes (an interlaced PNG) is made its full height first and its rows
// rewritten in any order. Without a temporary file (none can be made) the rows are kept in
// memory, as they would be without a spool.

#include <cstdint>
#include <mutex>
#include <vector>

#include "host/image.h"

class HT_Picture_Spool final : public HT_Picture_Source {
public:
    explicit HT_Picture_Spool(std::int32_t width);
    ~HT_Picture_Spool() override;
    HT_Picture_Spool(const HT_Picture_Spool&) = delete;
    HT_Picture_Spool& operator=(const HT_Picture_Spool&) = delete;

    // Stores the next row (`width` pixels); false when it cannot be stored.
    bool append_row(const HT_RGB32* row) { return append_rows(row, 1); }
    // Stores the next `count` rows, one after the other in `rows`.
    bool append_rows(const HT_RGB32* rows, std::int32_t count);
    // Makes the picture `count` rows tall (no fewer than it has), the new rows all zero.
    bool extend_to(std::int32_t count);
    // Replaces row `y` of those the picture has.
    bool write_row(std::int32_t y, const HT_RGB32* row);
    std::int32_t rows() const;
    bool read_row(std::int32_t y, HT_RGB32* out) override;

private:
    std::size_t row_bytes() const { return static_cast<std::size_t>(m_width) * sizeof(HT_RGB32); }

    const std::int32_t m_width;
    int m_file = -1;
    mutable std::mutex m_mutex;  // guards m_rows and m_memory
    std::int32_t m_rows = 0;
    std::vector<HT_RGB32> m_memory;  // the rows, when there is no file
};

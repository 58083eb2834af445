// Compression method 3, delta row: the row is the seed row with some bytes replaced. Each
// command byte holds the count of bytes (top three bits, plus one) and their offset from the
// byte after the last replaced one (low five bits; 31 goes on in further bytes, 255 each).
#include <algorithm>

#include "decoder/row_decompressor.h"

namespace trv8::decoder {

void apply_delta_row(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& seed, bool& complete)
{
    std::size_t i = 0;
    std::size_t at = 0;
    while (i < data.size()) {
        const std::uint8_t command = data[i++];
        const std::size_t count = static_cast<std::size_t>(command >> 5) + 1;
        std::size_t offset = command & 0x1F;
        if (offset == 31) {
            std::uint8_t more = 255;
            while (more == 255) {
                if (i >= data.size()) {
                    complete = false;
                    return;
                }
                more = data[i++];
                offset += more;
            }
        }
        at += offset;
        if (at + count > kMaxRowBytes) {
            complete = false;
            return;
        }
        const std::size_t take = std::min(count, data.size() - i);
        if (seed.size() < at + take) seed.resize(at + take, 0);
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(i), take, seed.begin() + static_cast<std::ptrdiff_t>(at));
        i += take;
        at += take;
        if (take < count) complete = false;
    }
}

}  // namespace trv8::decoder

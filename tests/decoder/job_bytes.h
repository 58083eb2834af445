// Byte fixtures for decoder tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "decoder/decoder.h"

namespace trv8::decoder::test {

using Bytes = std::vector<std::uint8_t>;

// Separate constants so that "\x1b" never swallows the hex digits of the text after it.
inline const std::string ESC = "\x1b";
inline const std::string DC2 = "\x12";
inline const std::string DEV = ESC + DC2;

inline std::string raw(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

inline Bytes to_bytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

inline std::vector<Piece> decode_text(std::string_view s)
{
    const Bytes b = to_bytes(s);
    return decode(b);
}

inline std::vector<Kind> kinds(const std::vector<Piece>& pieces)
{
    std::vector<Kind> k;
    for (const Piece& p : pieces) k.push_back(p.kind);
    return k;
}

// The pieces lie end to end and cover the whole job.
inline ::testing::AssertionResult covers(const std::vector<Piece>& pieces, std::size_t size)
{
    std::size_t at = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].offset != at)
            return ::testing::AssertionFailure() << "piece " << i << " starts at " << pieces[i].offset
                                                 << ", expected " << at;
        if (pieces[i].length == 0) return ::testing::AssertionFailure() << "piece " << i << " is empty";
        at += pieces[i].length;
    }
    if (at != size) return ::testing::AssertionFailure() << "pieces end at " << at << " of " << size;
    return ::testing::AssertionSuccess();
}

// Polyline-encoded numbers written from the public HP-GL/2 definition: sign folded into the
// low bit, least significant digit first, the last digit marked by its own character range.
inline std::string pe_number(long v, bool seven_bit)
{
    std::uint64_t u = v >= 0 ? 2 * static_cast<std::uint64_t>(v)
                             : 2 * static_cast<std::uint64_t>(-static_cast<long long>(v)) + 1;
    const std::uint64_t base = seven_bit ? 32 : 64;
    std::string out;
    while (u >= base) {
        out += static_cast<char>(63 + u % base);
        u /= base;
    }
    out += static_cast<char>((seven_bit ? 95 : 191) + u);
    return out;
}

}  // namespace trv8::decoder::test

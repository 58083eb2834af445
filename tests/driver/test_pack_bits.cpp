// PackBits with chunks of at most 124 bytes: repeats, literal stretches, their chunk headers,
// and the run table walk.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "decoder/decoder.h"
#include "driver/pack_bits.h"
#include "vector_targets.h"

namespace trv8::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

using Packer = std::size_t (*)(const std::uint8_t*, std::size_t, std::uint8_t*, std::size_t);

// Both writers: the one for rows of long runs and the one for rows of short runs.
constexpr Packer packers[] = {pack_bits, pack_bits_short_runs};

Bytes packed(const Bytes& in, Packer pack = pack_bits) {
    Bytes output(pack_bits_output_bytes(in.size()));
    const std::size_t n = pack(in.data(), in.size(), output.data(), SIZE_MAX);
    output.resize(n);
    return output;
}

// PackBits the long way: a table of runs of identical bytes walked with next_run.
Bytes packed_by_run_table(const Bytes& in) {
    std::vector<std::uint32_t> runs;
    for (std::size_t i = 0; i < in.size();) {
        std::size_t j = i + 1;
        while (j < in.size() && in[j] == in[i]) ++j;
        runs.push_back(static_cast<std::uint32_t>(j - i));
        i = j;
    }
    const std::size_t count = runs.size();
    runs.push_back(0);
    Bytes out;
    std::size_t at = 0, index = 0;
    for (std::int32_t run; (run = next_run(runs.data(), index, count)) != 0;) {
        const bool repeat = run < 0;
        std::size_t left = static_cast<std::size_t>(repeat ? -run : run);
        while (left > 0) {
            const std::size_t j = left < 124 ? left : 124;
            if (repeat) {
                out.push_back(static_cast<std::uint8_t>(1 - static_cast<int>(j)));
                out.push_back(in[at]);
            } else {
                out.push_back(static_cast<std::uint8_t>(j - 1));
                out.insert(out.end(), in.begin() + static_cast<long>(at), in.begin() + static_cast<long>(at + j));
            }
            at += repeat ? 0 : j;
            left -= j;
        }
        at += repeat ? static_cast<std::size_t>(-run) : 0;
        index += repeat ? 1 : static_cast<std::size_t>(run);
    }
    return out;
}

// The step of 7 wraps modulo 256 and still never gives the same byte twice in a row, so the result
// packs as literals only.
Bytes distinct(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7);  // no two neighbours equal
    return b;
}

// A repeat of n bytes has the header 257 - n, and a literal stretch of n bytes has n - 1. So 130
// equal bytes become 124 (header 133) and 6 (header 251). A single byte left over, as with 125,
// goes out as a literal with header 0.
TEST(Pack_Bits, ChunksAndHeaders) {
    const struct {
        const char* name;
        Bytes in, out;
    } cases[] = {
        {"four zeros repeat", Bytes(4, 0), {253, 0}},
        {"two equal bytes repeat", {7, 7}, {255, 7}},
        {"four different bytes", {1, 2, 3, 4}, {3, 1, 2, 3, 4}},
        {"124 identical: one full chunk", Bytes(124, 9), {133, 9}},
        {"125 identical: a last chunk of one", Bytes(125, 9), {133, 9, 0, 9}},
        {"130 identical", Bytes(130, 9), {133, 9, 251, 9}},
        {"248 identical", Bytes(248, 9), {133, 9, 133, 9}},
        {"repeat, single, repeat", {5, 5, 6, 7, 7}, {255, 5, 0, 6, 255, 7}},
        {"literal before a repeat", {1, 2, 3, 3, 3}, {1, 1, 2, 254, 3}},
        {"empty", {}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.out, packed(c.in)) << c.name;
}

TEST(Pack_Bits, LongLiteralStretchesGoInChunksOf124) {
    const struct {
        std::size_t n;
        Bytes headers;  // of each chunk, in order
    } cases[] = {{124, {123}}, {125, {123, 0}}, {128, {123, 3}}, {248, {123, 123}}, {300, {123, 123, 51}}};
    // A chunk costs one header byte: 300 bytes split into 124, 124 and 52, giving 303 bytes of
    // output. The walk then checks that each chunk holds the right part of the input.
    for (const auto& c : cases) {
        const Bytes in = distinct(c.n);
        const Bytes out = packed(in);
        ASSERT_EQ(c.n + c.headers.size(), out.size()) << c.n;
        std::size_t at = 0, consumed = 0;
        for (std::uint8_t h : c.headers) {
            EXPECT_EQ(h, out[at]) << c.n;
            const Bytes chunk(out.begin() + static_cast<long>(at) + 1, out.begin() + static_cast<long>(at) + 2 + h);
            EXPECT_EQ(Bytes(in.begin() + static_cast<long>(consumed), in.begin() + static_cast<long>(consumed) + 1 + h),
                      chunk)
                << c.n;
            // The output position moves past the header and h + 1 data bytes, the input position
            // past the data alone.
            at += 2u + h;
            consumed += 1u + h;
        }
    }
}

TEST(Pack_Bits, DecodesBackToTheInput) {
    for (const Packer pack : packers) {
        std::mt19937 random(7);
        for (std::size_t n : {1u, 2u, 3u, 127u, 128u, 129u, 1000u, 60000u, 120000u}) {
            for (int density : {2, 5, 256}) {
                Bytes in(n);
                for (auto& b : in) b = static_cast<std::uint8_t>(random() % static_cast<unsigned>(density));
                const Bytes out = packed(in, pack);
                EXPECT_LE(out.size(), pack_bits_output_bytes(n));
                EXPECT_EQ(in, decoder::decompress_row(2, out)) << n << " " << density;
            }
        }
        // The worst case: a repeat of two and a single byte in turn.
        Bytes worst;
        for (int i = 0; i < 3000; ++i) worst.insert(worst.end(), {std::uint8_t(i % 200), std::uint8_t(i % 200), 255});
        EXPECT_EQ(4 * worst.size() / 3, packed(worst, pack).size());
        EXPECT_EQ(worst, decoder::decompress_row(2, packed(worst, pack)));
    }
}

// Rows of every length around the vector widths, with repeats and literal stretches starting
// and ending at every offset: the same bytes as the run table's walk, and the same length when
// a limit above it is given.
TEST(Pack_Bits, MatchesTheRunTableWalkAndGivesUpOnlyAtItsLimit) {
    for_each_vector_target([] {
        for (const Packer pack : packers) {
            std::mt19937 random(11);
            std::vector<std::size_t> lengths(300);
            for (std::size_t n = 0; n < lengths.size(); ++n) lengths[n] = n;
            lengths.insert(lengths.end(), {1000, 4099, 60000});
            for (std::size_t n : lengths) {
                for (int density : {2, 3, 16, 256}) {
                    Bytes in(n);
                    for (auto& b : in) b = static_cast<std::uint8_t>(random() % static_cast<unsigned>(density));
                    // Long repeats too, cut anywhere.
                    if (n > 10 && density == 16)
                        std::fill(in.begin() + static_cast<long>(random() % n), in.end(), 4);
                    const Bytes expected = packed_by_run_table(in);
                    ASSERT_EQ(expected, packed(in, pack)) << n << " " << density;
                    // Given up at a limit it cannot stay below, and not below one it can.
                    Bytes out(pack_bits_output_bytes(n));
                    EXPECT_EQ(expected.size(), pack(in.data(), n, out.data(), expected.size() + 1)) << n;
                    EXPECT_GE(pack(in.data(), n, out.data(), expected.size()), expected.size()) << n;
                    const std::size_t raw_limit = pack(in.data(), n, out.data(), n);  // as rows are sent
                    if (expected.size() < n) {
                        EXPECT_EQ(expected.size(), raw_limit) << n;
                    } else {
                        EXPECT_GE(raw_limit, n) << n;
                    }
                }
            }
        }
    });
}

// Repeats and literal stretches just under, at and over one and two chunks and whole words of
// positions, starting at every offset of a word, between short runs or ending the row, with
// every instruction set.
TEST(Pack_Bits, LongRunsAtEveryOffsetMatchTheRunTableWalk) {
    for_each_vector_target([] {
        for (const Packer pack : packers) {
            for (std::size_t length : {63u, 64u, 65u, 94u, 95u, 123u, 124u, 125u, 126u, 127u, 128u, 129u, 191u, 192u,
                                       193u, 200u, 247u, 248u, 249u, 500u}) {
                for (std::size_t offset = 0; offset < 70; ++offset) {
                    for (bool repeat : {true, false}) {
                        for (std::size_t after : {40u, 1u, 0u}) {
                            Bytes in;
                            for (std::size_t i = 0; i < offset; ++i)
                                in.push_back(static_cast<std::uint8_t>(i / 2));  // repeats of 2
                            for (std::size_t i = 0; i < length; ++i)
                                in.push_back(repeat ? 200 : static_cast<std::uint8_t>(i % 100 + 101));
                            for (std::size_t i = 0; i < after; ++i) in.push_back(static_cast<std::uint8_t>(i / 3));
                            const Bytes expected = packed_by_run_table(in);
                            ASSERT_EQ(expected, packed(in, pack))
                                << length << " " << offset << " " << repeat << " " << after;
                        }
                    }
                }
            }
        }
    });
}

// A negative answer is the length of a repeat, a positive one the number of single bytes in a row
// from that index, and 0 the end. Index 1 sees three ones and answers 3, index 2 answers 2. Index
// 7 lies beyond the table, so the count of 6 must be checked before the table is read.
TEST(Pack_Bits, NextRunAnswersRepeatsLiteralStretchesAndTheEnd) {
    const std::uint32_t runs[] = {3, 1, 1, 1, 2, 1, 0};
    const struct {
        std::size_t index;
        std::int32_t answer;
    } cases[] = {{0, -3}, {1, 3}, {2, 2}, {4, -2}, {5, 1}, {6, 0}, {7, 0}};
    for (auto c : cases) EXPECT_EQ(c.answer, next_run(runs, c.index, 6)) << c.index;
}

}  // namespace
}  // namespace trv8::test

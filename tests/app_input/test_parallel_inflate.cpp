// The parallel inflater against zlib's serial inflate, as libpng drives it: the same bytes for
// every kind of stream, the same message at the same place for every corrupt one.
#include "parallel_inflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "host/thread_pool.h"
#include "inflate_check.h"

namespace {

using trv8::input::Inflate_Error;
using trv8::input::Parallel_Inflater;
using Bytes = std::vector<std::uint8_t>;

// Built on the first call and shared by every test that names no pool of its own, so the tests do
// not start new threads for each stream.
HT_Thread_Pool& four_threads() {
    static HT_Thread_Pool pool(3);
    return pool;
}

using trv8::input::inflate_check::Result;
using trv8::input::inflate_check::zlib_inflate;

// A stream written by zlib; `flush_every` bytes of input, a flush of kind `flush`.
Bytes deflate_stream(const Bytes& data, int level, int strategy = Z_DEFAULT_STRATEGY, std::size_t flush_every = 0,
                     int flush = Z_NO_FLUSH, const Bytes& dictionary = {}) {
    // Zeroed, so zlib finds null allocator hooks and uses its own malloc and free.
    z_stream z{};
    // Window bits of 15 ask for the zlib wrapping: two header bytes in front and a four-byte
    // Adler-32 behind. The tests count on both when they pick the bytes to damage or cut.
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, 15, 8, strategy), Z_OK);
    // Has to stand between the init and the first deflate call. It also makes zlib put the
    // dictionary's four-byte id after the two header bytes.
    if (!dictionary.empty()) deflateSetDictionary(&z, dictionary.data(), static_cast<uInt>(dictionary.size()));
    // deflateBound does not reckon with flushes, each of which adds a few bytes. The extra
    // hundredth and 1024 bytes leave room for them, since the loop below never empties or grows
    // the output.
    Bytes out(deflateBound(&z, data.size()) + data.size() / 100 + 1024);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    std::size_t at = 0;
    for (;;) {
        // With flush_every at 0 all the input goes into one Z_FINISH call. With 5000 and 144160
        // bytes, 28 steps are flushed and the last 4160 bytes finish the stream. Empty data
        // finishes at once with a step of 0.
        const std::size_t step = flush_every ? std::min(flush_every, data.size() - at) : data.size() - at;
        z.next_in = const_cast<Bytes::value_type*>(data.data() + at);
        z.avail_in = static_cast<uInt>(step);
        at += step;
        const bool last = at == data.size();
        EXPECT_NE(deflate(&z, last ? Z_FINISH : flush), Z_STREAM_ERROR);
        if (last) break;
    }
    out.resize(z.total_out);
    deflateEnd(&z);
    if (!dictionary.empty()) {  // the same stream without its dictionary: it then reaches before its start
        // Takes out the dictionary's id and puts back a header without the dictionary flag. 0x789c
        // is 30876, or 31 x 996, so it passes zlib's test that the header is a multiple of 31.
        out.erase(out.begin() + 2, out.begin() + 6);
        out[0] = 0x78, out[1] = 0x9c;
    }
    return out;
}

// The parallel inflater over the stream past its header, given in uneven pieces.
Result parallel_inflate(const Bytes& stream, std::uint64_t expected, std::size_t chunk_bytes,
                        HT_Thread_Pool& pool = four_threads(), std::size_t in_flight = 0) {
    // Pieces run from 700 to 1600 bytes, so they do not keep step with the chunks, yet they are
    // the same in each run.
    return trv8::input::inflate_check::parallel_inflate(stream, expected, pool, {chunk_bytes, in_flight},
                                                        [](std::size_t at) { return 700 + at % 901; });
}

// A fixed mixing of the bits, with no state, so the made-up data and any failure are the same in
// each run. Zero stays zero.
std::uint32_t hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    return x ^ (x >> 16);
}

// Rows of a noisy photo behind PNG's Sub filter byte, as the pictures this is for.
Bytes photo_rows(int width, int height) {
    // Each row takes 1 + 3 x width bytes: 300 x 160 pixels give 160 x 901 = 144160 bytes.
    Bytes out;
    for (int y = 0; y < height; ++y) {
        out.push_back(y % 3 == 0 ? 1 : 0);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                // The waves stay within 38 to 218 and the noise adds -7 to 8, with four other bits
                // of the hash for each channel. The noise keeps deflate from finding long matches
                // everywhere, so the streams stay long enough to span many chunks.
                const double s = 128 + 90 * std::sin(6.0 * x / width + 2.1 * c + 3.0 * y / height) +
                                 int(hash(std::uint32_t(y) * 40503u + std::uint32_t(x)) >> (8 * c) & 15) - 7;
                out.push_back(static_cast<std::uint8_t>(std::clamp(s, 0.0, 255.0)));
            }
    }
    return out;
}

// The word order depends on the position alone, so a shorter text is the beginning of a longer
// one. The dictionary test builds on this.
Bytes text(std::size_t n) {
    static const char* words[] = {"plot ", "pen ", "sheet ", "raster ", "colour ", "band ", "row ", "ink ", "\n"};
    Bytes out;
    for (std::uint32_t i = 0; out.size() < n; ++i) {
        const char* w = words[hash(i) % 9];
        out.insert(out.end(), w, w + std::strlen(w));
    }
    // The last word may overshoot n and is cut here.
    out.resize(n);
    return out;
}

// Deflate can hardly shrink these bytes. Two seeds closer together than n give overlapping
// sequences, as each byte hashes seed + i.
Bytes random_bytes(std::size_t n, std::uint32_t seed) {
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(hash(seed + std::uint32_t(i)));
    return out;
}

// Long runs of one byte: matches that reach across chunks, and far more bytes than input.
Bytes runs(std::size_t n) {
    // Runs are 1 to 40000 bytes long. Neighbours always differ, as the value goes up by one and
    // wraps at 256. Deflate's longest match is 258 bytes, so a long run is a chain of matches each
    // leaning on the one before.
    Bytes out;
    for (std::uint32_t i = 0; out.size() < n; ++i) out.insert(out.end(), 1 + hash(i) % 40000, static_cast<std::uint8_t>(i));
    out.resize(n);
    return out;
}

// The fields after the level have defaults but are filled in order, so a case that changes only
// the chunk size must still spell out strategy, flush_every and flush.
struct Good_Case {
    const char* name;
    Bytes data;
    int level, strategy = Z_DEFAULT_STRATEGY;
    std::size_t flush_every = 0;
    int flush = Z_NO_FLUSH;
    std::size_t chunk_bytes = 2048;
};

// Compares with the data that went into deflate, not with zlib's inflate, as all these streams are
// whole.
TEST(ParallelInflate, GivesZlibsBytesForEveryKindOfStream) {
    const Bytes photo = photo_rows(300, 160), words = text(150000);
    // Stored data that is itself compressed: block headers that are not block starts.
    const Bytes planted = deflate_stream(photo, 6);
    // The chunks are kept to a few kilobytes so that even these small streams are split many
    // times. The 700 bytes of text with chunks of 4096 are the opposite case, where nothing is
    // split.
    const Good_Case cases[] = {
        {"photo level 6", photo, 6},
        {"photo level 1", photo, 1, Z_DEFAULT_STRATEGY, 0, Z_NO_FLUSH, 1024},
        {"photo level 9", photo, 9, Z_DEFAULT_STRATEGY, 0, Z_NO_FLUSH, 4096},
        {"text level 6", words, 6},
        {"text level 9", words, 9, Z_DEFAULT_STRATEGY, 0, Z_NO_FLUSH, 1024},
        {"stored, level 0", photo, 0},
        {"fixed blocks", photo, 6, Z_FIXED},
        {"fixed text", words, 6, Z_FIXED, 0, Z_NO_FLUSH, 1024},
        {"full flushes", photo, 6, Z_DEFAULT_STRATEGY, 5000, Z_FULL_FLUSH},
        {"sync flushes", words, 6, Z_DEFAULT_STRATEGY, 3000, Z_SYNC_FLUSH, 1024},
        {"runs of one byte", runs(600000), 6},
        {"runs, level 1", runs(300000), 1, Z_DEFAULT_STRATEGY, 0, Z_NO_FLUSH, 1024},
        {"random data", random_bytes(120000, 7), 6},
        {"shorter than a chunk", text(700), 6, Z_DEFAULT_STRATEGY, 0, Z_NO_FLUSH, 4096},
        {"planted headers, stored", planted, 0, Z_DEFAULT_STRATEGY, 0, Z_NO_FLUSH, 1024},
        {"planted headers, level 1", planted, 1},
        {"huffman only", photo, 6, Z_HUFFMAN_ONLY},
        {"rle", runs(200000), 6, Z_RLE},
    };
    for (const Good_Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes stream = deflate_stream(c.data, c.level, c.strategy, c.flush_every, c.flush);
        const Result got = parallel_inflate(stream, c.data.size(), c.chunk_bytes);
        EXPECT_EQ(got.message, "");
        // Compared inside EXPECT_TRUE so that a failure prints two sizes and not every byte of
        // both vectors.
        EXPECT_TRUE(got.bytes == c.data) << got.bytes.size() << " bytes of " << c.data.size();
    }
}

TEST(ParallelInflate, WorksOnOneThreadAndWithFewChunksInFlight) {
    const Bytes photo = photo_rows(200, 100);
    const Bytes stream = deflate_stream(photo, 6);
    // A pool given 0 must still bring the work to an end. The second check keeps the usual pool
    // but allows a single chunk in flight.
    HT_Thread_Pool one(0);
    EXPECT_TRUE(parallel_inflate(stream, photo.size(), 1024, one).bytes == photo);
    EXPECT_TRUE(parallel_inflate(stream, photo.size(), 1024, four_threads(), 1).bytes == photo);
}

TEST(ParallelInflate, HandsOutExpectedBytesAndChecksTheEndAsLibpng) {
    const Bytes photo = photo_rows(200, 100);
    const Bytes stream = deflate_stream(photo, 6);
    Bytes trailing = stream;
    trailing.insert(trailing.end(), 3000, 0x5a);  // bytes after the stream are let pass
    // Chunks are counted from behind the two header bytes, so the cut falls at 2 + 3072 = 3074.
    // The stream has to be at least that long.
    const Bytes chunks_exactly(stream.begin(), stream.begin() + 2 + 3 * 1024);  // ends where a chunk does
    Bytes bad_check = stream;
    ASSERT_GT(bad_check.size(), 6u);
    // Changes the last byte of the Adler-32 only: every image byte still inflates, and the damage
    // can show only when the end is checked.
    bad_check[bad_check.size() - 1] = static_cast<std::uint8_t>(bad_check[bad_check.size() - 1] ^ 1);
    struct Case {
        const char* name;
        const Bytes& stream;
        std::uint64_t expected;
    } cases[] = {
        {"all", stream, photo.size()},
        {"half", stream, photo.size() / 2},
        {"none", stream, 0},
        {"more than the stream", stream, photo.size() + 100},
        {"trailing bytes", trailing, photo.size()},
        {"wrong check value", bad_check, photo.size()},
        {"wrong check value, half asked", bad_check, photo.size() / 2},
        {"wrong check value, more asked", bad_check, photo.size() + 1},
        {"cut at a chunk's end", chunks_exactly, photo.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // zlib's result is the yardstick, so the table need not say which cases end in a message.
        const Result want = zlib_inflate(c.stream, c.expected);
        const Result got = parallel_inflate(c.stream, c.expected, 1024);
        EXPECT_EQ(got.message, want.message);
        EXPECT_TRUE(got.bytes == want.bytes) << got.bytes.size() << " bytes, zlib " << want.bytes.size();
    }
}

TEST(ParallelInflate, TellsZlibsMessageAtTheFirstCorruptPlace) {
    const Bytes photo = photo_rows(240, 120), words = text(60000);
    const Bytes streams[] = {deflate_stream(photo, 6), deflate_stream(words, 9), deflate_stream(photo, 6, Z_FIXED),
                             deflate_stream(photo, 0)};
    std::size_t told = 0, cases = 0;
    for (const Bytes& good : streams) {
        // Only the second stream holds text; the other three hold the same photo.
        const std::uint64_t expected = good == streams[1] ? words.size() : photo.size();
        std::vector<Bytes> damaged;
        for (double where : {0.001, 0.05, 0.3, 0.5, 0.77, 0.96})
            for (unsigned bit : {0u, 3u, 6u}) {
                Bytes d = good;
                // The 6 bytes left out are the header and the check value, so the flip lands in
                // the deflate data. For 10006 bytes, 0.5 gives 2 + 5000 = 5002.
                d[2 + static_cast<std::size_t>(where * double(d.size() - 6))] ^= static_cast<std::uint8_t>(1u << bit);
                damaged.push_back(d);
            }
        // Cut in the middle of the data, inside the check value, and three bytes after the header.
        for (std::size_t keep : {good.size() * 6 / 10, good.size() - 3, std::size_t{5}})  // truncated
            damaged.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(keep));
        for (const Bytes& d : damaged) {
            // There are 18 flips and 3 cuts a stream, so trace 45 = 2 x 21 + 3 is the third stream
            // with bit 0 flipped at 0.05.
            SCOPED_TRACE(cases);
            const Result want = zlib_inflate(d, expected);
            const Result got = parallel_inflate(d, expected, 1024);
            EXPECT_EQ(got.message, want.message);
            EXPECT_TRUE(got.bytes == want.bytes) << got.bytes.size() << " bytes, zlib " << want.bytes.size();
            told += !want.message.empty();
            ++cases;
        }
    }
    // Guards against a test that passes because zlib took most damages without complaint: more
    // than 42 of the 84 must give a message.
    EXPECT_GT(told, cases / 2);  // the damages do show
}

// The data begins with the dictionary's own text, so its first matches reach into the dictionary.
// Once that is gone they point before the first byte.
TEST(ParallelInflate, TellsADistanceTooFarBackAtTheStart) {
    const Bytes dictionary = text(5000), data = text(40000);
    for (int strategy : {Z_DEFAULT_STRATEGY, Z_FIXED}) {
        const Bytes stream = deflate_stream(data, 6, strategy, 0, Z_NO_FLUSH, dictionary);
        const Result want = zlib_inflate(stream, data.size());
        // Makes sure the stream really has such a match; otherwise the comparison below would
        // prove nothing.
        ASSERT_EQ(want.message, "invalid distance too far back");
        const Result got = parallel_inflate(stream, data.size(), 1024);
        EXPECT_EQ(got.message, want.message);
        EXPECT_TRUE(got.bytes == want.bytes);
    }
}

TEST(ParallelInflate, MatchesZlibOnHandMadeBlockHeaders) {
    // The fields of a block after a stored one, each broken in a way zlib names.
    struct Field {
        // Deflate packs plain numbers from their lowest bit but Huffman codes from their highest,
        // hence the flag.
        std::uint32_t value;
        unsigned bits;
        bool code = false;  // a Huffman code, written from its first bit
    };
    // Every case opens with the last-block bit and the two type bits. In the third, 30 asks for
    // 257 + 30 = 287 literal/length codes where 286 are allowed. In the last, code 0x01 is a
    // length of 3 and distance code 4 with its extra bit set is 6, though only three bytes are
    // out.
    struct Case {
        const char* name;
        std::vector<Field> fields;
    } cases[] = {
        {"invalid block type", {{1, 1}, {3, 2}}},
        {"invalid stored block lengths", {{1, 1}, {0, 2}, {0, 5}, {0x1234, 16}, {0x1234, 16}}},
        {"too many length or distance symbols", {{1, 1}, {2, 2}, {30, 5}, {0, 5}, {0, 4}}},
        {"invalid code lengths set", {{1, 1}, {2, 2}, {0, 5}, {0, 5}, {0, 4}, {1, 3}, {1, 3}, {1, 3}, {1, 3}}},
        {"no code lengths at all", {{1, 1}, {2, 2}, {0, 5}, {0, 5}, {0, 4}, {0, 12}}},
        // symbols 16 and 17 of the code-length code one bit each, then a repeat with nothing before
        {"invalid bit length repeat", {{1, 1}, {2, 2}, {0, 5}, {0, 5}, {0, 4}, {1, 3}, {1, 3}, {0, 3}, {0, 3}, {0, 1}, {0, 2}}},
        {"fixed block, literal/length 286", {{1, 1}, {1, 2}, {0xc6, 8, true}}},
        {"fixed block, distance 30", {{1, 1}, {1, 2}, {0x01, 7, true}, {0x1e, 5, true}}},
        {"fixed block, distance too far back", {{1, 1}, {1, 2}, {0x01, 7, true}, {0x04, 5, true}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The header, then a stored block that is not the last: length 3, its complement, and
        // "abc". It ends on a whole byte, so the fields can be packed from bit 0 of the next one.
        Bytes stream = {0x78, 0x9c, 0x00, 0x03, 0x00, 0xfc, 0xff, 'a', 'b', 'c'};
        std::uint64_t acc = 0;
        unsigned n = 0;
        for (const Field& f : c.fields)
            for (unsigned i = 0; i < f.bits; ++i) {
                // Bits fill each byte from the lowest up: {1, 1} and {3, 2} set the lowest three
                // and give 0x07.
                acc |= std::uint64_t((f.code ? f.value >> (f.bits - 1 - i) : f.value >> i) & 1) << n;
                if (++n == 8) stream.push_back(static_cast<std::uint8_t>(acc)), acc = 0, n = 0;
            }
        if (n) stream.push_back(static_cast<std::uint8_t>(acc));
        // Zeros to read on into, so that a decoder meets the broken field and not the end of the
        // input.
        stream.insert(stream.end(), 64, 0);
        const Result want = zlib_inflate(stream, 100);
        const Result got = parallel_inflate(stream, 100, 1024);
        // Without this, two empty messages would count as agreement.
        EXPECT_NE(want.message, "");
        EXPECT_EQ(got.message, want.message);
        EXPECT_TRUE(got.bytes == want.bytes);
    }
}

TEST(ParallelInflate, PassesTheSourcesErrorOnceItsBytesAreNeeded) {
    const Bytes photo = photo_rows(200, 100);
    const Bytes stream = deflate_stream(photo, 6);
    // Failing inside the image, and inside the check value once the image is whole (libpng
    // reads no further then).
    for (auto [fail_at, told] : {std::pair{stream.size() / 3, true}, std::pair{stream.size() - 1, false}}) {
        SCOPED_TRACE(fail_at);
        // Starts behind the two header bytes, which the inflater is not given.
        std::size_t at = 2;
        // fail_at is copied into a capture of its own because a structured binding cannot be
        // captured plainly before C++20.
        auto source = [&, fail_at = fail_at](std::uint8_t* to, std::size_t room) -> std::size_t {
            // Thrown only when every byte before fail_at has been handed over, so the inflater may
            // already hold good data that it has yet to give out.
            if (at >= fail_at) throw std::runtime_error("IDAT: CRC error");
            const std::size_t n = std::min(room, fail_at - at);
            std::memcpy(to, stream.data() + at, n);
            at += n;
            return n;
        };
        Parallel_Inflater inflater(source, photo.size(), four_threads(), {1024, 0});
        Bytes got;
        std::string message;
        try {
            for (auto piece = inflater.next(); !piece.empty(); piece = inflater.next()) got.insert(got.end(), piece.begin(), piece.end());
        } catch (const Inflate_Error& e) {
            // The prefix makes the check below fail if the source's error comes back as the
            // inflater's own, even with the same text.
            message = std::string("the inflater's own: ") + e.what();
        } catch (const std::runtime_error& e) {
            message = e.what();
        }
        EXPECT_EQ(message, told ? "IDAT: CRC error" : "");
        // A told error must leave a true beginning of the image, shorter than the whole; an untold
        // one must leave all of it.
        EXPECT_TRUE(told ? std::equal(got.begin(), got.end(), photo.begin()) && got.size() < photo.size() : got == photo);
    }
}

TEST(ParallelInflate, MatchesZlibOnRandomlyDamagedStreams) {
    const Bytes photo = photo_rows(160, 80);
    const Bytes streams[] = {deflate_stream(photo, 6), deflate_stream(photo, 1), deflate_stream(photo, 6, Z_FIXED)};
    // A fixed seed, and mt19937's sequence is set by the standard, so a failing number can be run
    // again.
    std::mt19937 random(19);
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        Bytes d = streams[i % 3];
        // i % 3 picks the stream, the flips and the chunk size together: 0 is level 6 with one
        // flip and 1024 bytes, 2 is fixed codes with three flips and 3072. Flips may also hit the
        // check value, or undo each other, so zlib decides what is right.
        for (int k = 0; k < 1 + i % 3; ++k) d[2 + random() % (d.size() - 2)] ^= static_cast<std::uint8_t>(1u << (random() % 8));
        const Result want = zlib_inflate(d, photo.size());
        const Result got = parallel_inflate(d, photo.size(), 1024 + 1024 * (i % 3));
        EXPECT_EQ(got.message, want.message);
        EXPECT_TRUE(got.bytes == want.bytes) << got.bytes.size() << " bytes, zlib " << want.bytes.size();
    }
}

}  // namespace

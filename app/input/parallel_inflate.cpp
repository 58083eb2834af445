#include "parallel_inflate.h"

#include <isa-l/igzip_lib.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "host/thread_pool.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

static_assert(std::endian::native == std::endian::little, "the bit reader loads little-endian words");

namespace trv8::input {
namespace {

constexpr std::size_t window_bytes = 32768;
constexpr std::uint64_t no_bit = ~std::uint64_t{0};
constexpr unsigned litlen_primary = 12, distance_primary = 9;
// A primary table, then subtables for the longer codes: at most one per symbol, of at most
// 2^(15 - primary) entries.
constexpr std::size_t litlen_entries = (std::size_t{1} << litlen_primary) + 288 * 16;
constexpr std::size_t distance_entries = (std::size_t{1} << distance_primary) + 32 * 128;
constexpr std::size_t input_padding = 64;  // zero bytes after the input: words are loaded 8 bytes at a time
constexpr std::size_t output_slack = 320;  // a match begun just before the cap, copied in 8-byte words

// ---- Huffman tables -----------------------------------------------------------------------
// An entry: bits 0-4 the bits it takes, its code's and for a length or distance the extra bits
// after it as well (for a subtable: the primary index's width); bits 5-7 zero, so that the
// shift past it takes the entry as its count. Bits 8-11 the extra bits (for a subtable: its
// index width), 16-29 its value (a literal, a length or distance base, a
// subtable's place). Literal/length entries flag a literal in bit 31 and the rest (end of
// block, subtable, invalid) in bit 30, their kind in bits 12-13; distance entries, whose bases
// need bit 30, flag the rest in bit 31. The common cases then cost one sign test.
constexpr std::uint32_t literal_flag = 0x80000000u, litlen_special = 0x40000000u, distance_special = 0x80000000u;
enum Special_Kind : std::uint32_t { end_kind = 0, subtable_kind = 1, invalid_kind = 2 };

constexpr std::uint32_t make_entry(std::uint32_t value, std::uint32_t extra) { return value << 16 | extra << 8; }
constexpr std::uint32_t special_entry(std::uint32_t flag, std::uint32_t kind) { return flag | kind << 12; }
constexpr std::uint32_t special_kind(std::uint32_t e) { return e >> 12 & 3; }
constexpr unsigned entry_bits(std::uint32_t e) { return e & 63; }
constexpr unsigned entry_extra(std::uint32_t e) { return e >> 8 & 15; }
constexpr std::uint32_t entry_value(std::uint32_t e) { return e >> 16 & 0x3fff; }
constexpr std::uint32_t distance_value(std::uint32_t e) { return e >> 16 & 0x7fff; }

// How a table marks its subtables and its invalid codes.
struct Table_Marks {
    std::uint32_t flag;
};
constexpr Table_Marks litlen_marks{litlen_special}, distance_marks{distance_special}, code_length_marks{litlen_special};

constexpr std::uint16_t length_base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                           31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t length_extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t distance_base[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,    65,    97,    129,
                                             193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t distance_extra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr std::uint8_t code_length_order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// What each symbol's entry says; the fixed code's two unused symbols of each alphabet are
// invalid, as zlib has them.
struct Symbol_Entries {
    std::uint32_t litlen[288], distance[32], code_length[19];
    Symbol_Entries() {
        for (std::uint32_t s = 0; s < 256; ++s) litlen[s] = literal_flag | make_entry(s, 0);
        litlen[256] = special_entry(litlen_special, end_kind);
        for (std::uint32_t s = 257; s < 286; ++s) litlen[s] = make_entry(length_base[s - 257], length_extra[s - 257]);
        litlen[286] = litlen[287] = special_entry(litlen_special, invalid_kind);
        for (std::uint32_t s = 0; s < 30; ++s) distance[s] = make_entry(distance_base[s], distance_extra[s]);
        distance[30] = distance[31] = special_entry(distance_special, invalid_kind);
        for (std::uint32_t s = 0; s < 19; ++s) code_length[s] = make_entry(s, 0);
    }
};

const Symbol_Entries& symbol_entries() {
    static const Symbol_Entries entries;
    return entries;
}

struct Code_Shape {
    bool usable;
    unsigned longest;
};

// zlib's rules for a code (inflate_table): never over-subscribed; incomplete only when it is a
// single one-bit code, and never for the code-length code; a code of no symbols at all passes,
// and its first use fails.
Code_Shape code_shape(const std::uint8_t* lengths, unsigned n, bool code_length_code) {
    unsigned count[16] = {};
    for (unsigned i = 0; i < n; ++i) ++count[lengths[i]];
    unsigned longest = 15;
    while (longest > 0 && count[longest] == 0) --longest;
    if (longest == 0) return {true, 0};
    int left = 1;
    for (unsigned len = 1; len <= 15; ++len) {
        left = left * 2 - static_cast<int>(count[len]);
        if (left < 0) return {false, longest};
    }
    if (left > 0 && (code_length_code || longest != 1)) return {false, longest};
    return {true, longest};
}

unsigned reversed(unsigned code, unsigned n) {
    unsigned r = 0;
    for (unsigned i = 0; i < n; ++i, code >>= 1) r = r << 1 | (code & 1);
    return r;
}

// The decoding table of a usable code; the codes it leaves unused (an incomplete code) take one
// bit and are invalid.
void fill_table(std::uint32_t* table, unsigned primary, const std::uint8_t* lengths, unsigned n, unsigned longest,
                const std::uint32_t* entries, Table_Marks marks) {
    const std::uint32_t invalid = special_entry(marks.flag, invalid_kind) | 1;
    std::fill(table, table + (std::size_t{1} << primary), invalid);
    if (longest == 0) return;
    unsigned count[16] = {}, next[16] = {};
    for (unsigned i = 0; i < n; ++i) ++count[lengths[i]];
    count[0] = 0;
    unsigned code = 0;
    for (unsigned len = 1; len <= 15; ++len) next[len] = code = (code + count[len - 1]) << 1;
    const unsigned sub_bits = longest > primary ? longest - primary : 0;
    std::uint32_t next_subtable = std::uint32_t{1} << primary;
    for (unsigned sym = 0; sym < n; ++sym) {
        const unsigned len = lengths[sym];
        if (len == 0) continue;
        const unsigned rev = reversed(next[len]++, len);
        if (len <= primary) {
            for (unsigned i = rev; i < (1u << primary); i += 1u << len) table[i] = entries[sym] | (len + entry_extra(entries[sym]));
            continue;
        }
        const unsigned prefix = rev & ((1u << primary) - 1);
        if (table[prefix] == invalid) {
            table[prefix] = special_entry(marks.flag, subtable_kind) | make_entry(next_subtable, sub_bits) | primary;
            std::fill(table + next_subtable, table + next_subtable + (1u << sub_bits), invalid);
            next_subtable += 1u << sub_bits;
        }
        std::uint32_t* const sub = table + entry_value(table[prefix]);
        const unsigned rest = len - primary;
        for (unsigned i = rev >> primary; i < (1u << sub_bits); i += 1u << rest) sub[i] = entries[sym] | (rest + entry_extra(entries[sym]));
    }
}

struct Huffman_Tables {
    std::uint32_t litlen[litlen_entries];
    std::uint32_t distance[distance_entries];
};

const Huffman_Tables& fixed_tables() {
    static const auto tables = [] {
        auto t = std::make_unique<Huffman_Tables>();
        std::uint8_t lengths[288];
        std::fill(lengths, lengths + 144, std::uint8_t{8});
        std::fill(lengths + 144, lengths + 256, std::uint8_t{9});
        std::fill(lengths + 256, lengths + 280, std::uint8_t{7});
        std::fill(lengths + 280, lengths + 288, std::uint8_t{8});
        fill_table(t->litlen, litlen_primary, lengths, 288, 9, symbol_entries().litlen, litlen_marks);
        std::fill(lengths, lengths + 32, std::uint8_t{5});
        fill_table(t->distance, distance_primary, lengths, 32, 5, symbol_entries().distance, distance_marks);
        return t;
    }();
    return *tables;
}

// ---- Decoding -----------------------------------------------------------------------------

std::uint64_t load64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// Compressed bytes from bit `first_bit` of the deflate stream on (a multiple of 8), `bytes` of
// them, followed by input_padding zero bytes.
struct Input_View {
    const std::uint8_t* data = nullptr;
    std::uint64_t first_bit = 0;
    std::size_t bytes = 0;
    std::uint64_t end_bit() const { return first_bit + std::uint64_t{bytes} * 8; }
};

// Bits read at any place of a view; past its bytes it reads zeros and says it overran.
class Bit_Reader {
public:
    Bit_Reader(const Input_View& in, std::uint64_t bit) : m_in(in), m_bit(bit) {}
    std::uint64_t peek() const {
        const std::uint64_t rel = m_bit - m_in.first_bit, byte = rel >> 3;
        if (byte + 8 > m_in.bytes + input_padding) return 0;
        return load64(m_in.data + byte) >> (rel & 7);
    }
    std::uint32_t take(unsigned n) {
        const auto v = static_cast<std::uint32_t>(peek() & ((std::uint64_t{1} << n) - 1));
        m_bit += n;
        return v;
    }
    void skip(unsigned n) { m_bit += n; }
    void align() { m_bit = (m_bit + 7) & ~std::uint64_t{7}; }
    bool overran() const { return m_bit > m_in.end_bit(); }
    std::uint64_t bit() const { return m_bit; }

private:
    const Input_View& m_in;
    std::uint64_t m_bit;
};

enum class Phase : std::uint8_t { block_start, huffman, stored, stream_end };

// Where a decode stands, enough to go on from there later: between blocks, or inside one after
// a whole symbol (with its tables).
struct Inflate_State {
    std::uint64_t bit = 0;  // in the deflate stream
    Phase phase = Phase::block_start;
    bool last = false, fixed = false;
    std::uint32_t stored_left = 0;
    std::uint32_t blocks = 0;       // blocks finished since the count was last reset
    std::uint64_t block_bit = 0;    // where the current block began
    Huffman_Tables tables;          // the current dynamic block's

    // The same place, copying the tables only where a block is under way.
    void take_place(const Inflate_State& from) {
        bit = from.bit, phase = from.phase, last = from.last, fixed = from.fixed;
        stored_left = from.stored_left, blocks = from.blocks, block_bit = from.block_bit;
        if (phase == Phase::huffman && !fixed) tables = from.tables;
    }
};

enum class Stop { header_read, boundary, stream_end, full, need_input, error, marker_free };

struct Outcome {
    Stop stop;
    const char* message = nullptr;
};

// Inflated values: bytes, or (while the window before a chunk is unknown) 16-bit values where
// 256 + i stands for byte i of that window. `floor` is the earliest value a distance may reach.
template <class T>
struct Output {
    T* data = nullptr;
    std::size_t size = 0, floor = 0, cap = 0;
    std::size_t last_marker = 0;  // one past the last value that may be a marker
    std::size_t block_size = 0;   // the size when the current block began
};

// A block's header: the phase it opens, its tables built. As zlib, an error is told as soon
// as the bits that show it have been read.
Outcome read_block_header(Inflate_State& s, const Input_View& in) {
    Bit_Reader r(in, s.bit);
    const auto fail = [&r](const char* message) {
        return r.overran() ? Outcome{Stop::need_input} : Outcome{Stop::error, message};
    };
    const std::uint32_t head = r.take(3);
    if (r.overran()) return {Stop::need_input};
    s.last = head & 1;
    switch (head >> 1) {
        case 0: {
            r.align();
            const std::uint32_t len = r.take(16), nlen = r.take(16);
            if (r.overran()) return {Stop::need_input};
            if (len != (~nlen & 0xffff)) return {Stop::error, "invalid stored block lengths"};
            s.stored_left = len, s.phase = Phase::stored, s.bit = r.bit();
            return {Stop::header_read};
        }
        case 1:
            s.fixed = true, s.phase = Phase::huffman, s.bit = r.bit();
            return {Stop::header_read};
        case 3:
            return {Stop::error, "invalid block type"};
        default:
            break;
    }
    const unsigned nlen = r.take(5) + 257, ndist = r.take(5) + 1, ncode = r.take(4) + 4;
    if (nlen > 286 || ndist > 30) return fail("too many length or distance symbols");
    std::uint8_t code_lengths[19] = {};
    for (unsigned i = 0; i < ncode; ++i) code_lengths[code_length_order[i]] = static_cast<std::uint8_t>(r.take(3));
    const Code_Shape cl = code_shape(code_lengths, 19, true);
    if (!cl.usable) return fail("invalid code lengths set");
    std::uint32_t cl_table[128];
    if (cl.longest == 0)  // zlib then reads every length as 0, one bit each
        std::fill(cl_table, cl_table + 128, make_entry(0, 0) | 1);
    else
        fill_table(cl_table, 7, code_lengths, 19, cl.longest, symbol_entries().code_length, code_length_marks);
    std::uint8_t lengths[286 + 30];
    const unsigned total = nlen + ndist;
    for (unsigned have = 0; have < total;) {
        const std::uint32_t e = cl_table[r.peek() & 127];
        r.skip(entry_bits(e));
        const unsigned sym = entry_value(e);
        if (sym < 16) {
            lengths[have++] = static_cast<std::uint8_t>(sym);
        } else {
            std::uint8_t value = 0;
            unsigned copy;
            if (sym == 16) {
                if (have == 0) {
                    r.skip(2);
                    return fail("invalid bit length repeat");
                }
                value = lengths[have - 1];
                copy = 3 + r.take(2);
            } else if (sym == 17) {
                copy = 3 + r.take(3);
            } else {
                copy = 11 + r.take(7);
            }
            if (have + copy > total) return fail("invalid bit length repeat");
            std::fill(lengths + have, lengths + have + copy, value);
            have += copy;
        }
        if (r.overran()) return {Stop::need_input};
    }
    if (lengths[256] == 0) return fail("invalid code -- missing end-of-block");
    const Code_Shape lit = code_shape(lengths, nlen, false);
    if (!lit.usable) return fail("invalid literal/lengths set");
    const Code_Shape dist = code_shape(lengths + nlen, ndist, false);
    if (!dist.usable) return fail("invalid distances set");
    fill_table(s.tables.litlen, litlen_primary, lengths, nlen, lit.longest, symbol_entries().litlen, litlen_marks);
    fill_table(s.tables.distance, distance_primary, lengths + nlen, ndist, dist.longest, symbol_entries().distance, distance_marks);
    s.fixed = false, s.phase = Phase::huffman, s.bit = r.bit();
    return {Stop::header_read};
}

// The symbols of a Huffman block until its end, the output's cap or the input's end. A 64-bit
// bit buffer refilled before every symbol holds the longest length/distance pair (48 bits);
// near the input's end each symbol is checked and, where it read past the input, undone.
template <class T>
Outcome decode_huffman(Inflate_State& s, const Input_View& in, Output<T>& out) {
    const Huffman_Tables& t = s.fixed ? fixed_tables() : s.tables;
    const std::uint32_t* const litlen = t.litlen;
    const std::uint32_t* const distance = t.distance;
    const std::uint8_t* const data = in.data;
    const std::size_t limit = in.bytes;
    const std::uint64_t rel = s.bit - in.first_bit;
    std::size_t ip = static_cast<std::size_t>(rel >> 3);
    std::uint64_t buf = 0;
    unsigned bits = 0;
    T* o = out.data + out.size;
    T* const cap = out.data + out.cap;
    const T* const floor = out.data + out.floor;
    std::size_t last_marker = out.last_marker;
    bool careful = false;
    std::size_t save_ip = 0;
    std::uint64_t save_buf = 0;
    unsigned save_bits = 0;
    T* save_o = o;
    const char* message = nullptr;
    Stop stop = Stop::boundary;
    const std::uint64_t end_bit = in.end_bit();
    // The exits are jumps to the end, so that the bit buffer stays in registers.
#define TRV8_POSITION (in.first_bit + std::uint64_t{ip} * 8 - bits)
#define TRV8_OVERRAN (careful && TRV8_POSITION > end_bit)
#define TRV8_FAIL(text)  \
    do {                 \
        message = text;  \
        goto failed;     \
    } while (false)

    buf = load64(data + ip);
    ip += 7;
    bits = 56;
    buf >>= rel & 7;
    bits -= static_cast<unsigned>(rel & 7);
    // The next entry is looked up before the refill: the low bits it takes are there already
    // (a refill leaves 64 stream bits in the buffer, a symbol takes 48 at most).
    constexpr std::uint64_t litlen_mask = (1u << litlen_primary) - 1;
    std::uint32_t e = litlen[buf & litlen_mask];
    for (;;) {
        buf |= load64(data + ip) << bits;
        ip += (63 - bits) >> 3;
        bits |= 56;
        if (ip > limit) [[unlikely]] {  // from here a symbol may read past the input: each is checked
            if (TRV8_OVERRAN) goto undo;
            careful = true;
            save_ip = ip, save_buf = buf, save_bits = bits, save_o = o;
        }
        if (o >= cap) [[unlikely]] {
            stop = Stop::full;
            goto finish;
        }
        if (static_cast<std::int32_t>(e) < 0) {  // literals: up to three from one refill (15 bits each)
            buf >>= entry_bits(e);
            bits -= entry_bits(e);
            *o++ = static_cast<T>(e >> 16 & 0xff);
            e = litlen[buf & litlen_mask];
            if (careful || static_cast<std::int32_t>(e) >= 0) continue;
            buf >>= entry_bits(e);
            bits -= entry_bits(e);
            *o++ = static_cast<T>(e >> 16 & 0xff);
            e = litlen[buf & litlen_mask];
            if (static_cast<std::int32_t>(e) >= 0) continue;
            buf >>= entry_bits(e);
            bits -= entry_bits(e);
            *o++ = static_cast<T>(e >> 16 & 0xff);
            e = litlen[buf & litlen_mask];
            continue;
        }
        if (e & litlen_special) [[unlikely]] {
            if (special_kind(e) == subtable_kind) {
                buf >>= litlen_primary;
                bits -= litlen_primary;
                e = litlen[entry_value(e) + (buf & ((1u << entry_extra(e)) - 1))];
                if (static_cast<std::int32_t>(e) < 0) {
                    buf >>= entry_bits(e);
                    bits -= entry_bits(e);
                    *o++ = static_cast<T>(e >> 16 & 0xff);
                    e = litlen[buf & litlen_mask];
                    continue;
                }
            }
            if (e & litlen_special) {
                buf >>= entry_bits(e);
                bits -= entry_bits(e);
                if (special_kind(e) != end_kind) TRV8_FAIL("invalid literal/length code");
                if (TRV8_OVERRAN) goto undo;
                s.phase = s.last ? Phase::stream_end : Phase::block_start;
                ++s.blocks;
                goto finish;
            }
        }
        // A length, then its distance. The shifts past the codes only wait for the entries: the
        // extra bits' values are read beside them.
        const unsigned taken = entry_bits(e), extra = entry_extra(e);
        const unsigned length = entry_value(e) + static_cast<unsigned>((buf >> (taken - extra)) & ((1u << extra) - 1));
        buf >>= taken;
        bits -= taken;
        std::uint32_t d = distance[buf & ((1u << distance_primary) - 1)];
        if (static_cast<std::int32_t>(d) < 0) [[unlikely]] {
            if (special_kind(d) == subtable_kind) {
                buf >>= distance_primary;
                bits -= distance_primary;
                d = distance[entry_value(d) + (buf & ((1u << entry_extra(d)) - 1))];
            }
            if (static_cast<std::int32_t>(d) < 0) {
                buf >>= entry_bits(d);
                bits -= entry_bits(d);
                TRV8_FAIL("invalid distance code");
            }
        }
        const unsigned dtaken = entry_bits(d), dextra = entry_extra(d);
        const std::size_t dist = distance_value(d) + static_cast<std::size_t>((buf >> (dtaken - dextra)) & ((1u << dextra) - 1));
        buf >>= dtaken;
        bits -= dtaken;
        e = litlen[buf & litlen_mask];
        if (TRV8_OVERRAN) [[unlikely]]
            goto undo;
        if (dist > static_cast<std::size_t>(o - floor)) [[unlikely]]
            TRV8_FAIL("invalid distance too far back");
        const T* src = o - dist;
        T* const end = o + length;
        if constexpr (sizeof(T) == 1) {
            if (dist >= 8) {
                std::memcpy(o, src, 8);
                std::memcpy(o + 8, src + 8, 8);
                for (T *to = o + 16, *from = const_cast<T*>(src) + 16; to < end; to += 8, from += 8) std::memcpy(to, from, 8);
            } else if (dist == 1) {
                std::memset(o, *src, length);
            } else {
                for (T* to = o; to < end; ++to, ++src) *to = *src;
            }
        } else {
            std::uint64_t seen = 0;  // the copied values' bits, to see markers among them
            if (dist >= 4) {
                for (T* to = o; to < end; to += 4, src += 4) {
                    std::uint64_t w;
                    std::memcpy(&w, src, 8);
                    std::memcpy(to, &w, 8);
                    seen |= w;
                }
            } else {
                for (T* to = o; to < end; ++to, ++src) seen |= *to = *src;
            }
            // Without a branch: whether markers came along is as good as random, and the
            // copy's load is far back in the output.
            const std::size_t keep = std::size_t{0} - std::size_t{(seen & 0xff00ff00ff00ff00) == 0};
            last_marker = (last_marker & keep) | (static_cast<std::size_t>(end - out.data) & ~keep);
        }
        o = end;
    }
failed:
    if (TRV8_OVERRAN) goto undo;
    stop = Stop::error;
    goto finish;
undo:  // the symbol read past the input: from its start once more input is in
    ip = save_ip, buf = save_buf, bits = save_bits, o = save_o;
    stop = Stop::need_input;
finish:
    s.bit = TRV8_POSITION;
    out.size = static_cast<std::size_t>(o - out.data);
    out.last_marker = last_marker;
    return {stop, message};
#undef TRV8_POSITION
#undef TRV8_OVERRAN
#undef TRV8_FAIL
}

// A stored block's bytes, as far as input and output allow.
template <class T>
Outcome copy_stored(Inflate_State& s, const Input_View& in, Output<T>& out) {
    while (s.stored_left > 0) {
        const std::uint64_t byte = (s.bit - in.first_bit) >> 3;
        const std::size_t available = byte < in.bytes ? in.bytes - static_cast<std::size_t>(byte) : 0;
        if (out.size >= out.cap) return {Stop::full};
        if (available == 0) return {Stop::need_input};
        const std::size_t n = std::min({std::size_t{s.stored_left}, available, out.cap - out.size});
        const std::uint8_t* from = in.data + byte;
        std::copy(from, from + n, out.data + out.size);
        out.size += n;
        s.stored_left -= static_cast<std::uint32_t>(n);
        s.bit += std::uint64_t{n} * 8;
    }
    s.phase = s.last ? Phase::stream_end : Phase::block_start;
    ++s.blocks;
    return {Stop::boundary};
}

// Decodes from `s` until the first block boundary at or after `stop_at`, the final block's
// end, the output's cap, the input's end or an error; with `until_marker_free`, also at the
// first block boundary after a whole window of values without a marker.
template <class T>
Outcome inflate(Inflate_State& s, const Input_View& in, Output<T>& out, std::uint64_t stop_at, bool until_marker_free) {
    for (;;) {
        Outcome r{Stop::boundary};
        switch (s.phase) {
            case Phase::stream_end:
                return {Stop::stream_end};
            case Phase::block_start:
                if (s.bit >= stop_at) return {Stop::boundary};
                if (until_marker_free && out.size - out.last_marker >= window_bytes) return {Stop::marker_free};
                s.block_bit = s.bit;
                out.block_size = out.size;
                r = read_block_header(s, in);
                if (r.stop != Stop::header_read) return r;
                break;
            case Phase::huffman:
                r = decode_huffman(s, in, out);
                if (r.stop != Stop::boundary) return r;
                break;
            case Phase::stored:
                r = copy_stored(s, in, out);
                if (r.stop != Stop::boundary) return r;
                break;
        }
    }
}

// Values not set until written, so that only the pages a chunk's output reaches are taken;
// growing keeps what is there.
template <class T>
class Value_Buffer {
public:
    T* data() const { return m_data.get(); }
    std::size_t size() const { return m_size; }
    void resize(std::size_t n) {
        if (n <= m_size) return;
        std::unique_ptr<T[]> grown(new T[n]);
        if (m_size) std::copy(m_data.get(), m_data.get() + m_size, grown.get());
        m_data = std::move(grown);
        m_size = n;
    }

private:
    std::unique_ptr<T[]> m_data;
    std::size_t m_size = 0;
};

// Decodes into `buffer`, growing it while the output is full, up to `limit` values in all.
template <class T>
Outcome inflate_growing(Inflate_State& s, const Input_View& in, Value_Buffer<T>& buffer, Output<T>& out,
                        std::uint64_t stop_at, bool until_marker_free, std::size_t limit) {
    for (;;) {
        out.data = buffer.data();
        out.cap = buffer.size() - output_slack;
        const Outcome r = inflate(s, in, out, stop_at, until_marker_free);
        if (r.stop != Stop::full || out.cap >= limit) return r;
        buffer.resize(std::min(buffer.size() * 2, limit + output_slack));
    }
}

// ---- Chunks ---------------------------------------------------------------------------------

// A piece of the compressed stream and, once decoded, what it inflated to from the block
// start found in it.
struct Chunk {
    std::uint64_t index = 0;
    std::vector<std::uint8_t> input;  // its bytes, the next chunk's first bytes, zero padding
    std::size_t bytes = 0;
    bool complete = false;  // the next chunk's first bytes are in (or the input ended)
    bool decoded = false;   // under the inflater's lock

    // Where its decode began: the first bit of a dynamic block, or for a stored block the
    // range of places its header may have begun (its lengths only are at a known byte).
    bool found = false, stored = false;
    std::uint64_t start_low = 0, start_high = 0;
    Inflate_State state;  // where its decode stopped
    Stop stop = Stop::error;
    Value_Buffer<std::uint16_t> wide;  // window markers, then the values while markers may occur
    std::size_t wide_size = 0;
    Value_Buffer<std::uint8_t> narrow;  // a window, then the bytes once no marker can occur
    std::size_t narrow_size = 0;
    std::uint32_t narrow_adler = 1;

    // Once the chain takes it: the window before it, and on a worker its wide values made bytes
    // from that window, in the wide values' place. The flags under the inflater's lock.
    std::vector<std::uint8_t> window_before;
    bool resolving = false, resolved = false;
    std::uint32_t resolved_adler = 1;
    const std::uint8_t* resolved_bytes() const { return reinterpret_cast<const std::uint8_t*>(wide.data() + window_bytes); }

    bool has_wide() const { return index > 0 && wide_size > window_bytes; }
    std::size_t wide_count() const { return has_wide() ? wide_size - window_bytes : 0; }
    std::size_t narrow_count() const { return narrow_size > window_bytes ? narrow_size - window_bytes : 0; }

    Input_View view(std::size_t chunk_bytes) const { return {input.data(), index * chunk_bytes * 8, bytes}; }
};

// Whether the bits at a place can open a dynamic block: not final, the counts in range, the
// code-length code complete (zlib takes no other). `w` holds the 17 header bits, `lengths`
// the 19 lengths after them. Without branches: the few places that pass are read whole.
bool may_open_dynamic_block(std::uint64_t w, std::uint64_t lengths) {
    // The code space four 3-bit lengths take, of 128.
    static const auto kraft_of_four = [] {
        std::array<std::uint16_t, 4096> t{};
        for (unsigned v = 0; v < 4096; ++v)
            for (unsigned i = 0; i < 4; ++i)
                if (const unsigned len = v >> (3 * i) & 7) t[v] = static_cast<std::uint16_t>(t[v] + (128u >> len));
        return t;
    }();
    const unsigned ncode = static_cast<unsigned>(w >> 13 & 15) + 4;
    lengths &= (std::uint64_t{1} << (3 * ncode)) - 1;
    const unsigned kraft = kraft_of_four[lengths & 4095] + kraft_of_four[lengths >> 12 & 4095] +
                           kraft_of_four[lengths >> 24 & 4095] + kraft_of_four[lengths >> 36 & 4095] +
                           kraft_of_four[lengths >> 48 & 511];
    return ((w & 7) == 4) & ((w >> 3 & 31) <= 29) & ((w >> 8 & 31) <= 29) & (kraft == 128);
}

// Whether a dynamic block zlib takes starts at `bit`. Sets `s` there.
bool dynamic_block_at(std::uint64_t bit, const Input_View& in, Inflate_State& s) {
    const std::uint64_t rel = bit - in.first_bit, after = rel + 17;
    if (!may_open_dynamic_block(load64(in.data + (rel >> 3)) >> (rel & 7), load64(in.data + (after >> 3)) >> (after & 7)))
        return false;
    s.bit = s.block_bit = bit, s.phase = Phase::block_start, s.blocks = 0;
    return read_block_header(s, in).stop == Stop::header_read && s.phase == Phase::huffman;
}

// Whether a stored block's lengths are at the byte 10 bits after `bit`, with three zero header
// bits between. Sets `s` at its bytes.
bool stored_block_at(std::uint64_t bit, const Input_View& in, Inflate_State& s) {
    const std::uint64_t rel = bit - in.first_bit, byte = (rel + 10) >> 3;
    if (byte + 4 > in.bytes) return false;
    std::uint32_t lengths;
    std::memcpy(&lengths, in.data + byte, 4);
    if ((lengths & 0xffff) != (~lengths >> 16 & 0xffff)) return false;
    const std::uint64_t w = load64(in.data + (rel >> 3)) >> (rel & 7);
    bool header = false;
    for (unsigned i = 0; i < 8; ++i) header |= (w >> i & 7) == 0;
    if (!header) return false;
    s.bit = in.first_bit + byte * 8 + 32, s.phase = Phase::stored, s.last = false;
    s.stored_left = lengths & 0xffff, s.blocks = 0, s.block_bit = bit;
    return true;
}

// The first byte from `from` on, before `to`, where a stored block's lengths may be: two bytes
// and their complement. Random bytes have them once in 64 KiB, so the places between are
// passed 16 at a time. The input is read up to 19 bytes past `to`.
std::size_t first_stored_lengths(const std::uint8_t* p, std::size_t from, std::size_t to) {
    const auto lengths_at = [p](std::size_t k) {
        std::uint32_t v;
        std::memcpy(&v, p + k, 4);
        return (v & 0xffff) == (~v >> 16 & 0xffff);
    };
#if defined(__SSE2__)
    const __m128i ones = _mm_set1_epi32(-1);
    for (; from + 16 <= to; from += 16) {
        const auto at = [p, from](std::size_t k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from + k)); };
        const __m128i even = _mm_cmpeq_epi16(_mm_xor_si128(at(0), at(2)), ones);
        const __m128i odd = _mm_cmpeq_epi16(_mm_xor_si128(at(1), at(3)), ones);
        if (_mm_movemask_epi8(_mm_or_si128(even, odd)) != 0) break;
    }
#endif
    for (; from < to; ++from)
        if (lengths_at(from)) return from;
    return to;
}

// Of the 48 places from bit 0 of `w` on, those where a dynamic block's first 13 bits may be:
// not final, type 2, at most 29 extra length and distance codes (29 < 30, the two values
// whose top four bits are all set).
std::uint64_t dynamic_places(std::uint64_t w) {
    const std::uint64_t too_many_lengths = (w >> 4) & (w >> 5) & (w >> 6) & (w >> 7);
    const std::uint64_t too_many_distances = (w >> 9) & (w >> 10) & (w >> 11) & (w >> 12);
    return ~w & ~(w >> 1) & (w >> 2) & ~too_many_lengths & ~too_many_distances & ((std::uint64_t{1} << 48) - 1);
}

// Decodes a chunk from c.state: values with markers first (unless it is the stream's first
// chunk, whose window is known to be empty), bytes once a window's worth holds no marker. An
// error takes the output back to the failing block's start, where the chain will meet it.
void run_chunk(Chunk& c, const Input_View& in, std::uint64_t stop_at, std::size_t limit, std::size_t first_room) {
    c.wide_size = c.narrow_size = 0;
    std::size_t produced = 0;
    if (c.index > 0) {
        c.wide.resize(window_bytes + first_room / 2 + output_slack);
        for (std::size_t i = 0; i < window_bytes; ++i) c.wide.data()[i] = static_cast<std::uint16_t>(256 + i);
        Output<std::uint16_t> out;
        out.size = out.last_marker = out.block_size = window_bytes;
        Outcome r = inflate_growing(c.state, in, c.wide, out, stop_at, true, window_bytes + limit);
        if (r.stop == Stop::error) {
            out.size = out.block_size;
            c.state.bit = c.state.block_bit, c.state.phase = Phase::block_start;
        }
        c.wide_size = out.size;
        produced = out.size - window_bytes;
        if (r.stop != Stop::marker_free) {
            c.stop = r.stop;
            return;
        }
    }
    c.narrow.resize(window_bytes + first_room + output_slack);
    if (c.index > 0)
        std::copy(c.wide.data() + c.wide_size - window_bytes, c.wide.data() + c.wide_size, c.narrow.data());
    Output<std::uint8_t> out;
    out.size = out.block_size = window_bytes;
    out.floor = c.index > 0 ? 0 : window_bytes;
    Outcome r = inflate_growing(c.state, in, c.narrow, out, stop_at, false, window_bytes + limit - produced);
    if (r.stop == Stop::error) {
        out.size = out.block_size;
        c.state.bit = c.state.block_bit, c.state.phase = Phase::block_start;
    }
    c.narrow_size = out.size;
    c.stop = r.stop;
    c.narrow_adler = isal_adler32(1, c.narrow.data() + window_bytes, out.size - window_bytes);
}

// Wide values made bytes: themselves below 256, the window's byte for a marker. `to` may be
// `from` itself (each byte goes where no value is left to read). Markers are dense over most
// of a chunk (back-references carry them on), so every value is looked up.
void resolve_markers(const std::uint16_t* from, std::size_t n, const std::uint8_t* window, std::uint8_t* values,
                     std::uint8_t* to) {
    for (unsigned v = 0; v < 256; ++v) values[v] = static_cast<std::uint8_t>(v);
    std::memcpy(values + 256, window, window_bytes);
    for (std::size_t i = 0; i < n; ++i) to[i] = values[from[i]];
}

}  // namespace

// ---- The inflater -------------------------------------------------------------------------

struct Parallel_Inflater::Impl {
    Impl(Source source, std::uint64_t expected, HT_Thread_Pool& pool, Tuning tuning);
    ~Impl();

    std::span<const std::uint8_t> next();

    // input, read on a thread of its own
    void read_input();
    std::size_t fill(std::uint8_t* to, std::size_t want, bool& ended, std::exception_ptr& error);
    bool hold_chunk(std::uint64_t index);  // waits until it is read, complete; false past the input
    Chunk& held(std::uint64_t index) {
        std::lock_guard lock(m_mutex);
        return *m_chunks[static_cast<std::size_t>(index - m_first_held)];
    }
    Input_View view_at(std::uint64_t bit);
    void read_ahead();  // lets the reader hold m_in_flight chunks from the first not handed out
    void want_read(std::uint64_t limit);
    bool input_ends_in(const Input_View& in);
    void release_passed();

    // workers
    void start_workers();
    void stop_workers();
    void work();
    void decode_chunk(Chunk& c);
    void await(Chunk& c);
    void resolve(Chunk& c);
    void hand_out(Chunk& c);
    void slide_window(const std::uint8_t* p, std::size_t n);
    void show(const std::uint8_t* p, std::size_t n);

    // the verified chain
    bool step();
    Chunk* candidate();
    bool starts_here(const Chunk& c);
    bool accept(Chunk& c);
    void serial_step(std::uint64_t stop_at);
    void check_end();
    void input_ran_out();
    void emit(const std::uint8_t* p, std::size_t n);
    void fail(const char* message) { m_pending = std::make_exception_ptr(Inflate_Error(message)); }

    Source m_source;
    const std::uint64_t m_expected;
    HT_Thread_Pool& m_pool;
    std::size_t m_chunk_bytes, m_lookahead, m_in_flight, m_chunk_limit, m_piece_bytes, m_spare_threads;

    // Under m_mutex: the reader appends chunks, the chain passes them.
    std::deque<std::unique_ptr<Chunk>> m_chunks;  // held, in order
    std::vector<std::unique_ptr<Chunk>> m_spare;   // passed ones, their buffers kept: new ones cost page faults
    std::uint64_t m_first_held = 0, m_read = 0;
    std::uint64_t m_read_limit = 0;  // the reader reads the chunks before it
    bool m_input_ended = false, m_reader_stopping = false;
    std::exception_ptr m_source_error;
    std::thread m_reader;

    std::mutex m_mutex;
    std::condition_variable m_work, m_done, m_input_wanted;
    std::deque<Chunk*> m_queue;  // complete chunks no one decodes yet
    bool m_stopping = false, m_started = false, m_workers_run = false;
    std::thread::id m_caller;

    std::unique_ptr<Inflate_State> m_at = std::make_unique<Inflate_State>();  // where the verified stream goes on
    std::uint64_t m_out = 0, m_handed = 0;  // bytes inflated and handed out up to there
    std::uint32_t m_adler = 1;
    std::uint64_t m_next_chunk = 0;  // the first chunk the chain has not taken or passed
    std::deque<Chunk*> m_taken;  // chunks the chain took, their bytes not yet handed out
    std::deque<Chunk*> m_to_resolve;  // taken chunks whose wide values no one makes bytes yet
    std::vector<std::uint8_t> m_window = std::vector<std::uint8_t>(window_bytes);
    std::vector<std::uint8_t> m_serial, m_resolved;
    std::vector<std::uint8_t> m_values = std::vector<std::uint8_t>(256 + window_bytes);  // a marker's byte
    std::deque<std::span<const std::uint8_t>> m_pieces;
    std::exception_ptr m_pending;
    bool m_done_stream = false;
};

Parallel_Inflater::Impl::Impl(Source source, std::uint64_t expected, HT_Thread_Pool& pool, Tuning tuning)
    : m_source(std::move(source)), m_expected(expected), m_pool(pool) {
    m_chunk_bytes = std::max<std::size_t>(tuning.chunk_bytes, 1024);
    m_lookahead = std::min<std::size_t>(m_chunk_bytes, 128 * 1024);
    m_in_flight = tuning.chunks_in_flight ? tuning.chunks_in_flight : 4 * pool.threads();
    m_spare_threads = tuning.spare_threads;
    m_chunk_limit = std::max<std::size_t>(4 * m_chunk_bytes, 256 * 1024);
    m_piece_bytes = std::clamp<std::size_t>(2 * m_chunk_bytes, 64 * 1024, 4 * 1024 * 1024);
}

Parallel_Inflater::Impl::~Impl() {
    try {
        stop_workers();
    } catch (...) {  // the workers' tasks catch all they meet
    }
}

void Parallel_Inflater::Impl::start_workers() {
    m_started = true;
    m_caller = std::this_thread::get_id();
    m_reader = std::thread([this] { read_input(); });
    if (m_pool.threads() < 2) return;
    // One long task per worker, so that chunks flow without a barrier between loops; a task
    // that lands on the calling thread (a pool run inline) returns at once.
    const std::size_t workers = m_pool.threads() - 1;
    m_workers_run = m_pool.start(std::max<std::size_t>(2, workers - std::min(workers, m_spare_threads)), [this](std::size_t) { work(); });
}

void Parallel_Inflater::Impl::stop_workers() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = m_reader_stopping = true;
    }
    m_work.notify_all();
    m_input_wanted.notify_all();
    if (m_reader.joinable()) m_reader.join();
    if (m_workers_run) {
        m_workers_run = false;
        m_pool.wait(true);
    }
}

void Parallel_Inflater::Impl::work() {
    if (std::this_thread::get_id() == m_caller) return;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_work.wait(lock, [&] { return m_stopping || !m_queue.empty() || !m_to_resolve.empty(); });
        if (m_stopping) return;
        // Bytes to hand out first; then the decodes ahead.
        const bool resolving = !m_to_resolve.empty();
        Chunk* c = resolving ? m_to_resolve.front() : m_queue.front();
        (resolving ? m_to_resolve : m_queue).pop_front();
        if (resolving) c->resolving = true;
        lock.unlock();
        if (resolving)
            resolve(*c);
        else
            decode_chunk(*c);
        lock.lock();
        if (resolving) {
            c->resolving = false;
            c->resolved = true;
        } else {
            c->decoded = true;
        }
        m_done.notify_all();
    }
}

// A taken chunk's wide values as bytes, from the window before it.
void Parallel_Inflater::Impl::resolve(Chunk& c) {
    const std::size_t n = c.wide_count();
    std::vector<std::uint8_t> values(256 + window_bytes);
    std::uint16_t* from = c.wide.data() + window_bytes;
    resolve_markers(from, n, c.window_before.data(), values.data(), reinterpret_cast<std::uint8_t*>(from));
    c.resolved_adler = isal_adler32(1, c.resolved_bytes(), n);
}

// The chunk's decode: the stream's first chunk from its start; any other from the first place
// in it a block may start whose first block (two for a stored one, whose header says little)
// decodes without error.
void Parallel_Inflater::Impl::decode_chunk(Chunk& c) {
    try {
        const Input_View in = c.view(m_chunk_bytes);
        const std::uint64_t stop_at = (c.index + 1) * m_chunk_bytes * 8;
        const std::size_t first_room = std::min(2 * m_chunk_bytes, m_chunk_limit);
        if (c.index == 0) {
            c.state = Inflate_State{};
            c.found = true;
            run_chunk(c, in, stop_at, m_chunk_limit, first_room);
            return;
        }
        // The places in 48-bit steps, a word's quick test picking the few to look at closely.
        // A stored block's header may be anywhere in the 8 bits before the byte 10 bits on
        // from a place: the place is taken as the lowest, 6 bits into a byte.
        const std::uint64_t end = in.first_bit + std::min(c.bytes, m_chunk_bytes) * 8;
        const std::size_t stored_to = std::min(c.bytes, m_chunk_bytes) + 2;
        std::size_t stored_byte = first_stored_lengths(in.data, 2, stored_to);
        const auto stored_place = [&] { return in.first_bit + std::uint64_t{stored_byte} * 8 - 10; };
        for (std::uint64_t base = in.first_bit; base < end; base += 48) {
            const std::uint64_t dynamic = dynamic_places(load64(in.data + (base - in.first_bit) / 8));
            std::uint64_t places = dynamic;
            if (stored_place() < base + 48) places |= std::uint64_t{1} << (stored_place() - base);
            for (; places; places &= places - 1) {
                const unsigned p = static_cast<unsigned>(std::countr_zero(places));
                const std::uint64_t bit = base + p;
                if (bit >= end) break;
                const bool stored_lengths = bit == stored_place();
                if (stored_lengths) {
                    stored_byte = first_stored_lengths(in.data, stored_byte + 1, stored_to);
                    if (stored_place() < base + 48) places |= std::uint64_t{1} << (stored_place() - base);
                }
                bool stored = false;
                if (!(dynamic >> p & 1) || !dynamic_block_at(bit, in, c.state)) {
                    if (!stored_lengths || !stored_block_at(bit, in, c.state)) continue;
                    stored = true;
                }
                run_chunk(c, in, stop_at, m_chunk_limit, first_room);
                if (c.stop == Stop::error && c.state.blocks < (stored ? 2u : 1u)) continue;
                c.found = true, c.stored = stored;
                c.start_low = bit;
                c.start_high = stored ? bit + 7 : bit;
                return;
            }
        }
    } catch (...) {  // out of memory: the chain decodes this part itself
    }
    c.found = false;
}

// Waits for a chunk's decode (it is complete): decoding it here if no one has taken it; while a
// worker has it, decoding the next one no one has taken.
void Parallel_Inflater::Impl::await(Chunk& c) {
    std::unique_lock lock(m_mutex);
    while (!c.decoded) {
        auto it = std::find(m_queue.begin(), m_queue.end(), &c);
        if (it == m_queue.end() && m_queue.empty()) {
            m_done.wait(lock);
            continue;
        }
        if (it == m_queue.end()) it = m_queue.begin();
        Chunk* taken = *it;
        m_queue.erase(it);
        lock.unlock();
        decode_chunk(*taken);
        lock.lock();
        taken->decoded = true;
    }
}

std::size_t Parallel_Inflater::Impl::fill(std::uint8_t* to, std::size_t want, bool& ended, std::exception_ptr& error) {
    std::size_t got = 0;
    while (got < want && !ended) {
        std::size_t n = 0;
        try {
            n = m_source(to + got, want - got);
        } catch (...) {  // told when the stream needs what could not be given
            error = std::current_exception();
        }
        if (n == 0) ended = true;
        got += std::min(n, want - got);
    }
    return got;
}

// The reader: chunk after chunk, as far as the chain lets it, each completing the one before
// with its first bytes; the chunks complete are queued for the workers. The source is read
// outside the lock.
void Parallel_Inflater::Impl::read_input() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_input_wanted.wait(lock, [&] { return m_reader_stopping || m_read < m_read_limit; });
        if (m_reader_stopping) return;
        std::unique_ptr<Chunk> c;
        if (!m_spare.empty()) {  // a passed chunk's buffers, whose pages are in already
            c = std::move(m_spare.back());
            m_spare.pop_back();
        }
        // No one reads the last chunk's look-ahead until it is complete.
        Chunk* const before = !m_chunks.empty() && !m_chunks.back()->complete ? m_chunks.back().get() : nullptr;
        const std::uint64_t index = m_read;
        lock.unlock();
        bool ended = false;
        std::exception_ptr error;
        std::size_t got = 0;
        try {
            if (!c) {
                c = std::make_unique<Chunk>();
                c->input.resize(m_chunk_bytes + m_lookahead + input_padding);
            }
        } catch (...) {  // out of memory: the input ends here, told as the source's error
            c.reset();
            ended = true, error = std::current_exception();
        }
        if (c) {
            c->complete = c->decoded = c->found = c->stored = false;
            c->wide_size = c->narrow_size = 0;
            c->index = index;
            c->resolving = c->resolved = false;
            got = fill(c->input.data(), m_chunk_bytes, ended, error);
            std::memset(c->input.data() + got, 0, input_padding);
        }
        if (before) {
            const std::size_t n = std::min(got, m_lookahead);
            if (n > 0) std::memcpy(before->input.data() + m_chunk_bytes, c->input.data(), n);
            std::memset(before->input.data() + m_chunk_bytes + n, 0, input_padding);
            before->bytes = m_chunk_bytes + n;
        }
        lock.lock();
        if (ended) m_input_ended = true, m_source_error = error;
        if (before) {
            before->complete = true;
            m_queue.push_back(before);
        }
        if (got > 0) {
            c->bytes = got;
            c->complete = ended;
            if (ended) m_queue.push_back(c.get());
            if (m_chunks.empty()) m_first_held = index;
            m_chunks.push_back(std::move(c));
            ++m_read;
        } else if (c && m_spare.size() < m_in_flight) {
            m_spare.push_back(std::move(c));
        }
        m_work.notify_all();
        m_done.notify_all();
        if (ended) return;
    }
}

void Parallel_Inflater::Impl::want_read(std::uint64_t limit) {
    {
        std::lock_guard lock(m_mutex);
        if (m_read_limit >= limit) return;
        m_read_limit = limit;
    }
    m_input_wanted.notify_one();
}

void Parallel_Inflater::Impl::read_ahead() {
    want_read((m_taken.empty() ? m_next_chunk : m_taken.front()->index) + m_in_flight);
}

bool Parallel_Inflater::Impl::hold_chunk(std::uint64_t index) {
    want_read(index + 2);
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [&] {
        return m_input_ended || m_read > index + 1 || (m_read == index + 1 && m_chunks.back()->complete);
    });
    return index < m_read && index >= m_first_held;
}

// The held chunk whose own bytes hold `bit`, with its look-ahead; empty past the input.
Input_View Parallel_Inflater::Impl::view_at(std::uint64_t bit) {
    const std::uint64_t index = bit / 8 / m_chunk_bytes;
    if (!hold_chunk(index)) {
        std::lock_guard lock(m_mutex);
        if (m_read == 0 || m_read - 1 < m_first_held) return {};
        return m_chunks.back()->view(m_chunk_bytes);  // past the input: the last chunk shows its end
    }
    return held(index).view(m_chunk_bytes);
}

// Whether the input has ended and `in` is the last chunk's.
bool Parallel_Inflater::Impl::input_ends_in(const Input_View& in) {
    std::lock_guard lock(m_mutex);
    return m_input_ended && (m_read == 0 || in.first_bit == (m_read - 1) * m_chunk_bytes * 8);
}

// Frees the chunks the chain has passed and no piece still shows.
void Parallel_Inflater::Impl::release_passed() {
    if (!m_pieces.empty()) return;
    std::lock_guard lock(m_mutex);
    // The last chunk read stays: it shows where the input ends.
    std::uint64_t in_use = std::min({m_next_chunk, m_at->bit / 8 / m_chunk_bytes, m_read ? m_read - 1 : 0});
    if (!m_taken.empty()) in_use = std::min(in_use, m_taken.front()->index);
    while (!m_chunks.empty() && m_first_held < in_use) {
        Chunk* c = m_chunks.front().get();
        const auto it = std::find(m_queue.begin(), m_queue.end(), c);
        if (it == m_queue.end() && !c->decoded && c->complete) return;  // a worker has it
        if (it != m_queue.end()) m_queue.erase(it);
        if (m_spare.size() < m_in_flight) m_spare.push_back(std::move(m_chunks.front()));
        m_chunks.pop_front();
        ++m_first_held;
    }
}

std::span<const std::uint8_t> Parallel_Inflater::Impl::next() {
    if (!m_started) {
        start_workers();
        read_ahead();
    }
    release_passed();
    for (;;) {
        if (!m_pieces.empty()) {
            const auto piece = m_pieces.front();
            m_pieces.pop_front();
            read_ahead();
            return piece;
        }
        if (!m_taken.empty()) {
            // The chain runs a few chunks ahead of the hand-out, so that workers make their
            // bytes meanwhile.
            bool ready;
            {
                std::lock_guard lock(m_mutex);
                ready = m_taken.front()->resolved || !m_taken.front()->has_wide();
            }
            if (ready || m_taken.size() >= m_pool.threads()) {
                hand_out(*m_taken.front());
                continue;
            }
        } else {
            if (m_pending) {
                stop_workers();
                std::rethrow_exception(m_pending);
            }
            if (m_done_stream) {
                stop_workers();
                return {};
            }
        }
        if (!step()) hand_out(*m_taken.front());
    }
}

// One step of the chain: a chunk taken, or (with every taken chunk handed out, as the bytes go
// in order) a serial decode or the end's check. False where it waits for the hand-out.
bool Parallel_Inflater::Impl::step() {
    if (m_pending || m_done_stream) return m_taken.empty();
    if (m_at->phase == Phase::stream_end) {
        if (!m_taken.empty()) return false;
        check_end();
        return true;
    }
    Chunk* c = candidate();
    if (c && m_at->phase == Phase::block_start && starts_here(*c) && accept(*c)) return true;
    if (!m_taken.empty()) return false;
    std::uint64_t stop_at = no_bit;
    if (c) stop_at = std::max(c->start_low, m_at->phase == Phase::block_start ? m_at->bit + 1 : 0);
    serial_step(stop_at);
    return true;
}

// The next chunk whose start the chain may still meet, decoded; null past the input.
Chunk* Parallel_Inflater::Impl::candidate() {
    for (;; ++m_next_chunk) {
        if (m_at->bit >= (m_next_chunk + 1) * m_chunk_bytes * 8) continue;  // passed all of it
        if (!hold_chunk(m_next_chunk)) return nullptr;
        Chunk& c = held(m_next_chunk);
        await(c);
        if (c.found && m_at->bit <= c.start_high) return &c;
    }
}

bool Parallel_Inflater::Impl::starts_here(const Chunk& c) {
    const std::uint64_t at = m_at->bit;
    if (!c.stored) return at == c.start_low;
    if (at < c.start_low || at > c.start_high) return false;
    const Input_View in = view_at(at);
    return at >= in.first_bit && (Bit_Reader(in, at).peek() & 7) == 0;  // a stored block, not final
}

// Takes a chunk decoded from where the chain stands: the window after it made from its last
// bytes (its last wide values resolved here), the rest of its wide values left to a worker,
// its end the chain's. False where a marker names a byte before the stream.
bool Parallel_Inflater::Impl::accept(Chunk& c) {
    const std::size_t wide = c.wide_count(), narrow = c.narrow_count();
    const std::uint16_t* from = wide ? c.wide.data() + window_bytes : nullptr;
    if (wide && m_out < window_bytes) {  // near the stream's start a marker may name a byte before it
        const auto lowest = static_cast<std::uint16_t>(256 + window_bytes - m_out);
        for (std::size_t i = 0; i < wide; ++i)
            if (from[i] >= 256 && from[i] < lowest) return false;
    }
    if (wide) {
        c.window_before.assign(m_window.begin(), m_window.end());
        const std::size_t tail = std::min(wide, window_bytes - std::min(narrow, window_bytes));
        if (tail) {
            if (m_resolved.size() < tail) m_resolved.resize(tail);
            resolve_markers(from + wide - tail, tail, m_window.data(), m_values.data(), m_resolved.data());
            slide_window(m_resolved.data(), tail);
        }
        {
            std::lock_guard lock(m_mutex);
            c.resolved = false;
            m_to_resolve.push_back(&c);
        }
        m_work.notify_one();
    }
    if (narrow) {
        const std::size_t last = std::min(narrow, window_bytes);
        slide_window(c.narrow.data() + c.narrow_size - last, last);
    }
    m_out += wide + narrow;
    m_taken.push_back(&c);
    m_at->take_place(c.state);
    ++m_next_chunk;
    return true;
}

// Hands out a taken chunk's bytes: its wide values made bytes (here, if no worker has begun),
// then its bytes.
void Parallel_Inflater::Impl::hand_out(Chunk& c) {
    m_taken.pop_front();
    if (const std::size_t wide = c.wide_count()) {
        std::unique_lock lock(m_mutex);
        if (const auto it = std::find(m_to_resolve.begin(), m_to_resolve.end(), &c); it != m_to_resolve.end()) {
            m_to_resolve.erase(it);
            lock.unlock();
            resolve(c);
            lock.lock();
            c.resolved = true;
        }
        m_done.wait(lock, [&] { return c.resolved; });
        lock.unlock();
        m_adler = static_cast<std::uint32_t>(adler32_combine(m_adler, c.resolved_adler, static_cast<z_off_t>(wide)));
        show(c.resolved_bytes(), wide);
    }
    if (const std::size_t narrow = c.narrow_count()) {
        m_adler = static_cast<std::uint32_t>(adler32_combine(m_adler, c.narrow_adler, static_cast<z_off_t>(narrow)));
        show(c.narrow.data() + window_bytes, narrow);
    }
}

// Bytes the chain decoded itself: handed out, and the last window kept.
void Parallel_Inflater::Impl::emit(const std::uint8_t* p, std::size_t n) {
    show(p, n);
    slide_window(p, n);
    m_out += n;
}

// Hands out bytes up to `m_expected`.
void Parallel_Inflater::Impl::show(const std::uint8_t* p, std::size_t n) {
    if (m_handed < m_expected && n > 0) {
        const auto shown = static_cast<std::size_t>(std::min<std::uint64_t>(n, m_expected - m_handed));
        m_pieces.emplace_back(p, shown);
        m_handed += shown;
    }
}

void Parallel_Inflater::Impl::slide_window(const std::uint8_t* p, std::size_t n) {
    if (n >= window_bytes) {
        std::memcpy(m_window.data(), p + n - window_bytes, window_bytes);
    } else {
        std::memmove(m_window.data(), m_window.data() + n, window_bytes - n);
        std::memcpy(m_window.data() + window_bytes - n, p, n);
    }
}

// The chain decodes on its own, with the window known, up to a block boundary at or after
// `stop_at` or a piece's worth of bytes.
void Parallel_Inflater::Impl::serial_step(std::uint64_t stop_at) {
    const Input_View in = view_at(m_at->bit);
    if (m_serial.empty()) m_serial.resize(window_bytes + m_piece_bytes + output_slack);
    std::memcpy(m_serial.data(), m_window.data(), window_bytes);
    Output<std::uint8_t> out;
    out.data = m_serial.data();
    out.size = out.block_size = window_bytes;
    out.floor = window_bytes - static_cast<std::size_t>(std::min<std::uint64_t>(m_out, window_bytes));
    out.cap = window_bytes + m_piece_bytes;
    Outcome r{Stop::need_input};
    if (in.data && m_at->bit >= in.first_bit && m_at->bit <= in.end_bit()) r = inflate(*m_at, in, out, stop_at, false);
    const std::size_t n = out.size - window_bytes;
    m_adler = isal_adler32(m_adler, m_serial.data() + window_bytes, n);
    emit(m_serial.data() + window_bytes, n);
    switch (r.stop) {
        case Stop::need_input:
            if (input_ends_in(in)) input_ran_out();
            return;
        case Stop::error:
            if (m_out < m_expected) fail(r.message);
            else m_done_stream = true;  // past the image, as libpng lets it pass
            return;
        default:
            return;
    }
}

// Past the input with the image short: the caller's error where there was one.
void Parallel_Inflater::Impl::input_ran_out() {
    if (m_out >= m_expected) {
        m_done_stream = true;
        return;
    }
    std::lock_guard lock(m_mutex);
    m_pending = m_source_error ? m_source_error : std::make_exception_ptr(Inflate_Error("Not enough image data"));
}

// After the final block: its Adler-32, where it follows, against the bytes inflated.
void Parallel_Inflater::Impl::check_end() {
    const std::uint64_t at = (m_at->bit + 7) & ~std::uint64_t{7};
    const Input_View in = view_at(at);
    if (!in.data || at < in.first_bit || at + 32 > in.end_bit()) return input_ran_out();
    const std::uint8_t* p = in.data + (at - in.first_bit) / 8;
    const std::uint32_t stored = std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
    if (stored != m_adler) return fail("incorrect data check");
    if (m_out < m_expected) return fail("Not enough image data");
    m_done_stream = true;
}

Parallel_Inflater::Parallel_Inflater(Source source, std::uint64_t expected_bytes, HT_Thread_Pool& pool, Tuning tuning)
    : m_impl(std::make_unique<Impl>(std::move(source), expected_bytes, pool, tuning)) {}

Parallel_Inflater::~Parallel_Inflater() = default;

std::span<const std::uint8_t> Parallel_Inflater::next() { return m_impl->next(); }

}  // namespace trv8::input

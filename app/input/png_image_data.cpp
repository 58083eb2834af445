#include "png_image_data.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "host/spool_writer.h"
#include "host/thread_pool.h"
#include "image_file.h"
#include "parallel_inflate.h"

namespace trv8::input {

namespace {

std::uint32_t big_endian(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Blocks of filtered rows on their way from the inflater to the unfiltering thread: a ring of
// a few, each filled whole before it is handed on, so that the threads meet once a block.
class Row_Blocks {
public:
    struct Block {
        std::uint8_t* bytes;
        std::size_t rows;  // filled
    };

    explicit Row_Blocks(std::size_t block_bytes)
        : m_bytes(slots * block_bytes + sizeof(std::uint32_t)),  // a pixel may be read as 4 bytes
          m_block_bytes(block_bytes) {}

    std::size_t block_bytes() const { return m_block_bytes; }

    // The inflater's side: the next block to fill (null once the work is given up), and the
    // hand-over of a filled one.
    std::uint8_t* next_to_fill() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_given_up || m_filled - m_taken < slots; });
        return m_given_up ? nullptr : slot(m_filled);
    }
    void filled(std::size_t rows) {
        std::lock_guard lock(m_mutex);
        m_rows[m_filled % slots] = rows;
        ++m_filled;
        m_changed.notify_all();
    }
    // No block comes after those handed over.
    void finish() {
        std::lock_guard lock(m_mutex);
        m_finished = true;
        m_changed.notify_all();
    }
    // Either side stops the other at once.
    void give_up() {
        std::lock_guard lock(m_mutex);
        m_given_up = true;
        m_changed.notify_all();
    }

    // The unfiltering side: the oldest filled block (none when none will come), and its return
    // once read.
    std::optional<Block> next_filled() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_given_up || m_finished || m_taken < m_filled; });
        if (m_given_up || m_taken == m_filled) return std::nullopt;
        return Block{slot(m_taken), m_rows[m_taken % slots]};
    }
    void taken() {
        std::lock_guard lock(m_mutex);
        ++m_taken;
        m_changed.notify_all();
    }

private:
    static constexpr std::size_t slots = 4;
    std::uint8_t* slot(std::uint64_t n) { return m_bytes.data() + (n % slots) * m_block_bytes; }

    std::vector<std::uint8_t> m_bytes;
    const std::size_t m_block_bytes;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_rows[slots] = {};
    std::uint64_t m_filled = 0, m_taken = 0;  // blocks so far
    bool m_finished = false, m_given_up = false;
};

// A pixel of a filtered row (RGB or RGBA bytes) with its bytes in HT_RGB32's order, blue,
// green, red, alpha; zero alpha for RGB. Four bytes are read: the row's buffer has them.
template <int Bpp>
std::uint32_t file_order(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    const std::uint32_t bgr = __builtin_bswap32(v) >> 8;
    return Bpp == 4 ? bgr | (v & 0xff000000u) : bgr;
}
std::uint32_t bits_of(const HT_RGB32& pixel) {
    std::uint32_t v;
    std::memcpy(&v, &pixel, 4);
    return v;
}
void put(HT_RGB32* out, std::uint32_t v) { std::memcpy(static_cast<void*>(out), &v, 4); }

#if defined(__SSE2__)
// A pixel's four bytes in 16-bit lanes, so that sums and differences do not wrap.
__m128i lanes(std::uint32_t v) { return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(v)), _mm_setzero_si128()); }
std::uint32_t packed(__m128i v) { return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v))); }
__m128i abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }
// Where `mask` is set, `yes`, else `no`.
__m128i pick(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// The Paeth filter undone a pixel at a time, its bytes side by side in 16-bit lanes: the
// choice is made per byte, as PNG's predictor makes it; the left pixel stays in a register.
template <int Bpp>
void unpaeth(const std::uint8_t* row, const HT_RGB32* prior, HT_RGB32* out, std::size_t width, std::uint32_t fill) {
    const __m128i low_byte = _mm_set1_epi16(0xff);
    __m128i a = _mm_setzero_si128(), c = a;
    for (std::size_t x = 0; x < width; ++x, row += Bpp) {
        const __m128i b = lanes(bits_of(prior[x]));
        const __m128i b_c = _mm_sub_epi16(b, c), a_c = _mm_sub_epi16(a, c);
        const __m128i pa = abs16(b_c), pb = abs16(a_c), pc = abs16(_mm_add_epi16(b_c, a_c));
        const __m128i least = _mm_min_epi16(_mm_min_epi16(pa, pb), pc);
        const __m128i nearest = pick(_mm_cmpeq_epi16(least, pa), a, pick(_mm_cmpeq_epi16(least, pb), b, c));
        a = _mm_and_si128(_mm_add_epi16(lanes(file_order<Bpp>(row)), nearest), low_byte);
        put(out + x, packed(a) | fill);
        c = b;
    }
}

// The average filter undone a pixel at a time, as unpaeth.
template <int Bpp>
void unaverage(const std::uint8_t* row, const HT_RGB32* prior, HT_RGB32* out, std::size_t width, std::uint32_t fill) {
    const __m128i low_byte = _mm_set1_epi16(0xff);
    __m128i a = _mm_setzero_si128();
    for (std::size_t x = 0; x < width; ++x, row += Bpp) {
        const __m128i mean = _mm_srli_epi16(_mm_add_epi16(a, lanes(bits_of(prior[x]))), 1);
        a = _mm_and_si128(_mm_add_epi16(lanes(file_order<Bpp>(row)), mean), low_byte);
        put(out + x, packed(a) | fill);
    }
}
#else
// PNG's Paeth predictor of one byte from its left, upper and upper-left neighbours.
int paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}
// Each byte of a pixel from those of its neighbours.
template <class Predict>
std::uint32_t per_byte(std::uint32_t raw, std::uint32_t a, std::uint32_t b, std::uint32_t c, Predict predict) {
    std::uint32_t v = 0;
    for (int i = 0; i < 32; i += 8)
        v |= ((raw >> i) + predict(a >> i & 0xff, b >> i & 0xff, c >> i & 0xff) & 0xffu) << i;
    return v;
}

template <int Bpp>
void unpaeth(const std::uint8_t* row, const HT_RGB32* prior, HT_RGB32* out, std::size_t width, std::uint32_t fill) {
    std::uint32_t a = 0, c = 0;
    for (std::size_t x = 0; x < width; ++x, row += Bpp) {
        const std::uint32_t b = bits_of(prior[x]);
        a = per_byte(file_order<Bpp>(row), a, b, c, [](int l, int u, int ul) { return paeth(l, u, ul); });
        put(out + x, a | fill);
        c = b;
    }
}

template <int Bpp>
void unaverage(const std::uint8_t* row, const HT_RGB32* prior, HT_RGB32* out, std::size_t width, std::uint32_t fill) {
    std::uint32_t a = 0;
    for (std::size_t x = 0; x < width; ++x, row += Bpp) {
        a = per_byte(file_order<Bpp>(row), a, bits_of(prior[x]), 0, [](int l, int u, int) { return (l + u) / 2; });
        put(out + x, a | fill);
    }
}
#endif

// Adds two pixels byte by byte, each byte wrapping on its own.
std::uint32_t add_bytes(std::uint32_t x, std::uint32_t y) {
    return ((x & 0x7f7f7f7fu) + (y & 0x7f7f7f7fu)) ^ ((x ^ y) & 0x80808080u);
}

// Undoes a filtered row's filter into HT_RGB32 pixels, opaque where the file has no alpha;
// `prior` is the row above, already undone (zeros above the first). False for a filter PNG
// does not have.
template <int Bpp>
bool unfilter(std::uint8_t filter, const std::uint8_t* row, const HT_RGB32* prior, HT_RGB32* out, std::size_t width) {
    const std::uint32_t fill = Bpp == 3 ? 0xff000000u : 0;
    std::uint32_t left = 0;
    switch (filter) {
        case 0:
            for (std::size_t x = 0; x < width; ++x, row += Bpp) put(out + x, file_order<Bpp>(row) | fill);
            return true;
        case 1:
            for (std::size_t x = 0; x < width; ++x, row += Bpp) {
                left = add_bytes(file_order<Bpp>(row), left);
                put(out + x, left | fill);
            }
            return true;
        case 2:
            for (std::size_t x = 0; x < width; ++x, row += Bpp) put(out + x, add_bytes(file_order<Bpp>(row), bits_of(prior[x])) | fill);
            return true;
        case 3:
            unaverage<Bpp>(row, prior, out, width, fill);
            return true;
        case 4:
            unpaeth<Bpp>(row, prior, out, width, fill);
            return true;
        default:
            return false;
    }
}

// Filtered rows made pixels and handed to the writer in order, from bytes that come in
// pieces of any size: the rows inside a piece are read where they are, a row split between
// pieces (or ending one: its last pixel is read as 4 bytes) is gathered first.
template <int Bpp>
class Row_Unfilterer {
public:
    Row_Unfilterer(std::size_t width, HT_Spool_Writer& writer)
        : m_width(width), m_stride(width * Bpp + 1), m_writer(writer), m_prior(width, HT_RGB32{0, 0, 0, 0}),
          m_gathered(m_stride + sizeof(std::uint32_t)) {}

    // Takes the next bytes of the rows. Empty, or why it stopped.
    std::string take(const std::uint8_t* p, std::size_t n) {
        if (m_have > 0) {
            const std::size_t more = std::min(n, m_stride - m_have);
            std::memcpy(m_gathered.data() + m_have, p, more);
            m_have += more, p += more, n -= more;
            if (m_have < m_stride) return {};
            m_have = 0;
            if (std::string why = row(m_gathered.data()); !why.empty()) return why;
        }
        for (; n > m_stride; p += m_stride, n -= m_stride)
            if (std::string why = row(p); !why.empty()) return why;
        std::memcpy(m_gathered.data(), p, n);
        m_have = n;
        if (m_have < m_stride) return {};
        m_have = 0;
        return row(m_gathered.data());
    }

    // Hands over the last rows and waits until all are stored. Empty, or why it stopped.
    std::string finish() {
        if (m_pixels && m_rows > 0) m_writer.hand_over(static_cast<std::int32_t>(m_rows));
        m_pixels = nullptr;
        return m_writer.finish() ? std::string() : "the decoded rows cannot be stored";
    }

private:
    std::string row(const std::uint8_t* filtered) {
        if (!m_pixels) {
            m_pixels = m_writer.room();
            if (!m_pixels) return "the decoded rows cannot be stored";
            m_rows = 0;
        }
        HT_RGB32* out = m_pixels + m_rows * m_width;
        const HT_RGB32* above = m_rows > 0 ? out - m_width : m_prior.data();
        if (!unfilter<Bpp>(filtered[0], filtered + 1, above, out, m_width)) return "bad adaptive filter value";
        if (++m_rows == static_cast<std::size_t>(m_writer.block_rows())) {
            std::copy(out, out + m_width, m_prior.begin());  // the room is the writer's once handed over
            m_writer.hand_over(static_cast<std::int32_t>(m_rows));
            m_pixels = nullptr;
        }
        return {};
    }

    const std::size_t m_width, m_stride;
    HT_Spool_Writer& m_writer;
    std::vector<HT_RGB32> m_prior;  // the row above the block's first
    std::vector<std::uint8_t> m_gathered;
    std::size_t m_have = 0;  // bytes gathered
    HT_RGB32* m_pixels = nullptr;  // the writer's room, m_rows of it made
    std::size_t m_rows = 0;
};

std::string isal_failure(int result) {
    switch (result) {
        case ISAL_INVALID_BLOCK:
            return "IDAT: invalid block type";
        case ISAL_INVALID_SYMBOL:
            return "IDAT: invalid code";
        case ISAL_INVALID_LOOKBACK:
            return "IDAT: invalid distance too far back";
        case ISAL_INCORRECT_CHECKSUM:
            return "IDAT: incorrect data check";
        default:
            return "IDAT: corrupt compressed data";
    }
}

// After the last row, the end of the stream where it was read with it: zlib, inflating for
// libpng, checks the Adler-32 there, and libpng refuses a mismatch; what else follows the image
// libpng lets pass.
std::string checked_end(inflate_state& state) {
    unsigned char beyond[256];
    while (state.avail_in > 0 && state.block_state != ISAL_BLOCK_FINISH) {
        state.next_out = beyond;
        state.avail_out = sizeof beyond;
        const int result = isal_inflate(&state);
        if (result == ISAL_INCORRECT_CHECKSUM) return isal_failure(result);
        if (result < 0) break;
    }
    return {};
}

// The compressed stream of the IDAT chunks from `chunk` on, the zlib header left out. Each
// chunk's CRC is checked once its data has been read and more is asked for.
class Idat_Stream {
public:
    Idat_Stream(std::FILE* file, long chunk) : m_file(file), m_head(chunk), m_offset(chunk) {
        if (std::fseek(file, chunk, SEEK_SET) != 0) m_failure = "Read Error";
    }

    // Up to `room` bytes into `to`, from one chunk; 0 once the IDAT chunks end or at a fault
    // (then failure() says what).
    std::size_t read(std::uint8_t* to, std::size_t room) {
        for (;;) {
            if (!m_failure.empty() || m_ended || (m_left == 0 && !next_chunk())) return 0;
            const std::size_t n = take(to, std::min<std::size_t>(m_left, room));
            if (n == 0) {
                m_failure = "Read Error";
                return 0;
            }
            m_left -= static_cast<std::uint32_t>(n);
            m_crc = crc32_gzip_refl(m_crc, to, n);
            const std::size_t header = std::min(m_header, n);
            m_header -= header;
            if (header == n) continue;
            std::memmove(to, to + header, n - header);
            return n - header;
        }
    }
    const std::string& failure() const { return m_failure; }
    long last_head() const { return m_head; }  // the place of the last chunk head come to

private:
    // Past the chunk read (its CRC checked) to the next one's data; false at the end of the
    // IDAT chunks or a fault.
    bool next_chunk() {
        std::uint8_t bytes[8];
        if (m_in_chunk) {
            if (!take_all(bytes, 4)) return fail("Read Error");
            if (big_endian(bytes) != m_crc) return fail("IDAT: CRC error");
        }
        m_head = m_offset;
        if (!take_all(bytes, 8)) return fail("Read Error");
        if (std::memcmp(bytes + 4, "IDAT", 4) != 0) {
            m_ended = true;
            return false;
        }
        m_left = big_endian(bytes);
        m_crc = crc32_gzip_refl(0, bytes + 4, 4);
        m_in_chunk = true;
        return true;
    }
    bool fail(const char* why) {
        m_failure = why;
        return false;
    }
    // Up to `n` bytes of the file from the buffer, refilled a megabyte at a time: a photo's
    // chunks are a few kilobytes each, and reading their heads through the stream's own small
    // buffer costs a system call or two a chunk. 0 at the end of the file.
    std::size_t take(std::uint8_t* to, std::size_t n) {
        if (m_at == m_end) {
            m_at = 0;
            m_end = std::fread(m_buffer.data(), 1, m_buffer.size(), m_file);
        }
        n = std::min(n, m_end - m_at);
        std::memcpy(to, m_buffer.data() + m_at, n);
        m_at += n;
        m_offset += static_cast<long>(n);
        return n;
    }
    bool take_all(std::uint8_t* to, std::size_t n) {
        for (std::size_t got; n > 0; to += got, n -= got)
            if ((got = take(to, n)) == 0) return false;
        return true;
    }

    std::FILE* m_file;
    std::vector<std::uint8_t> m_buffer = std::vector<std::uint8_t>(std::size_t{1} << 20);
    std::size_t m_at = 0, m_end = 0;  // the buffer's bytes not yet taken
    long m_head, m_offset;             // in the file: the last chunk head come to, the next byte
    std::uint32_t m_left = 0, m_crc = 0;  // of the chunk being read
    std::size_t m_header = 2;             // the zlib header's bytes still to leave out
    bool m_in_chunk = false, m_ended = false;
    std::string m_failure;
};

// The inflater: the IDAT stream inflated by ISA-L and the filtered rows handed over a block at
// a time until `total` bytes of them are made. Empty, or why it stopped.
std::string inflate_rows(Idat_Stream& idat, std::uint64_t total, std::size_t stride, Row_Blocks& blocks) {
    auto state = std::make_unique<inflate_state>();
    isal_inflate_init(state.get());
    state->crc_flag = ISAL_ZLIB_NO_HDR_VER;  // the header is checked beforehand, the Adler-32 at the end here
    std::vector<std::uint8_t> input(256 * 1024);
    std::uint64_t made = 0;
    std::uint8_t* block = blocks.next_to_fill();
    std::size_t in_block = 0;
    while (block) {
        const std::size_t n = idat.read(input.data(), input.size());
        if (n == 0) return idat.failure().empty() ? "Not enough image data" : idat.failure();
        state->next_in = input.data();
        state->avail_in = static_cast<std::uint32_t>(n);
        for (;;) {
            const auto room = static_cast<std::uint32_t>(std::min<std::uint64_t>(blocks.block_bytes() - in_block, total - made));
            state->next_out = block + in_block;
            state->avail_out = room;
            const int result = isal_inflate(state.get());
            const std::size_t produced = room - state->avail_out;
            in_block += produced, made += produced;
            if (result < 0) return isal_failure(result);
            if (in_block == blocks.block_bytes() || made == total) {
                blocks.filled(in_block / stride);
                if (made == total) return checked_end(*state);
                block = blocks.next_to_fill();
                in_block = 0;
                if (!block) return {};
                continue;
            }
            if (state->block_state == ISAL_BLOCK_FINISH) return "Not enough image data";
            if (state->avail_in == 0) break;
        }
    }
    return {};
}

// Thrown through the parallel inflater by the IDAT stream's reader.
struct Idat_Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The inflater for many cores: the IDAT stream inflated on the threads of `pool` until `total`
// bytes of rows are made, and on the calling thread the rows unfiltered from the inflater's
// bytes where they lie. Empty, or why it stopped.
template <int Bpp>
std::string inflate_rows_in_parallel(Idat_Stream& idat, std::uint64_t total, Row_Unfilterer<Bpp>& rows,
                                     HT_Thread_Pool& pool, const Parallel_Inflate_Tuning& tuning) {
    // The inflater reads the file and checks its chunks on a thread of its own.
    Parallel_Inflater inflater(
        [&idat](std::uint8_t* to, std::size_t room) {
            const std::size_t n = idat.read(to, room);
            if (n == 0 && !idat.failure().empty()) throw Idat_Failure(idat.failure());
            return n;
        },
        total, pool, tuning);
    try {
        for (;;) {
            const std::span<const std::uint8_t> bytes = inflater.next();
            if (bytes.empty()) return rows.finish();
            if (std::string why = rows.take(bytes.data(), bytes.size()); !why.empty()) return why;
        }
    } catch (const Idat_Failure& failure) {
        return failure.what();
    } catch (const Inflate_Error& failure) {
        const std::string why = failure.what();
        return why == "Not enough image data" ? why : "IDAT: " + why;
    } catch (const std::bad_alloc&) {  // rows kept in memory, without a temporary file, that memory cannot hold
        return "the decoded rows cannot be stored";
    }
}

// ISA-L's inflate on the calling thread, the filters undone on a second one. Empty, or why it
// stopped: the unfiltering's fault where it met one in the rows made before the inflater's.
template <int Bpp>
std::string inflate_rows_beside(Idat_Stream& idat, std::uint64_t total, std::size_t stride, std::size_t block_rows,
                                Row_Unfilterer<Bpp>& rows) {
    Row_Blocks blocks(block_rows * stride);
    std::string unfiltered;
    std::thread unfiltering([&] {
        try {
            while (const auto block = blocks.next_filled()) {
                unfiltered = rows.take(block->bytes, block->rows * stride);
                blocks.taken();
                if (!unfiltered.empty()) break;
            }
            if (unfiltered.empty()) unfiltered = rows.finish();
        } catch (...) {  // rows kept in memory, without a temporary file, that memory cannot hold
            unfiltered = "the decoded rows cannot be stored";
        }
        if (!unfiltered.empty()) blocks.give_up();
    });
    std::string inflated;
    try {
        inflated = inflate_rows(idat, total, stride, blocks);
    } catch (...) {
        blocks.give_up();
        unfiltering.join();
        throw;
    }
    if (inflated.empty()) blocks.finish();
    else blocks.give_up();
    unfiltering.join();
    return unfiltered.empty() ? inflated : unfiltered;
}

Png_Data_Split& data_split() {
    static Png_Data_Split split;
    return split;
}

template <int Bpp>
long read_rows(std::FILE* file, long chunk, const Png_Layout& layout, HT_Picture_Spool& spool) {
    const std::size_t width = layout.width, stride = 1 + width * Bpp;
    const std::size_t block_rows = std::max<std::size_t>(1, (std::size_t{1} << 18) / stride);  // blocks kept in the cores' caches
    HT_Spool_Writer writer(spool, static_cast<std::int32_t>(width), static_cast<std::int32_t>(block_rows));
    Row_Unfilterer<Bpp> rows(width, writer);
    Idat_Stream idat(file, chunk);
    const std::uint64_t total = std::uint64_t{layout.height} * stride;
    HT_Thread_Pool& pool = HT_Thread_Pool::shared();
    const Png_Data_Split& split = data_split();
    const std::string failure = pool.threads() > 1 && total >= split.parallel_from_bytes
                                    ? inflate_rows_in_parallel(idat, total, rows, pool, split.inflate)
                                    : inflate_rows_beside(idat, total, stride, block_rows, rows);
    if (!failure.empty()) throw Image_Error("PNG: " + failure);
    return idat.last_head();
}

}  // namespace

bool png_image_data_is_plain(std::FILE* file, long chunk) {
    const long at = std::ftell(file);
    unsigned char head[10];
    const bool read = at >= 0 && std::fseek(file, chunk, SEEK_SET) == 0 && std::fread(head, 1, 10, file) == 10;
    if (at < 0 || std::fseek(file, at, SEEK_SET) != 0 || !read) return false;
    const unsigned cmf = head[8], flg = head[9];
    return big_endian(head) >= 2 && std::memcmp(head + 4, "IDAT", 4) == 0 && (cmf & 0x0f) == 8 && cmf >> 4 == 7 &&
           (cmf << 8 | flg) % 31 == 0 && (flg & 0x20) == 0;
}

void set_png_data_split_for_test(const Png_Data_Split& split) { data_split() = split; }

long read_png_image_data(std::FILE* file, long chunk, const Png_Layout& layout, HT_Picture_Spool& spool) {
    if (layout.channels == 4) return read_rows<4>(file, chunk, layout, spool);
    return read_rows<3>(file, chunk, layout, spool);
}

}  // namespace trv8::input

#include "png_image_data.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "image_file.h"

namespace trv8::input {

namespace {

std::uint32_t big_endian(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Blocks of filtered rows on their way from the inflater to the row thread: a ring of a few,
// each filled whole before it is handed on, so that the threads meet once a block.
class Row_Blocks {
public:
    explicit Row_Blocks(std::size_t block_bytes) : m_bytes(slots * block_bytes), m_block_bytes(block_bytes) {}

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

    // The row thread's side: the oldest filled block and its rows (null when none will come),
    // and its return once read.
    std::uint8_t* next_filled(std::size_t& rows) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_given_up || m_finished || m_taken < m_filled; });
        if (m_given_up || m_taken == m_filled) return nullptr;
        rows = m_rows[m_taken % slots];
        return slot(m_taken);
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

#if defined(__SSE2__)
template <int Bpp>
__m128i load_pixel(const std::uint8_t* p) {
    std::uint32_t v = 0;
    std::memcpy(&v, p, Bpp);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(v)), _mm_setzero_si128());
}
template <int Bpp>
void store_pixel(std::uint8_t* p, __m128i v) {
    const auto bytes = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
    std::memcpy(p, &bytes, Bpp);
}
__m128i abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }
// Where `mask` is set, `yes`, else `no`.
__m128i pick(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// The Paeth filter undone a pixel at a time, its bytes side by side in 16-bit lanes: the
// choice is made per byte, as paeth() makes it.
template <int Bpp>
void unpaeth(std::uint8_t* row, const std::uint8_t* prior, std::size_t bytes) {
    const __m128i low_byte = _mm_set1_epi16(0xff);
    __m128i a = _mm_setzero_si128(), c = a;
    for (std::size_t i = 0; i < bytes; i += Bpp) {
        const __m128i b = load_pixel<Bpp>(prior + i);
        const __m128i b_c = _mm_sub_epi16(b, c), a_c = _mm_sub_epi16(a, c);
        const __m128i pa = abs16(b_c), pb = abs16(a_c), pc = abs16(_mm_add_epi16(b_c, a_c));
        const __m128i least = _mm_min_epi16(_mm_min_epi16(pa, pb), pc);
        const __m128i nearest =
            pick(_mm_cmpeq_epi16(least, pa), a, pick(_mm_cmpeq_epi16(least, pb), b, c));
        a = _mm_and_si128(_mm_add_epi16(load_pixel<Bpp>(row + i), nearest), low_byte);
        store_pixel<Bpp>(row + i, a);
        c = b;
    }
}
#else
// PNG's Paeth predictor of one byte from its left, upper and upper-left neighbours.
int paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

template <int Bpp>
void unpaeth(std::uint8_t* row, const std::uint8_t* prior, std::size_t bytes) {
    for (std::size_t i = 0; i < Bpp && i < bytes; ++i) row[i] = static_cast<std::uint8_t>(row[i] + prior[i]);
    for (std::size_t i = Bpp; i < bytes; ++i)
        row[i] = static_cast<std::uint8_t>(row[i] + paeth(row[i - Bpp], prior[i], prior[i - Bpp]));
}
#endif

// Undoes a row's filter in place; `prior` is the row above, already undone (zeros above the
// first). False for a filter PNG does not have.
template <int Bpp>
bool unfilter(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* prior, std::size_t bytes) {
    switch (filter) {
        case 0:
            return true;
        case 1:
            for (std::size_t i = Bpp; i < bytes; ++i) row[i] = static_cast<std::uint8_t>(row[i] + row[i - Bpp]);
            return true;
        case 2:
            for (std::size_t i = 0; i < bytes; ++i) row[i] = static_cast<std::uint8_t>(row[i] + prior[i]);
            return true;
        case 3:
            for (std::size_t i = 0; i < Bpp && i < bytes; ++i) row[i] = static_cast<std::uint8_t>(row[i] + prior[i] / 2);
            for (std::size_t i = Bpp; i < bytes; ++i)
                row[i] = static_cast<std::uint8_t>(row[i] + (row[i - Bpp] + prior[i]) / 2);
            return true;
        case 4:
            unpaeth<Bpp>(row, prior, bytes);
            return true;
        default:
            return false;
    }
}

// One unfiltered row as HT_RGB32 pixels.
template <int Bpp>
void to_pixels(const std::uint8_t* row, HT_RGB32* out, std::size_t width) {
    for (std::size_t x = 0; x < width; ++x, row += Bpp)
        out[x] = HT_RGB32::rgb(row[0], row[1], row[2], Bpp == 4 ? row[3] : 255);
}

// The row thread: every block's rows unfiltered, made pixels and stored, in order. Empty, or
// why it stopped.
template <int Bpp>
std::string store_rows(Row_Blocks& blocks, const Png_Layout& layout, HT_Picture_Spool& spool,
                       std::vector<std::uint8_t>& prior, std::vector<HT_RGB32>& pixels) {
    const std::size_t bytes = std::size_t{layout.width} * Bpp, stride = bytes + 1;
    std::size_t rows = 0;
    while (std::uint8_t* block = blocks.next_filled(rows)) {
        const std::uint8_t* above = prior.data();
        for (std::size_t r = 0; r < rows; ++r) {
            std::uint8_t* row = block + r * stride;
            if (!unfilter<Bpp>(row[0], row + 1, above, bytes)) return "bad adaptive filter value";
            to_pixels<Bpp>(row + 1, pixels.data() + r * layout.width, layout.width);
            above = row + 1;
        }
        std::memcpy(prior.data(), above, bytes);  // the block goes back to be filled again
        blocks.taken();
        if (!spool.append_rows(pixels.data(), static_cast<std::int32_t>(rows))) return "the decoded rows cannot be stored";
    }
    return {};
}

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

// The inflater: the IDAT chunks from `chunk` on, their CRCs, and the filtered rows handed
// over a block at a time until `total` bytes of them are made. Empty, or why it stopped.
std::string inflate_rows(std::FILE* file, long chunk, std::uint64_t total, std::size_t stride, Row_Blocks& blocks) {
    if (std::fseek(file, chunk, SEEK_SET) != 0) return "Read Error";
    auto state = std::make_unique<inflate_state>();
    isal_inflate_init(state.get());
    state->crc_flag = ISAL_ZLIB_NO_HDR_VER;  // the header is checked beforehand, the Adler-32 at the end here
    std::vector<unsigned char> input(256 * 1024);
    std::size_t header = 2;  // the zlib header's bytes still to skip
    std::uint64_t made = 0;
    std::uint8_t* block = blocks.next_to_fill();
    std::size_t in_block = 0;
    while (block) {
        unsigned char head[8];
        if (std::fread(head, 1, 8, file) != 8) return "Read Error";
        if (std::memcmp(head + 4, "IDAT", 4) != 0) return "Not enough image data";
        std::uint32_t left = big_endian(head);
        std::uint32_t crc = crc32_gzip_refl(0, head + 4, 4);
        while (left > 0) {
            const std::size_t n = std::fread(input.data(), 1, std::min<std::size_t>(left, input.size()), file);
            if (n == 0) return "Read Error";
            left -= static_cast<std::uint32_t>(n);
            crc = crc32_gzip_refl(crc, input.data(), n);
            const std::size_t skipped = std::min(header, n);
            header -= skipped;
            state->next_in = input.data() + skipped;
            state->avail_in = static_cast<std::uint32_t>(n - skipped);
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
        unsigned char stored[4];
        if (std::fread(stored, 1, 4, file) != 4) return "Read Error";
        if (big_endian(stored) != crc) return "IDAT: CRC error";
    }
    return {};
}

template <int Bpp>
void read_rows(std::FILE* file, long chunk, const Png_Layout& layout, HT_Picture_Spool& spool) {
    const std::size_t stride = 1 + std::size_t{layout.width} * Bpp;
    const std::size_t block_rows = std::max<std::size_t>(1, (std::size_t{1} << 20) / stride);
    Row_Blocks blocks(block_rows * stride);
    std::vector<std::uint8_t> prior(stride - 1, 0);
    std::vector<HT_RGB32> pixels(block_rows * layout.width);
    std::string stored;
    std::thread row_thread([&] {
        try {
            stored = store_rows<Bpp>(blocks, layout, spool, prior, pixels);
        } catch (...) {  // rows kept in memory, without a temporary file, that memory cannot hold
            stored = "the decoded rows cannot be stored";
        }
        if (!stored.empty()) blocks.give_up();
    });
    std::string inflated;
    try {
        inflated = inflate_rows(file, chunk, std::uint64_t{layout.height} * stride, stride, blocks);
    } catch (...) {
        blocks.give_up();
        row_thread.join();
        throw;
    }
    if (inflated.empty()) blocks.finish();
    else blocks.give_up();
    row_thread.join();
    // The rows thread stops at a fault in rows made before the inflater's fault, if any.
    if (!stored.empty()) throw Image_Error("PNG: " + stored);
    if (!inflated.empty()) throw Image_Error("PNG: " + inflated);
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

void read_png_image_data(std::FILE* file, long chunk, const Png_Layout& layout, HT_Picture_Spool& spool) {
    if (layout.channels == 4) read_rows<4>(file, chunk, layout, spool);
    else read_rows<3>(file, chunk, layout, spool);
}

}  // namespace trv8::input

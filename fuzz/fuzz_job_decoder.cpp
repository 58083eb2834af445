// Fuzz target: the job decoder, as `trv8plot inspect` lists a job, and as the tests read jobs:
// every piece described and asked for its values, every raster row decompressed. The pieces
// must cover the job without gaps or overlaps.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <span>
#include <streambuf>
#include <vector>

#include "decoder/decoder.h"

namespace {

namespace d = trv8::decoder;

// Swallows the listing; what matters is that writing it is safe.
class Null_Buffer : public std::streambuf {
protected:
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

[[noreturn]] void broken(const char* what, const d::Piece& piece) {
    std::fprintf(stderr, "%s: %s\n", what, d::describe(piece).c_str());
    std::abort();
}

void check_coverage(const std::vector<d::Piece>& pieces, std::size_t size) {
    std::size_t at = 0;
    for (const d::Piece& piece : pieces) {
        if (piece.offset != at) broken("the piece does not start where the one before it ended", piece);
        if (piece.length == 0) broken("an empty piece", piece);
        at += piece.length;
    }
    if (at != size) {
        std::fprintf(stderr, "the pieces cover %zu of %zu bytes\n", at, size);
        std::abort();
    }
}

void read_values(const d::Piece& piece) {
    (void)piece.ints();
    (void)piece.reals();
    (void)piece.param_text();
    (void)piece.pe_points();
    if (piece.kind == d::Kind::Pjl) (void)piece.pjl_setting("PAPER");
    if (piece.raster) (void)d::decode_row(piece.raster->method, piece.data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> job(data, size);
    Null_Buffer buffer;
    std::ostream out(&buffer);
    d::print_listing(job, out);
    std::vector<d::Piece> pieces = d::decode(job);
    check_coverage(pieces, size);
    for (const d::Piece& piece : pieces) read_values(piece);
    (void)d::pjl_lines(pieces);
    (void)d::device_commands(pieces);
    (void)d::hpgl_commands(pieces);
    return 0;
}

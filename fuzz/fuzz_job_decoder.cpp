// Fuzz target: the job decoder, as `trv8plot inspect` lists a job, and as the tests read jobs:
// every piece described and asked for its values, every raster row decompressed in every
// method with the seed rows kept. The pieces must cover the job without gaps or overlaps, and
// the job read as a stream in small reads must give the same pieces.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <span>
#include <streambuf>
#include <vector>

#include "decoder/decoder.h"
#include "decoder/row_decompressor.h"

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

// The job a few bytes a read, the size of each read taken from the job itself.
class Trickle : public d::ByteSource {
public:
    explicit Trickle(std::span<const std::uint8_t> job) : job_(job) {}
    std::size_t read(std::uint8_t* into, std::size_t most) override {
        std::size_t n = job_.empty() ? 0 : 1 + job_[at_ % job_.size()] % 7;
        n = std::min({n, most, job_.size() - at_});
        std::copy_n(job_.data() + at_, n, into);
        at_ += n;
        return n;
    }

private:
    std::span<const std::uint8_t> job_;
    std::size_t at_ = 0;
};

void check_streamed(std::span<const std::uint8_t> job, const std::vector<d::Piece>& pieces) {
    Trickle source(job);
    d::PieceReader reader(source);
    std::size_t k = 0;
    while (auto piece = reader.next()) {
        if (k >= pieces.size() || piece->offset != pieces[k].offset || piece->length != pieces[k].length ||
            piece->kind != pieces[k].kind || piece->data != pieces[k].data)
            broken("the streamed job reads another piece", *piece);
        ++k;
    }
    if (k != pieces.size()) {
        std::fprintf(stderr, "the streamed job has %zu of %zu pieces\n", k, pieces.size());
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
    check_streamed(job, pieces);
    d::RowDecompressor rows;
    for (const d::Piece& piece : pieces)
        if (piece.raster) (void)rows.decode(piece.raster->method, piece.data, piece.raster->form == 'V' ? 1 : 0);
    (void)d::pjl_lines(pieces);
    (void)d::device_commands(pieces);
    (void)d::hpgl_commands(pieces);
    return 0;
}

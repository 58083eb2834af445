// Splits a plotter job byte stream (PJL, device escapes and commands, HP-GL/2, RTL) into
// pieces, and renders them as a readable listing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "decoder/piece.h"

namespace trv8::decoder {

// Where a streamed job's bytes come from: read() gives up to `most` bytes, 0 at the end.
class ByteSource {
public:
    virtual ~ByteSource();
    virtual std::size_t read(std::uint8_t* into, std::size_t most) = 0;
};

// The most a piece holds: longer HP-GL/2 commands, labels, PJL lines and runs of separators or
// unknown bytes are cut (and say so), and bulk data past kMaxPieceData is passed over.
inline constexpr std::size_t kMaxPieceText = std::size_t{4} << 20;
inline constexpr std::size_t kMaxPieceData = std::size_t{32} << 20;

class ByteWindow;

// Decodes one piece at a time, so a listing of a large job needs no memory for all of them;
// a streamed job is held only as far as the piece being read. The pieces cover the job without
// gaps or overlaps; nothing is read past its end.
class PieceReader {
public:
    explicit PieceReader(std::span<const std::uint8_t> job);
    explicit PieceReader(ByteSource& job);
    ~PieceReader();
    PieceReader(const PieceReader&) = delete;
    PieceReader& operator=(const PieceReader&) = delete;
    std::optional<Piece> next();

private:
    std::optional<Piece> try_piece(std::size_t at);
    bool starts_piece(std::size_t at);
    bool within(std::size_t at, std::size_t i);
    Piece unknown(std::size_t from, std::size_t to) const;

    Piece parse_device_escape(std::size_t at);
    Piece parse_parameterised(std::size_t at);
    Piece parse_pjl(std::size_t at);
    Piece parse_separator(std::size_t at);
    Piece parse_hpgl(std::size_t at);
    void parse_parameters(Piece& piece, std::size_t& i);
    void parse_label(Piece& piece, std::size_t& i);
    void parse_pe(Piece& piece, std::size_t& i);
    void apply_escape_state(Piece& piece);

    std::unique_ptr<ByteWindow> window_;
    ByteWindow& job_;
    std::size_t pos_ = 0;

    // Interpreter state that changes how later bytes read.
    int method_ = 0;                  // raster compression method
    bool rtl_mode_ = false;           // between <ESC>%#A and <ESC>%#B
    long components_[3] = {0, 0, 0};  // palette components waiting for <ESC>*v#I
    std::uint8_t label_terminator_ = 0x03;
};

std::vector<Piece> decode(std::span<const std::uint8_t> job);

// Why a file whose first bytes are `head` holds no plotter job (a picture, a document, text), or
// nothing when it begins like one: with PJL, an escape, or an HP-GL/2 command plot files open with.
std::optional<std::string> why_not_a_job(std::span<const std::uint8_t> head);

// Raster row decompression.
struct DecodedRow {
    std::vector<std::uint8_t> bytes;
    bool supported = false;  // methods 0 (unencoded) and 2 (TIFF PackBits)
    bool complete = true;    // false when a PackBits header promises bytes that are missing
};
DecodedRow decode_row(int method, std::span<const std::uint8_t> data);
// The decoded bytes; empty for methods other than 0 and 2.
std::vector<std::uint8_t> decompress_row(int method, std::span<const std::uint8_t> data);

// Text with control bytes shown as <ESC>, <CR>, <LF> ... and bytes above 0x7E as <xHH>;
// with show_space, a space is shown as <SP>.
std::string visible(std::string_view bytes, bool show_space = false);

// One readable line, byte offset first, no line end.
std::string describe(const Piece& piece);
// One line per piece.
void print_listing(std::span<const std::uint8_t> job, std::ostream& out);
void print_listing(ByteSource& job, std::ostream& out);

// Lookups for assertions over decoded jobs.
std::vector<const Piece*> find_all(const std::vector<Piece>& pieces, Kind kind);
std::vector<const Piece*> find_hpgl(const std::vector<Piece>& pieces, std::string_view mnemonic);
const Piece* first_hpgl(const std::vector<Piece>& pieces, std::string_view mnemonic);
std::vector<std::string> pjl_lines(const std::vector<Piece>& pieces);       // without line ends
std::vector<std::string> device_payloads(const std::vector<Piece>& pieces); // device escapes
std::vector<std::string> device_commands(const std::vector<Piece>& pieces); // "MS-1,96,10;" ...
std::vector<std::string> hpgl_commands(const std::vector<Piece>& pieces);   // texts as written

}  // namespace trv8::decoder

/*
 * Turns decoded pieces into lines of a readable listing and picks pieces of one sort out of a
 * decoded job. describe() joins the offset, a tag for the kind, the text from body() and the
 * truncated and malformed marks; body() hands the harder kinds to helpers that write out escapes,
 * rasters, image settings and pen runs. Raw bytes reach the line through visible(), so control
 * bytes cannot break it. print_listing() pulls one piece at a time from a PieceReader and drops it
 * once written, while the finders work on a vector that the caller has already filled.
 */
#include "decoder/decoder.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ostream>
#include <type_traits>

namespace trv8::decoder {

namespace {

// Counts source bytes, not printed characters: 32 ESC bytes come out as 160 characters of "<ESC>".
constexpr std::size_t kUnknownShown = 32;  // bytes of an unknown stretch shown in a listing
// A leading 7-bit flag is not counted, as pe_body() prints it as part of "PE7".
constexpr std::size_t kPeItemsShown = 64;  // flags and pairs of a PE run shown in a listing

// Indexed by the byte itself, so the order must stay that of the codes 0 to 31; visible() looks
// here only for bytes below 0x20.
const char* const kControlNames[32] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

// Concatenation through one growing string: GCC 12 misreports "literal" + std::string&&.
template <class T>
void put(std::string& s, const T& v)
{
    // Numbers are written by to_string, a uint8_t as its number too. A plain char is sent to the
    // string_view branch, which takes no single character, so passing one fails to compile instead
    // of printing its code. A double would get six decimals here, hence number() below.
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, char>)
        s += std::to_string(v);
    else
        s += std::string_view(v);
}

template <class... Args>
std::string cat(const Args&... args)
{
    std::string s;
    (put(s, args), ...);
    return s;
}

// The shortest text that reads back as the same double: 1.5 gives "1.5", where to_string would
// give "1.500000".
std::string number(double v)
{
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    // The text is built from the range up to `end`, since to_chars writes no closing zero byte.
    return ec == std::errc{} ? std::string(buf, end) : std::string("?");
}

// Each tag is four characters wide, padded with a space where needed, so that the column after it
// lines up.
std::string tag(Kind kind)
{
    switch (kind) {
    case Kind::Uel:
    case Kind::Pjl: return "PJL ";
    case Kind::DeviceEscape:
    case Kind::DeviceCommand: return "DEV ";
    case Kind::Hpgl:
    case Kind::Separator: return "HPGL";
    case Kind::Escape:
    case Kind::RasterTransfer:
    case Kind::ImageConfig: return "RTL ";
    // Listed without a default, so a compiler that checks switches can point out a Kind added
    // later; a value outside the list also ends in the question marks.
    case Kind::Unknown: break;
    }
    return "????";
}

std::string join(const std::vector<std::string>& parts)
{
    std::string s;
    for (const std::string& part : parts) {
        // The comma goes in when text is already there, so this relies on the parts not being
        // empty strings.
        if (!s.empty()) s += ", ";
        s += part;
    }
    return s;
}

// What a parameterised escape does, for the escapes a plotter job uses.
std::string escape_meaning(const Piece& p)
{
    if (p.kind == Kind::Uel) return "universal exit";
    // An empty meaning tells body() to print the escape's bytes alone.
    if (p.esc_group == 0 && p.esc_params.empty()) return p.esc_char == 'E' ? "reset" : "";

    std::vector<std::string> parts;
    // A combined escape gets a part for each parameter known here: ESC*r100s200T gives "source
    // width 100, source height 200". Parameters not known here add nothing.
    for (const EscParam& e : p.esc_params) {
        const char l = e.upper();
        // A letter with no number before it counts as 0, the same value the reader stores for it.
        const std::string v = e.value_text.empty() ? "0" : e.value_text;
        const char g = p.esc_group;
        switch (p.esc_char) {
        case '%':
            if (g == 0 && l == 'A') parts.push_back("enter RTL");
            else if (g == 0 && l == 'B') parts.push_back("enter HP-GL/2");
            break;
        // The components of a colour are named singly only while the piece stores no palette
        // entry. ESC*v255a0b0c1I stores one, so it is shown once, as "palette 1 = (255,0,0)", by
        // the loop at the end.
        case '*':
            if (g == 'r' && l == 'A') parts.push_back("start raster graphics");
            else if (g == 'r' && (l == 'B' || l == 'C')) parts.push_back("end raster graphics");
            else if (g == 'r' && l == 'S') parts.push_back(cat("source width ", v));
            else if (g == 'r' && l == 'T') parts.push_back(cat("source height ", v));
            else if (g == 't' && l == 'H') parts.push_back(cat("destination width ", v));
            else if (g == 't' && l == 'V') parts.push_back(cat("destination height ", v));
            else if (g == 't' && l == 'R') parts.push_back(cat("resolution ", v));
            else if (g == 'b' && l == 'M') parts.push_back(cat("compression method ", v));
            else if (g == 'b' && l == 'Y') parts.push_back(cat("skip ", v, " rows"));
            else if (g == 'p' && l == 'P')
                parts.push_back(e.value == 0   ? std::string("push palette")
                                : e.value == 1 ? std::string("pop palette")
                                               : cat("palette control ", v));
            else if (g == 'p' && l == 'X') parts.push_back(cat("cursor x ", v));
            else if (g == 'p' && l == 'Y') parts.push_back(cat("cursor y ", v));
            else if (g == 'v' && l == 'N') parts.push_back(e.value == 0 ? "source transparent" : "source opaque");
            else if (g == 'v' && l == 'O') parts.push_back(e.value == 0 ? "pattern transparent" : "pattern opaque");
            else if (g == 'v' && l == 'S') parts.push_back(cat("foreground colour ", v));
            else if (g == 'v' && (l == 'A' || l == 'B' || l == 'C') && p.palette.empty())
                parts.push_back(cat("component ", l - 'A' + 1, " ", v));
            break;
        case '&':
            if (g == 'a' && l == 'N') parts.push_back(cat("negative motion ", v));
            break;
        default:
            break;
        }
        // Raster and image pieces have a summary of their own for their data, so the byte count is
        // added for plain escapes alone.
        if (e.data_count > 0 && p.kind == Kind::Escape)
            parts.push_back(cat("carries ", e.data_count, " bytes"));
    }
    for (const PaletteEntry& entry : p.palette)
        parts.push_back(cat("palette ", entry.index, " = (", entry.a, ",", entry.b, ",", entry.c, ")"));
    return join(parts);
}

std::string raster_summary(const Piece& p)
{
    // The summary needs the RasterInfo that the reader fills in; without it there is nothing to
    // say.
    if (!p.raster) return {};
    const RasterInfo& r = *p.raster;
    std::string s = cat(r.form == 'V' ? "plane " : "transfer ", r.count, " bytes");
    // `count` is what the escape announced, and data.size() is what the job really held before it
    // ended.
    if (p.truncated) s += cat(" (", p.data.size(), " present)");
    s += cat(", method ", r.method);
    // The row length is known when the method could be decoded and the data was all there, for
    // example "transfer 3 bytes, method 0 -> row 3 bytes".
    if (r.row_length) s += cat(" -> row ", *r.row_length, " bytes");
    return s;
}

std::string image_config_summary(const Piece& p)
{
    // The reader leaves image_config unset when the data is truncated or shorter than 6 bytes; the
    // size is then all that is shown.
    if (!p.image_config) return cat("configure image data, ", p.data.size(), " bytes");
    const ImageConfig& c = *p.image_config;
    std::string s = cat("configure image data: colour space ", c.color_space, ", encoding ", c.encoding,
                        ", bits/index ", c.bits_per_index, ", bits/primary ", c.bits_per_primary[0], ",",
                        c.bits_per_primary[1], ",", c.bits_per_primary[2]);
    if (c.long_form) s += ", long form";
    return s;
}

// Needs p.pe to be set, which body() checks before calling.
std::string pe_body(const Piece& p)
{
    const PeRun& run = *p.pe;
    std::string s = "PE";
    std::size_t k = 0;
    // The flag at the head of a run is written as part of the name, "PE7", and k = 1 keeps the
    // loop from printing it again. A flag further on is shown as "7-bit".
    if (!run.items.empty() && run.items.front().type == PeItem::Type::SevenBit) {
        s += "7";
        k = 1;
    }
    // Holds from a FractionBits item on to the pairs after it, as in the reader, so the items must
    // be walked in order.
    long fraction_bits = 0;
    std::size_t shown = 0;
    for (; k < run.items.size() && shown < kPeItemsShown; ++k, ++shown) {
        const PeItem& item = run.items[k];
        s += ' ';
        switch (item.type) {
        case PeItem::Type::SevenBit: s += "7-bit"; break;
        case PeItem::Type::SelectPen: s += cat("pen ", item.a); break;
        case PeItem::Type::FractionBits:
            fraction_bits = item.a;
            s += cat("frac ", item.a);
            break;
        case PeItem::Type::PenUp: s += "pen-up"; break;
        case PeItem::Type::Absolute: s += "abs"; break;
        case PeItem::Type::Pair: {
            // Built just for its scaling, so the pen flags do not matter. With 2 fraction bits the
            // pair 6,8 is shown as (1.5,2).
            const PePoint pt{item.a, item.b, false, false, fraction_bits};
            // Without fraction bits the integers are printed directly and stay exact, where a
            // double would round very large ones.
            if (fraction_bits == 0)
                s += cat("(", item.a, ",", item.b, ")");
            else
                s += cat("(", number(pt.real_x()), ",", number(pt.real_y()), ")");
            break;
        }
        }
    }
    // k counts from the start of the items, a leading flag included, so the difference is exactly
    // what was left out.
    if (k < run.items.size()) s += cat(" ... ", run.items.size() - k, " more");
    if (p.terminated) s += ";";
    return s;
}

// The bytes come first and their meaning after two spaces, where there is one.
std::string body(const Piece& p)
{
    switch (p.kind) {
    case Kind::Uel:
        return cat(visible(p.text), "  ", escape_meaning(p));
    case Kind::Pjl:
    case Kind::DeviceCommand:
    case Kind::Separator:
        return visible(p.text);
    case Kind::DeviceEscape: {
        // Spaces are spelled out here because a space is part of what closes a device escape.
        std::string s = visible(p.text, true);
        if (p.short_form) s += "  short form";
        return s;
    }
    case Kind::Hpgl: {
        if (p.pe) return pe_body(p);
        // The first two bytes are the mnemonic, printed from p.mnemonic in upper case instead. The
        // min keeps substr() from throwing on a text shorter than that.
        const std::string rest = visible(std::string_view(p.text).substr(std::min<std::size_t>(2, p.text.size())));
        // "PU;" stays "PU;", while "PU10,20;" becomes "PU 10,20;".
        if (rest.empty() || rest.front() == ';') return p.mnemonic + rest;
        return cat(p.mnemonic, " ", rest);
    }
    case Kind::Escape: {
        const std::string m = escape_meaning(p);
        return m.empty() ? visible(p.text) : cat(visible(p.text), "  ", m);
    }
    case Kind::RasterTransfer:
        return cat(visible(p.text), "  ", raster_summary(p));
    case Kind::ImageConfig:
        return cat(visible(p.text), "  ", image_config_summary(p));
    case Kind::Unknown: {
        std::string s = cat(p.length, p.length == 1 ? " byte  " : " bytes  ");
        // Cut before the bytes are made visible, so that a name such as "<ESC>" is never split.
        s += visible(std::string_view(p.text).substr(0, kUnknownShown));
        if (p.text.size() > kUnknownShown) s += "...";
        return s;
    }
    }
    return {};
}

}  // namespace

// Meant for reading, not for turning back into bytes: a '<' in the input is copied as it is.
std::string visible(std::string_view bytes, bool show_space)
{
    std::string s;
    s.reserve(bytes.size());
    for (const char ch : bytes) {
        // char may be signed, and then 0xFF would be -1, pass the test below 0x20 and index before
        // the table.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20) {
            s += '<';
            s += kControlNames[c];
            s += '>';
        } else if (c == 0x20 && show_space) {
            s += "<SP>";
        } else if (c == 0x7F) {
            s += "<DEL>";
        } else if (c > 0x7F) {
            // The longest result, such as "<xFF>", is five characters and the closing zero.
            char buf[8];
            std::snprintf(buf, sizeof buf, "<x%02X>", c);
            s += buf;
        } else {
            s += ch;
        }
    }
    return s;
}

// One line without its line end. The offset is padded to 8 places; a larger one widens the line
// and is not cut. A piece can be both truncated and malformed, and then carries both marks.
std::string describe(const Piece& piece)
{
    char offset[32];
    std::snprintf(offset, sizeof offset, "%8zu", piece.offset);
    std::string s = offset;
    s += "  ";
    s += tag(piece.kind);
    s += ' ';
    s += body(piece);
    if (piece.truncated) s += "  [truncated]";
    if (piece.malformed) s += cat("  [malformed: ", piece.note, "]");
    return s;
}

// Keeps one piece at a time, so a long job does not build up a vector as decode() would.
void print_listing(std::span<const std::uint8_t> job, std::ostream& out)
{
    PieceReader reader(job);
    while (auto piece = reader.next()) out << describe(*piece) << '\n';
}

// Reads the source through to its end, so the job is used up afterwards.
void print_listing(ByteSource& job, std::ostream& out)
{
    PieceReader reader(job);
    while (auto piece = reader.next()) out << describe(*piece) << '\n';
}

// The pointers lead into `pieces`: they hold as long as that vector lives and is neither grown nor
// reordered. They come in job order.
std::vector<const Piece*> find_all(const std::vector<Piece>& pieces, Kind kind)
{
    std::vector<const Piece*> found;
    for (const Piece& p : pieces)
        if (p.kind == kind) found.push_back(&p);
    return found;
}

// Matches the mnemonic whatever its case, and the pointers have the same lifetime as those of
// find_all(). MS is not found here, as the reader gives it the kind DeviceCommand.
std::vector<const Piece*> find_hpgl(const std::vector<Piece>& pieces, std::string_view mnemonic)
{
    std::vector<const Piece*> found;
    for (const Piece& p : pieces)
        if (p.is_hpgl(mnemonic)) found.push_back(&p);
    return found;
}

// Null when the job has no such command, so the result must be tested before use.
const Piece* first_hpgl(const std::vector<Piece>& pieces, std::string_view mnemonic)
{
    for (const Piece& p : pieces)
        if (p.is_hpgl(mnemonic)) return &p;
    return nullptr;
}

std::vector<std::string> pjl_lines(const std::vector<Piece>& pieces)
{
    std::vector<std::string> lines;
    for (const Piece& p : pieces)
        if (p.kind == Kind::Pjl) lines.push_back(p.pjl_text());
    return lines;
}

// The text between the opening and closing bytes of the escape, without either.
std::vector<std::string> device_payloads(const std::vector<Piece>& pieces)
{
    std::vector<std::string> payloads;
    for (const Piece& p : pieces)
        if (p.kind == Kind::DeviceEscape) payloads.push_back(p.payload);
    return payloads;
}

std::vector<std::string> device_commands(const std::vector<Piece>& pieces)
{
    std::vector<std::string> commands;
    for (const Piece& p : pieces)
        if (p.kind == Kind::DeviceCommand) commands.push_back(p.text);
    return commands;
}

// Whole commands as the job spells them, with a closing ';' where one was read.
std::vector<std::string> hpgl_commands(const std::vector<Piece>& pieces)
{
    std::vector<std::string> commands;
    for (const Piece& p : pieces)
        if (p.kind == Kind::Hpgl) commands.push_back(p.text);
    return commands;
}

}  // namespace trv8::decoder

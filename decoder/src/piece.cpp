/*
 * Answers questions about a piece that has already been read: its parameters, PJL settings, escape
 * letters and pen points. The methods work on the fields the reader filled in and change none of
 * them. Names and letters are compared without regard to ASCII case, and a piece of the wrong kind
 * gives an empty result or false where the kind matters.
 */
#include "decoder/decoder.h"
#include "decoder/piece.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace trv8::decoder {

namespace {

// ASCII only and independent of the locale; other bytes pass unchanged.
char upper_ascii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool equal_case_blind(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper_ascii(a[i]) != upper_ascii(b[i])) return false;
    return true;
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// The words of a PJL line after "@PJL"; a quoted value stays one word with its spaces.
std::vector<std::string_view> pjl_words(std::string_view line)
{
    std::vector<std::string_view> words;
    // A job may end inside "@PJL"; such a short line has no words. For longer lines the first four
    // bytes are dropped unread, as the reader begins a Pjl piece with them.
    if (line.size() < 4) return words;
    line.remove_prefix(4);
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        const std::size_t start = i;
        bool quoted = false;
        while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            // The quotes stay in the word, and one that is never closed takes in the rest of the
            // line. The words are views into `line`, whose text must outlive them.
            if (line[i] == '"') quoted = !quoted;
            ++i;
        }
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

}  // namespace

std::string_view kind_name(Kind kind)
{
    switch (kind) {
    case Kind::Uel: return "Uel";
    case Kind::Pjl: return "Pjl";
    case Kind::DeviceEscape: return "DeviceEscape";
    case Kind::DeviceCommand: return "DeviceCommand";
    case Kind::Hpgl: return "Hpgl";
    case Kind::Separator: return "Separator";
    case Kind::Escape: return "Escape";
    case Kind::RasterTransfer: return "RasterTransfer";
    case Kind::ImageConfig: return "ImageConfig";
    case Kind::Unknown: return "Unknown";
    }
    return "?";
}

std::ostream& operator<<(std::ostream& out, Kind kind) { return out << kind_name(kind); }

// Judged by the spelling: "10" is an integer, "10." and "10.0" are not, and neither is a missing
// parameter.
bool Param::is_integer() const
{
    return value.has_value() && text.find('.') == std::string::npos;
}

// The stored integer times 2 to the power -fraction_bits: 6 with 2 bits is 1.5, and 3 with -2 bits
// is 12.
double PePoint::real_x() const { return std::ldexp(static_cast<double>(x), static_cast<int>(-fraction_bits)); }
double PePoint::real_y() const { return std::ldexp(static_cast<double>(y), static_cast<int>(-fraction_bits)); }

std::ostream& operator<<(std::ostream& out, const PePoint& p)
{
    out << '(' << p.x << ',' << p.y << ')';
    if (p.pen_up) out << " up";
    if (p.absolute) out << " abs";
    if (p.fraction_bits != 0) out << " frac " << p.fraction_bits;
    return out;
}

char EscParam::upper() const { return upper_ascii(letter); }

bool Piece::is_hpgl(std::string_view m) const
{
    return kind == Kind::Hpgl && equal_case_blind(mnemonic, m);
}

// Parameters without a number are left out, so positions can shift: "1,,3" gives 1 and 3. Use
// `params` where the position matters.
std::vector<long> Piece::ints() const
{
    std::vector<long> out;
    // The clamp keeps the value inside what llround() can return, whose result is unspecified
    // beyond that.
    for (const Param& p : params)
        if (p.value) out.push_back(static_cast<long>(std::llround(std::clamp(*p.value, -1e18, 1e18))));
    return out;
}

std::vector<double> Piece::reals() const
{
    std::vector<double> out;
    for (const Param& p : params)
        if (p.value) out.push_back(*p.value);
    return out;
}

std::string Piece::param_text() const
{
    if (kind != Kind::Hpgl && kind != Kind::DeviceCommand) return {};
    std::string_view rest(text);
    // Drops the mnemonic, so "PU10,20;" gives "10,20".
    rest.remove_prefix(std::min<std::size_t>(2, rest.size()));
    // The closing ';' (or label terminator) is not a parameter; a PE run keeps its encoded bytes.
    if (terminated && !rest.empty()) rest.remove_suffix(1);
    return std::string(rest);
}

const std::vector<PePoint>& Piece::pe_points() const
{
    // Gives the returned reference something to refer to when the piece has no run. Otherwise it
    // refers into the piece and lives no longer than that.
    static const std::vector<PePoint> none;
    return pe ? pe->points : none;
}

std::string Piece::pjl_text() const
{
    if (kind != Kind::Pjl) return {};
    std::string_view s(text);
    // The line feed goes before the carriage return, as they stand in that order at the end. One
    // of each is removed, and other blanks are kept.
    if (!s.empty() && s.back() == '\n') s.remove_suffix(1);
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    return std::string(s);
}

std::string Piece::pjl_command() const
{
    if (kind != Kind::Pjl) return {};
    // Kept in a local because the words are views into it.
    const std::string line = pjl_text();
    const auto words = pjl_words(line);
    if (words.empty()) return {};
    std::string word(words.front());
    for (char& c : word) c = upper_ascii(c);
    return word;
}

std::optional<std::string> Piece::pjl_setting(std::string_view key) const
{
    if (kind != Kind::Pjl) return std::nullopt;
    const std::string line = pjl_text();
    const auto words = pjl_words(line);
    // "KEY=VALUE" may also be written "KEY = VALUE": join the words back around '='.
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string_view w = words[i];
        std::string_view k, v;
        // Covers "KEY=VALUE" and "KEY= VALUE"; the branch below covers "KEY =VALUE" and "KEY =
        // VALUE". For "RESOLUTION = 600" the word RESOLUTION sees "=" next, finds nothing after it
        // and takes the word beyond, 600.
        if (const auto eq = w.find('='); eq != std::string_view::npos) {
            k = w.substr(0, eq);
            v = w.substr(eq + 1);
            if (v.empty() && i + 1 < words.size()) v = words[i + 1];
        } else if (i + 1 < words.size() && words[i + 1].starts_with('=')) {
            k = w;
            v = words[i + 1].substr(1);
            if (v.empty() && i + 2 < words.size()) v = words[i + 2];
        } else {
            continue;
        }
        if (!equal_case_blind(trim(k), key)) continue;
        v = trim(v);
        // The length test keeps a single quote mark from counting as both ends.
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        // The first setting of that name wins; an empty value is returned as an empty string,
        // unlike a missing key.
        return std::string(v);
    }
    return std::nullopt;
}

// The characters between ESC and the first parameter: "*b" for a raster transfer, "%" for the
// universal exit, "E" for a reset.
std::string Piece::esc_prefix() const
{
    if (kind != Kind::Uel && kind != Kind::Escape && kind != Kind::RasterTransfer &&
        kind != Kind::ImageConfig)
        return {};
    std::string s;
    if (esc_char != 0) s += esc_char;
    if (esc_group != 0) s += esc_group;
    return s;
}

bool Piece::is_escape(std::string_view prefix, char letter) const
{
    if (esc_prefix() != prefix) return false;
    // Letter 0 asks for an escape with no parameters at all, as in is_escape("E", 0).
    if (letter == 0) return esc_params.empty();
    for (const EscParam& p : esc_params)
        if (p.upper() == upper_ascii(letter)) return true;
    return false;
}

// The first parameter with that letter decides. A letter written without a number gives 0; no
// value means the letter is absent.
std::optional<double> Piece::esc_value(char letter) const
{
    for (const EscParam& p : esc_params)
        if (p.upper() == upper_ascii(letter)) return p.value;
    return std::nullopt;
}

std::ostream& operator<<(std::ostream& out, const Piece& piece) { return out << describe(piece); }

}  // namespace trv8::decoder

/*
 * Judges from a job's first bytes whether they can start a plotter job, and gives the reason when
 * they cannot. Signatures of other file types are tried first, then leading separators are passed
 * over and an escape, "@PJL" or a known opening command is looked for. No value in the result
 * means the job may be read.
 */
#include <algorithm>
#include <cctype>
#include <array>
#include <string_view>

#include "decoder/decoder.h"

namespace trv8::decoder {

namespace {

// Both views point at literals. A view made from a literal stops at a zero byte, so a magic
// holding one would need its length given.
struct Signature {
    std::string_view magic;
    std::string_view name;
};

// Files people mistake for plot files, by their first bytes.
constexpr std::array<Signature, 7> kOtherFiles = {{
    {"\x89PNG", "a PNG picture"},
    {"%PDF", "a PDF document"},
    {"\xFF\xD8\xFF", "a JPEG picture"},
    {"GIF8", "a GIF picture"},
    {"PK\x03\x04", "a ZIP archive"},
    {"\x1F\x8B", "a gzip-compressed file"},
    {"%!PS", "a PostScript document"},
}};

// HP-GL/2 commands that plot files begin with.
constexpr std::array<std::string_view, 26> kOpeningCommands = {
    "IN", "DF", "BP", "PS", "CO", "PG", "SP", "PU", "PD", "PA", "PR", "IP", "SC",
    "IW", "RO", "LT", "PW", "WU", "NP", "PC", "DT", "SI", "LB", "VS", "PM", "EC"};

bool separator(std::uint8_t c)
{
    return c == ';' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::optional<std::string> why_not_a_job(std::span<const std::uint8_t> head)
{
    // substr() shortens to what is there, so a head shorter than a signature simply does not match
    // it.
    const std::string_view text(reinterpret_cast<const char*>(head.data()), head.size());
    for (const Signature& s : kOtherFiles)
        if (text.substr(0, s.magic.size()) == s.magic) return "it is " + std::string(s.name) + ", not a plotter job";
    const std::size_t at = std::find_if_not(text.begin(), text.end(), [](char c) {
                               return separator(static_cast<std::uint8_t>(c));
                           }) - text.begin();
    if (at == text.size()) return std::string(head.empty() ? "it is empty" : "it holds only separators");
    const std::string_view rest = text.substr(at);
    if (rest[0] == '\x1b' || rest.substr(0, 4) == "@PJL") return std::nullopt;
    if (rest.size() >= 2) {
        // Upper-cased for the lookup, so "in;" counts as IN. The cast to unsigned char is needed
        // because toupper() is undefined for other negative values.
        const std::string mnemonic{static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0]))),
                                   static_cast<char>(std::toupper(static_cast<unsigned char>(rest[1])))};
        if (std::find(kOpeningCommands.begin(), kOpeningCommands.end(), mnemonic) != kOpeningCommands.end())
            return std::nullopt;
    }
    return "it begins with " + visible(rest.substr(0, std::min<std::size_t>(rest.size(), 8))) +
           ", which starts no PJL, PCL/RTL or HP-GL/2 job";
}

}  // namespace trv8::decoder

#include <algorithm>
#include <cctype>

#include "import/document.h"

namespace trv8::import {

namespace {

// A PDF header may follow some bytes of junk; readers look within the first kilobyte.
constexpr std::size_t pdf_header_window = 1024;
constexpr std::size_t svg_root_window = 4096;
constexpr std::size_t binary_window = 4096;

bool starts_with(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

std::string_view without_leading_space(std::string_view bytes) {
    if (starts_with(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
    std::size_t i = 0;
    while (i < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[i]))) ++i;
    return bytes.substr(i);
}

// An XML file whose root element, after the declaration, comments and doctype, is <svg.
bool is_svg(std::string_view bytes) {
    std::string_view text = without_leading_space(bytes).substr(0, svg_root_window);
    while (starts_with(text, "<?") || starts_with(text, "<!")) {
        std::size_t end = starts_with(text, "<!--") ? text.find("-->") : text.find('>');
        if (end == std::string_view::npos) return false;
        text = without_leading_space(text.substr(end + 1));
    }
    return starts_with(text, "<svg") && text.size() > 4 &&
           (std::isspace(static_cast<unsigned char>(text[4])) || text[4] == '>');
}

// XPS is a zip package; a zip that holds no fixed document is refused when it is opened.
bool is_xps(std::string_view bytes) { return starts_with(bytes, "PK\x03\x04"); }

// Control bytes other than white space do not occur in text.
bool is_binary(std::string_view bytes) {
    for (char c : bytes.substr(0, binary_window)) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f') return true;
    }
    return false;
}

}  // namespace

File_Kind file_kind(std::string_view bytes) {
    if (bytes.substr(0, pdf_header_window).find("%PDF-") != std::string_view::npos) return File_Kind::pdf;
    if (is_xps(bytes)) return File_Kind::xps;
    if (is_svg(bytes)) return File_Kind::svg;
    // What may be JSON is read as a drawing, whose parser says what is wrong with it.
    std::string_view text = without_leading_space(bytes);
    if (is_binary(bytes) || !(text.empty() || text[0] == '{' || text[0] == '[')) return File_Kind::unknown;
    return File_Kind::drawing;
}

std::string_view kind_name(File_Kind kind) {
    switch (kind) {
        case File_Kind::drawing: return "JSON drawing";
        case File_Kind::pdf: return "PDF";
        case File_Kind::svg: return "SVG";
        case File_Kind::xps: return "XPS";
        case File_Kind::unknown: break;
    }
    return "unknown";
}

}  // namespace trv8::import

/*
 * Walks the text once, writing a hyphen only after a kept character, so runs collapse and none
 * leads. Text without ASCII letters or digits gives an empty string, which callers must handle.
 */
#include "ipp_keyword.h"

namespace trv8::printer_app {

std::string keyword_text(std::u16string_view text) {
    std::string keyword;
    for (char16_t c : text) {
        if (c >= u'A' && c <= u'Z') keyword += static_cast<char>(c - u'A' + 'a');
        else if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) keyword += static_cast<char>(c);
        else if (!keyword.empty() && keyword.back() != '-') keyword += '-';
    }
    while (!keyword.empty() && keyword.back() == '-') keyword.pop_back();
    return keyword;
}

}  // namespace trv8::printer_app

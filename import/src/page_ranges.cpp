/*
 * Turns a page list such as "1-3,7" into the numbers 1, 2, 3, 7. The text is cut at commas, then
 * each item at its first dash, and both ends go through the same number check. Order and
 * duplicates stay as written; a malformed item throws std::invalid_argument quoting the whole
 * text.
 */
#include "import/page_ranges.h"

#include <charconv>
#include <stdexcept>
#include <string>

namespace trv8::import {

namespace {

constexpr int max_page_number = 1'000'000;

int page_number(std::string_view text, std::string_view whole) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters, as in "7x" or the "2-3" left over from "1-2-3"; a
    // number too large for int sets the error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > max_page_number)
        throw std::invalid_argument("pages \"" + std::string(whole) + "\": expected page numbers from 1 and ranges "
                                    "such as 1-3,7, got \"" + std::string(text) + "\"");
    return value;
}

void add_item(std::string_view item, std::string_view whole, std::vector<int>& pages) {
    std::size_t dash = item.find('-');
    if (dash == std::string_view::npos) {
        pages.push_back(page_number(item, whole));
        return;
    }
    int first = page_number(item.substr(0, dash), whole), last = page_number(item.substr(dash + 1), whole);
    if (last < first)
        throw std::invalid_argument("pages \"" + std::string(whole) + "\": the range " + std::string(item) +
                                    " runs backwards");
    // The range adds last - first + 1 pages, so 1-1000000 on an empty list compares 999999 and
    // passes. Checked before the loop so that nothing is appended first.
    if (pages.size() + static_cast<std::size_t>(last - first) >= static_cast<std::size_t>(max_page_number))
        throw std::invalid_argument("pages \"" + std::string(whole) + "\": more than a million pages");
    for (int n = first; n <= last; ++n) pages.push_back(n);
}

}  // namespace

std::vector<int> parse_page_ranges(std::string_view text) {
    std::vector<int> pages;
    std::size_t start = 0;
    // Runs at least once, so empty text, like a trailing comma, yields an empty item and is
    // refused.
    while (true) {
        std::size_t comma = text.find(',', start);
        add_item(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start), text,
                 pages);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return pages;
}

}  // namespace trv8::import

/*
 * Names a model's paper sources in IPP terms from each source's kind and number, and finds a
 * source again by its keyword or by its InputSlot choice. The list keeps the model's order, which
 * matters to code that splits it by position.
 */
#include "paper_sources.h"

namespace trv8::printer_app {

namespace {

std::string source_keyword(const printing::Model_Source& source) {
    const std::string number = std::to_string(source.number);
    switch (source.kind) {
        case printing::Source_Kind::roll: return "roll-" + number;
        case printing::Source_Kind::bypass: return source.number == 1 ? "by-pass-tray" : "by-pass-tray-" + number;
        case printing::Source_Kind::sheet: return "tray-" + number;
    }
    return {};
}

}  // namespace

std::vector<Paper_Source> paper_sources(const Model& model) {
    std::vector<Paper_Source> sources;
    for (const printing::Model_Source& source : model.paper_sources)
        sources.push_back({source.name, source_keyword(source)});
    return sources;
}

// The result points into the caller's list, so that list must outlive it and stay unchanged.
const Paper_Source* find_source(const std::vector<Paper_Source>& sources, std::string_view keyword) {
    for (const Paper_Source& source : sources)
        if (source.keyword == keyword) return &source;
    return nullptr;
}

const Paper_Source* find_source_choice(const std::vector<Paper_Source>& sources, std::string_view choice) {
    for (const Paper_Source& source : sources)
        if (source.choice == choice) return &source;
    return nullptr;
}

}  // namespace trv8::printer_app

#pragma once
// The model's paper sources as IPP media-source keywords: its rolls "roll-1" to "roll-4", its
// bypass feeds "by-pass-tray", "by-pass-tray-2", ..., its sheet feeders "tray-1", "tray-2", ...
// PAPPL takes at most 16 sources (PAPPL_MAX_SOURCE): a model's first 16 are its printers'
// media-source values, the rest are offered as a setting of the model (vendor_settings.h).

#include <string>
#include <vector>

#include "model_catalogue.h"

namespace trv8::printer_app {

struct Paper_Source {
    std::string choice;   // the InputSlot choice, "P0"
    std::string keyword;  // the media-source keyword
};

std::vector<Paper_Source> paper_sources(const Model& model);

// The source of a keyword, or of an InputSlot choice; null when the model has none.
const Paper_Source* find_source(const std::vector<Paper_Source>& sources, std::string_view keyword);
const Paper_Source* find_source_choice(const std::vector<Paper_Source>& sources, std::string_view choice);

}  // namespace trv8::printer_app

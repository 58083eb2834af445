#pragma once
// A model in IPP terms: its media names, sources, media types and output bins as the keywords
// its printers offer, built once and kept for the life of the process (PAPPL keeps pointers to
// these texts in every printer's driver data).

#include <string>
#include <vector>

#include "model_catalogue.h"
#include "option_keywords.h"
#include "paper_sources.h"

namespace trv8::printer_app {

struct Media_Type {
    std::string keyword;  // "roll-standard1"
    std::string choice;   // the MediaType choice, "Roll_Standard1"
};

// Media types: the MediaType choices, the model's standard-roll names then "other" for a roll
// that is none of them.
std::vector<Media_Type> media_types(const Model& model);

struct Printer_Model {
    explicit Printer_Model(const Model& model);

    const Model* model;
    std::vector<std::string> media;  // PWG names, one for each of the model's sizes, in order
    std::vector<Paper_Source> sources;
    std::vector<Media_Type> types;
    std::vector<Option_Choice> trays;  // the OutputBin option's choices; output bins are its first 16
};

}  // namespace trv8::printer_app

#pragma once
// The model data's size names as PWG media names, the names IPP clients choose media by:
// a standard portrait size of the ISO A or JIS B series keeps its PWG name
// ("A1_縦" 594 x 841 mm is "iso_a1_594x841mm"); every other size (a landscape feed, a long
// size) gets a self-describing custom name ("A1_横" is "custom_a1-landscape_841x594mm").

#include <string>
#include <string_view>

#include "model_catalogue.h"

namespace trv8::printer_app {

std::string pwg_media_name(const Media_Size& size);

// The model's size for a PWG name, else for the dimensions (hundredths of a millimetre, within
// one millimetre); null when the model has no such size.
const Media_Size* find_media(const Model& model, std::string_view pwg_name, int width = 0, int length = 0);

}  // namespace trv8::printer_app

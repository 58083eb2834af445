#pragma once
// A model's PPD: its media, sources, trays, resolution and colour, and its custom settings as
// options, with their Japanese texts as the "ja" translation.

#include <string>

#include "printing/model_data.h"

namespace trv8::cups {

// The filter that makes the driver's jobs out of PDF documents, as the PPD names it.
inline constexpr const char* filter_name = "trv8-cups";
// The MIME type of trv8plot's JSON drawings (trv8.types), which the filter plots as they are.
inline constexpr const char* drawing_type = "application/vnd.trv8-drawing+json";
// The PPD keyword that names the model's entry in the model data.
inline constexpr const char* model_entry_keyword = "trv8ModelEntry";

std::string ppd_text(const printing::Model_Description& model, const std::string& version);

// The PPD's file name: the model's entry in lower case ("trv8_3000.ppd").
std::string ppd_file_name(const printing::Model_Description& model);

}  // namespace trv8::cups

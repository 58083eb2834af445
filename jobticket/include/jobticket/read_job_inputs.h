#pragma once
// Reading the job inputs from the media configuration: the source index and the standard-roll
// flag, in that order, before the job header.

#include <cstdint>
#include <string_view>
#include <vector>

#include "description/custom_settings.h"
#include "host/plotter_config.h"
#include "jobticket/job_inputs.h"

namespace jobticket {

// 0 to 21 for a name that is exactly "P0" to "P21"; -1 for any other name.
std::int32_t media_source_index(std::u16string_view source_name);
// The media type name is one of the model's standard-roll names (exact, case-sensitive).
bool is_standard_roll(std::int32_t device_id, std::u16string_view media_type_name);
// The media type names that mark a standard roll for the model; none for a Device_ID outside 0 to 14.
std::vector<std::u16string_view> standard_roll_names(std::int32_t device_id);

// A missing media configuration reads as no source and no standard roll.
void read_media_source_index(Job_Inputs& inputs, const HT_Media_Configuration* media);
void read_roll_media(Job_Inputs& inputs, const Custom_Settings& settings, const HT_Media_Configuration* media);

}  // namespace jobticket

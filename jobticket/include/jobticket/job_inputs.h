#pragma once
// What the job ticket reads from the configuration at the start of each picture.

#include <cstdint>
#include <string>

struct Job_Inputs {
    std::int32_t source_index = -1;  // the media source, 0 to 21 from its name "P0" to "P21"; -1 none
    bool roll_media = false;         // the media is a standard roll of the model
    std::u16string size_name;        // the media size name as the host gives it, read by the job header
};

#pragma once
// What the job ticket reads from the configuration at the start of each picture.

#include <cstdint>

struct Job_Inputs {
    std::int32_t source_index = 0;  // the media source, from its name "P0" to "P21"
    bool roll_media = false;        // the media is a standard roll
};

#pragma once
// One CUPS job: the queue's PPD names the model, the job's options and the PPD's defaults
// set the configuration, and the driver writes the job to standard output. Messages go to
// `messages` as the lines CUPS reads (INFO:, PAGE:, ERROR:).

#include <filesystem>
#include <ostream>

#include "filter_arguments.h"

namespace trv8::cups {

struct Filter_Setup {
    std::filesystem::path ppd;     // the queue's PPD ($PPD)
    std::filesystem::path module;  // the driver module
};

// Answers the exit status: 0 when the whole job was written.
int run_filter_job(const Filter_Arguments& arguments, const Filter_Setup& setup, std::ostream& messages);

}  // namespace trv8::cups

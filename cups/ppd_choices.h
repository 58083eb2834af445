#pragma once
// The choices of a CUPS job for the model's options: the queue's PPD defaults with the job's
// options marked over them.

#include <filesystem>
#include <string>

#include "printing/print_options.h"

namespace trv8::cups {

struct Job_Choices {
    std::string model_entry;  // the PPD's model, as the model data names it
    printing::Option_Choices choices;
};

// Reads the PPD and marks `options` (CUPS's "name=value ..." text) on it. Only the keywords of
// `model_options` are taken; a custom value comes as "Custom.<value>". Throws std::runtime_error
// naming the PPD and what is wrong.
Job_Choices job_choices(const std::filesystem::path& ppd, const std::string& options,
                        const std::vector<printing::Print_Option>& model_options);

// The PPD's model entry alone. Throws std::runtime_error.
std::string ppd_model_entry(const std::filesystem::path& ppd);

}  // namespace trv8::cups

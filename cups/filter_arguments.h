#pragma once
// The arguments CUPS runs a filter with: job-id user title copies options [file].

#include <optional>
#include <stdexcept>
#include <string>

namespace trv8::cups {

struct Filter_Arguments {
    std::string job_id, user, title;
    int copies = 1;
    std::string options;              // "name=value name=value ..."
    std::optional<std::string> file;  // none: the document comes on standard input
};

class Usage_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws Usage_Error naming what is wrong.
Filter_Arguments parse_filter_arguments(int argc, const char* const* argv);

}  // namespace trv8::cups

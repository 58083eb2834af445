#pragma once
// The conditions the job header and the paper-size commands decide by, derived from the job
// inputs and the settings.

#include <initializer_list>
#include <string>
#include <string_view>

#include "description/custom_settings.h"
#include "jobticket/job_inputs.h"

namespace jobticket {

struct Job_Conditions {
    std::u16string size_name;        // normalised: "User-..." becomes "UserDefined"
    bool non_standard_size = false;  // begins "UserDefined", "A1_x_2", "A0_x_2", "A1x2" or "A0x2"
    bool user_defined = false;       // the normalised name begins "UserDefined"
    bool four_roll = false;          // the model feeds from four rolls
    bool roll_source = false;
    bool bypass_source = false;
    bool printer_stamp = false;      // the stamp is the printer's, not the copier's
};

std::u16string normalised_size_name(std::u16string_view size_name);
Job_Conditions job_conditions(const Custom_Settings& settings, const Job_Inputs& inputs);

// Case-sensitive prefix test: `name` begins with any of `prefixes`.
bool begins_with_any(std::u16string_view name, std::initializer_list<std::u16string_view> prefixes);

}  // namespace jobticket

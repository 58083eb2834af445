#pragma once
// The model's user settings as IPP vendor attributes of its printer ("trv8-mirror",
// "trv8-top-margin", ...): which a model offers (the keys of its custom capabilities), their
// -supported and -default values, and reading a job's values back into custom settings. Every
// value is checked against the model's choices before it can reach the job: a margin is an
// integer from 0 to 200, a user code up to 8 digits, a keyword one the model lists.

#include <cups/cups.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model_catalogue.h"
#include "option_keywords.h"

namespace trv8::printer_app {

enum class Vendor_Syntax { boolean, margin, keyword, user_code };

struct Vendor_Setting {
    const char* name;   // the IPP attribute, "trv8-mirror"
    const char* label;  // the web page's English label
    const char16_t* key;
    Vendor_Syntax syntax;
};

// A value the job cannot take; what() names the attribute, the value and what was expected.
class Setting_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Custom_Values = std::map<std::u16string, Stored_Setting>;

// The settings the model offers, in the table's order.
std::vector<const Vendor_Setting*> offered_settings(const Model& model);
const std::vector<Vendor_Setting>& vendor_settings();

// The keyword choices of a keyword setting for the model (plot position, feed direction, end
// emulation), the index of a choice being the setting's value (PlotPos counts from 1).
std::vector<Option_Choice> keyword_choices(const Model& model, const Vendor_Setting& setting);

// The IPP value of a stored setting: "true", "120", "center", "1234".
std::string ipp_value(const Model& model, const Vendor_Setting& setting, const Stored_Setting& value);
// The setting for an IPP value; throws Setting_Error when the model does not take it.
Stored_Setting setting_value(const Model& model, const Vendor_Setting& setting, std::string_view value);

// IPP values by attribute name ("trv8-mirror" -> "true").
using Vendor_Values = std::map<std::string, std::string>;

// The printer's -default values of the model's settings (what its web page saved).
Vendor_Values printer_defaults(ipp_t* driver_attrs, const Model& model);

// The model's stored settings, then the printer's defaults over them, then the job's values
// (`options`). Throws Setting_Error for the first value the model does not take.
Custom_Values custom_values(const Model& model, const Vendor_Values& defaults, int num_options,
                            const cups_option_t* options);

}  // namespace trv8::printer_app

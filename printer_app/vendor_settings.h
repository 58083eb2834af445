#pragma once
// The model's user settings as IPP vendor attributes of its printer ("trv8-mirror",
// "trv8-top-margin", ...), each standing for one of the model's print options: a model offers
// the attributes of the options it has; the -supported and -default values; and a job's values
// read back into choices of those options. Every value is checked by its option before it can
// reach the job: a margin is an integer from 0 to 200, a user code up to 8 digits, a keyword
// one of the option's choices.
//
// PAPPL holds at most 16 output bins and 16 media sources; the trays and sources of a model past
// those are two settings of their own, "trv8-output-bin-more" and "trv8-media-source-more"
// ("none" or one of the rest), offered by the models that have more. One that is not "none"
// takes the place of the output bin or source: the job's own value, else the printer's
// default unless the job names its output-bin or media-source itself.

#include <cups/cups.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model_catalogue.h"
#include "option_keywords.h"

namespace trv8::printer_app {

// beyond_pappl: "none" or a choice of the option past those PAPPL holds.
enum class Vendor_Syntax { boolean, margin, keyword, user_code, beyond_pappl };

struct Vendor_Setting {
    const char* name;    // the IPP attribute, "trv8-mirror"
    const char* label;   // the web page's English label
    const char* option;  // the print option's keyword, "MirrorPrint"
    Vendor_Syntax syntax;
};

// A value the job cannot take; what() names the attribute, the value and what was expected.
class Setting_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The settings the model offers, in the table's order.
std::vector<const Vendor_Setting*> offered_settings(const Model& model);
const std::vector<Vendor_Setting>& vendor_settings();

// The print option of a setting the model offers.
const printing::Print_Option& setting_option(const Model& model, const Vendor_Setting& setting);

// The keyword choices of a keyword setting for the model (plot position, feed direction, end
// emulation), or of a beyond_pappl one ("none" first, its choice empty).
std::vector<Option_Choice> keyword_choices(const Model& model, const Vendor_Setting& setting);

// The IPP value of the model's stored setting: "true", "120", "center", "1234".
std::string stored_ipp_value(const Model& model, const Vendor_Setting& setting);
// The option's choice for an IPP value (empty for a beyond_pappl "none"); throws Setting_Error
// when the model does not take it.
std::string setting_choice(const Model& model, const Vendor_Setting& setting, std::string_view value);

// IPP values by attribute name ("trv8-mirror" -> "true").
using Vendor_Values = std::map<std::string, std::string>;

// The printer's -default values of the model's settings (what its web page saved).
Vendor_Values printer_defaults(ipp_t* driver_attrs, const Model& model);

// The printer's defaults, then the job's values (`options`) over them, as choices of the
// model's options; the beyond_pappl settings are left to beyond_choice. Throws Setting_Error for
// the first value the model does not take.
printing::Option_Choices vendor_choices(const Model& model, const Vendor_Values& defaults, int num_options,
                                        const cups_option_t* options);

// The choice of the beyond_pappl setting `name` for a job: the job's value, else the printer's
// default unless `job_names_own` (the job names the output bin or source itself); empty when
// that is "none", when neither gives one, or when the model does not offer the setting.
// Throws Setting_Error for a value the model does not take.
std::string beyond_choice(const Model& model, std::string_view name, const Vendor_Values& defaults, int num_options,
                          const cups_option_t* options, bool job_names_own);

// The first of a printer's new -default values (`values`, by attribute name, as PAPPL's
// defaults form and Set-Printer-Attributes give them: a ticked box is "on") that the model does
// not take, as a message that begins with the setting's label; none when the model takes them
// all. Values of settings the model does not offer are PAPPL's own business.
std::optional<std::string> refused_default(const Model& model, int num_values, const cups_option_t* values);

}  // namespace trv8::printer_app

#pragma once
// The print options of a model, as a print system shows them (a CUPS PPD, a printer
// application): each option a keyword with its choices, English texts and their Japanese
// translation, and what choosing it sets in the plot configuration the driver reads. The
// options are derived from the model's definition (its model data): its media sizes, paper
// sources, trays, emulations, resolution/colour entries and the custom settings it offers.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/definition.h"

namespace trv8::printing {

struct Print_Choice {
    std::string keyword;   // ASCII, no spaces
    std::string text;      // English
    std::string text_ja;   // Japanese (UTF-8); empty: the English text serves
    // PageSize only: the paper and its printable area in millimetres.
    float width = 0, length = 0;
    float left = 0, bottom = 0, right = 0, top = 0;  // imageable area corners from the lower left
    std::string value;     // what the choice sets, in the terms of the option's target
};

// A choice given as a value ("Custom.<value>") rather than picked from the list.
enum class Custom_Value {
    none,
    millimetres,  // an integer 0 to 200 (the margins)
    user_code,    // up to 8 digits 0 to 9
};

enum class Option_Group { general, finishing, colour };

// What an option sets in the plot configuration.
enum class Option_Target {
    custom_setting,  // a custom setting (long, or the user code's text): the choice's value
    media_size,      // the size name and its printable area
    media_source,    // the source name, "P0" to "P21"
    media_type,      // the media type name
    resolution,      // with colour_model: the resolution/colour/memory entry "<colour>_<dpi>"
    colour_model,
};

struct Print_Option {
    std::string keyword;
    std::string text, text_ja;
    bool boolean = false;  // choices False and True
    Option_Group group = Option_Group::general;
    std::vector<Print_Choice> choices;
    std::string default_choice;
    Custom_Value custom = Custom_Value::none;
    Option_Target target = Option_Target::custom_setting;
    std::u16string setting;  // custom_setting: the key
    // custom_setting: the value the model data stores, as a choice's value (a number, or the
    // text of a text setting); empty when it stores none.
    std::string stored;

    const Print_Choice* find(std::string_view choice) const;
};

// The options of the model whose definition `model` is (loaded from the model data, before
// any choice), in the order a dialog shows them.
std::vector<Print_Option> model_print_options(const HT_Std_Plotter_Definition& model);

// The pairs of ColorModel and Resolution choices the model has no entry for.
std::vector<std::pair<std::string, std::string>> missing_colour_resolutions(const HT_Std_Plotter_Definition& model);

// A choice the model does not offer, a value out of range, or a combination the model has
// no entry for; the message names the option and the value.
class Print_Option_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Option_Choices = std::vector<std::pair<std::string, std::string>>;  // keyword, choice

// The option `keyword` of `options`. Throws Print_Option_Error when there is none.
const Print_Option& find_print_option(const std::vector<Print_Option>& options, std::string_view keyword);

// The value `choice` sets: one of the option's choices, or a "Custom.<value>" checked as the
// option requires. Throws Print_Option_Error, the message beginning with the option's keyword.
std::string print_choice_value(const Print_Option& option, std::string_view choice);

// Sets the choices onto the configuration of `model` (as loaded from the model data): each
// keyword must be one of model_print_options, each choice one of its choices or, where the
// option takes one, "Custom.<value>". Throws Print_Option_Error; the definition is then unchanged.
void apply_print_options(HT_Std_Plotter_Definition& model, const Option_Choices& choices);

// The copies of the job, 1 to 999. Throws Print_Option_Error.
void apply_copies(HT_Std_Plotter_Definition& model, int copies);

}  // namespace trv8::printing

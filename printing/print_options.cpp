/*
 * Assembles a model's full option list and applies chosen values to its plot configuration. Each
 * keyword and choice pair is looked up in that list, turned into a value by print_choice_value,
 * and written to the place the option's target names. Colour and resolution are collected first
 * and resolved together at the end. All of this runs under a Configuration_Trial, which restores
 * the earlier configuration if anything throws before the commit. Copies are set separately, with
 * a range check of their own.
 */
#include "printing/print_options.h"

#include <charconv>

#include "colour_options.h"
#include "description/custom_settings_schema.h"
#include "host/custom.h"
#include "host/ht_string.h"
#include "media_options.h"
#include "setting_options.h"

namespace trv8::printing {

namespace {

constexpr std::string_view custom_prefix = "Custom.";
constexpr int copies_lowest = 1, copies_highest = 999;

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The value a custom choice gives, checked as the option requires.
std::string custom_value(const Print_Option& option, std::string_view value) {
    // Only millimetres are tested for; any other kind falls through to the user code check. A new
    // Custom_Value needs its own branch here.
    if (option.custom == Custom_Value::millimetres) {
        long mm = -1;
        auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), mm);
        // from_chars stops at the first character it cannot use, so comparing ptr with the end
        // refuses "12mm" and "12.5". The message spells out 0 to 200 itself and must be changed
        // together with the bounds.
        if (ec != std::errc() || ptr != value.data() + value.size() || value.empty() ||
            mm < setting_bounds::margin_lowest || mm > setting_bounds::margin_highest)
            throw Print_Option_Error(option.keyword + ": expected a whole number of millimetres from 0 to 200, got " +
                                     quoted(value));
        // Writing the number anew normalises it: "007" becomes "7".
        return std::to_string(mm);
    }
    std::u16string code = HT_Utf16(value);
    if (code.size() > static_cast<std::size_t>(setting_bounds::user_code_digits) ||
        !setting_bounds::user_code_digits_only(code))
        throw Print_Option_Error(option.keyword + ": expected a user code of up to 8 digits 0 to 9, got " +
                                 quoted(value));
    // Returned as typed, because leading zeros are part of a code: "0012" stays four digits.
    return std::string(value);
}

}  // namespace

std::string print_choice_value(const Print_Option& option, std::string_view choice) {
    // Listed choices come first, so for a margin both "5" and "Custom.5" give the value "5", the
    // first from the list and the second through the range check.
    if (const Print_Choice* c = option.find(choice)) return c->value;
    if (option.custom != Custom_Value::none && choice.starts_with(custom_prefix))
        return custom_value(option, choice.substr(custom_prefix.size()));
    std::string expected;
    for (const Print_Choice& c : option.choices) expected += (expected.empty() ? "" : ", ") + c.keyword;
    if (option.custom != Custom_Value::none) expected += ", Custom.<value>";
    throw Print_Option_Error(option.keyword + ": no choice " + quoted(choice) + " (expected one of: " + expected + ")");
}

const Print_Option& find_print_option(const std::vector<Print_Option>& options, std::string_view keyword) {
    for (const Print_Option& o : options)
        if (o.keyword == keyword) return o;
    throw Print_Option_Error(std::string(keyword) + ": the model has no such option");
}

namespace {

void set_setting(HT_Std_Plotter_Configuration& config, const Print_Option& option, const std::string& value) {
    HT_Std_Custom_Configurations& items = *config.get_custom_configuration();
    // The key decides the stored type: the user code is text, and every other setting is a long.
    // std::stol throws on text that does not start with a number, so the choices of those settings
    // must have decimal values.
    bool set = option.setting == setting_key::UserCode
                   ? items.set(option.setting, HT_Make<HT_Std_String_Custom_Data>(HT_Utf16(value)))
                   : items.set(option.setting, HT_Make<HT_Std_Long_Custom_Data>(std::stol(value)));
    if (!set) throw std::bad_alloc();
}

// Puts the configuration back unless the caller commits: a failed choice leaves no trace.
class Configuration_Trial {
public:
    // The clone is taken here, so the trial must be constructed before the first change to the
    // configuration.
    explicit Configuration_Trial(HT_Std_Plotter_Definition& model)
        : m_model(model), m_saved(model.get_plotter_configuration()->clone()) {
        if (!m_saved) throw std::bad_alloc();
    }
    // Also runs while an exception unwinds, which is how a choice that fails halfway through the
    // list is undone.
    ~Configuration_Trial() {
        if (m_saved) m_model.set_plotter_configuration(m_saved);
    }
    // Not copyable, since a second trial holding the same saved configuration could put it back
    // after the first had committed.
    Configuration_Trial(const Configuration_Trial&) = delete;
    Configuration_Trial& operator=(const Configuration_Trial&) = delete;
    // Dropping the saved clone is what tells the destructor to leave the new configuration in
    // place.
    void commit() { m_saved = nullptr; }

private:
    HT_Std_Plotter_Definition& m_model;
    HT_Smart_Pointer<HT_Std_Plotter_Configuration> m_saved;
};

}  // namespace

// The pointer refers into this option's own choices, so it is valid only while the option lives
// and its list is unchanged.
const Print_Choice* Print_Option::find(std::string_view choice) const {
    for (const Print_Choice& c : choices)
        if (c.keyword == choice) return &c;
    return nullptr;
}

std::vector<Print_Option> model_print_options(const HT_Std_Plotter_Definition& model) {
    std::vector<Print_Option> options = media_options(model);
    for (auto part : {colour_options(model), table_options(model), setting_options(model)})
        options.insert(options.end(), part.begin(), part.end());
    return options;
}

void apply_print_options(HT_Std_Plotter_Definition& model, const Option_Choices& choices) {
    // Built before anything is changed, because the printable areas are derived from the stored
    // size and area; computed later, they would depend on choices already applied.
    std::vector<Print_Option> options = model_print_options(model);
    Configuration_Trial trial(model);
    HT_Std_Plotter_Configuration& config = *model.get_plotter_configuration();
    HT_Media_Configuration& media = *config.get_media_configuration();
    // Each is only half of an entry name, so they wait until all pairs are read. Their order among
    // the choices does not matter, and one that was not chosen stays unset.
    std::optional<std::string> colour, resolution;
    for (const auto& [keyword, choice] : choices) {
        const Print_Option& option = find_print_option(options, keyword);
        std::string value = print_choice_value(option, choice);
        switch (option.target) {
            case Option_Target::custom_setting: set_setting(config, option, value); break;
            case Option_Target::media_size: {
                // Never null here: PageSize takes no custom value, so print_choice_value has
                // already found this choice in the list or thrown.
                const Print_Choice& size = *option.find(choice);
                media.size_name = HT_Utf16(value);
                // Here the order goes back to x-min, x-max, y-min, y-max, the one
                // unprintable_edges reads.
                media.printable_area = {size.left, size.right, size.bottom, size.top};
                break;
            }
            case Option_Target::media_source: media.source_name = HT_Utf16(value); break;
            case Option_Target::media_type: media.media_type_name = HT_Utf16(value); break;
            case Option_Target::colour_model: colour = value; break;
            case Option_Target::resolution: resolution = value; break;
        }
    }
    // Still inside the trial, so a colour and resolution pair that is refused also undoes the
    // settings and media written above.
    select_colour_entry(model, colour, resolution);
    trial.commit();
}

void apply_copies(HT_Std_Plotter_Definition& model, int copies) {
    // Checked before the assignment, so a refused number leaves the configuration as it was and no
    // trial is needed.
    if (copies < copies_lowest || copies > copies_highest)
        throw Print_Option_Error("copies: expected a number from 1 to 999, got " + std::to_string(copies));
    model.get_plotter_configuration()->get_media_configuration()->copies = copies;
}

}  // namespace trv8::printing

/*
 * Builds the output tray and end emulation options, whose choices come from per-device table rows
 * instead of a fixed list. For each one, table_options checks that the model offers the setting
 * and that its matching CanDo value is not zero, then fills a prepared option through row_option.
 * An option whose row has no entries is dropped.
 */
#include <string>

#include "description/custom_settings_schema.h"
#include "host/custom.h"
#include "host/ht_string.h"
#include "jobticket/model_option_tables.h"
#include "printing/model_settings.h"
#include "option_building.h"
#include "option_texts.h"
#include "setting_options.h"

namespace trv8::printing {

namespace {

// The entries of a model's row as choices, by index; the English name of a label the texts
// do not know is the label itself.
Print_Option row_option(const jobticket::Option_Row& row, Print_Option option, long stored) {
    for (std::int32_t i = 0; i < row.size(); ++i) {
        std::string japanese = HT_Utf8(row.label(i));
        // A label without an English text still gets a keyword from its index, such as "Entry3"
        // for the fourth entry.
        Label_Text text = english_label(row.label(i)).value_or(Label_Text{"Entry" + std::to_string(i), japanese});
        // The value is the entry's index, the same number the stored setting is compared with, so
        // the order of a row carries meaning.
        option.choices.push_back(make_choice(text.keyword, text.text, japanese, std::to_string(i)));
        if (stored == i) option.default_choice = text.keyword;
    }
    // A stored index outside the row, such as 5 in a row of three, falls back to the first entry.
    // The second test guards front() when the row is empty.
    if (option.default_choice.empty() && !option.choices.empty()) option.default_choice = option.choices.front().keyword;
    return option;
}

}  // namespace

std::vector<Print_Option> table_options(const HT_Std_Plotter_Definition& model) {
    std::vector<Print_Option> options;
    auto device_id = static_cast<std::int32_t>(stored_long(model, setting_key::Device_ID));
    if (offered(model, setting_key::OutTrayMode) && stored_long(model, setting_key::CanDoOutTray)) {
        Print_Option tray = make_option("OutputBin", "Output tray", "排紙ﾄﾚｲの選択", Option_Target::custom_setting,
                                        Option_Group::finishing);
        // Set before row_option, which takes the option by value and returns it with the choices
        // added.
        tray.setting = setting_key::OutTrayMode;
        tray = row_option(jobticket::output_tray_row(device_id), tray, stored_long(model, setting_key::OutTrayMode));
        if (!tray.choices.empty()) options.push_back(tray);
    }
    if (offered(model, setting_key::EndEmuMode) && stored_long(model, setting_key::CanDoEndEmu)) {
        Print_Option emulation = make_option("EndEmulation", "Emulation after the job", "印刷後のｴﾐｭﾚｰｼｮﾝ設定",
                                             Option_Target::custom_setting);
        emulation.setting = setting_key::EndEmuMode;
        emulation = row_option(jobticket::end_emulation_row(device_id), emulation,
                               stored_long(model, setting_key::EndEmuMode));
        if (!emulation.choices.empty()) options.push_back(emulation);
    }
    return options;
}

}  // namespace trv8::printing

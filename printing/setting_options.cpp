/*
 * Turns a fixed table of custom settings into print options. Each row of setting_rows names a
 * setting, its labels and a list of choices; setting_options walks the rows in order, skips those
 * the model does not offer, and hands the others to option_of with the model's stored value. The
 * stored value is matched as text against the values of the choices to find the default.
 */
#include "setting_options.h"

#include <span>
#include <string>

#include "description/custom_settings_schema.h"
#include "host/custom.h"
#include "host/ht_string.h"
#include "printing/model_settings.h"
#include "option_building.h"

namespace trv8::printing {

namespace {

// One choice of a setting: value is the text compared with the stored setting, so it must be spelt
// exactly as stored ("5" does not match "05"), while keyword names the choice in the option.
struct Value_Choice {
    const char* keyword;
    const char* text;
    const char* text_ja;
    const char* value;
};

// One setting and how it is presented. The strings and the choices are only pointed to, so they
// need static storage, as the literals and the constexpr arrays below have.
struct Setting_Row {
    const char16_t* setting;
    const char* keyword;
    const char* text;
    const char* text_ja;  // the settings dialog's label
    Option_Group group;
    // Set on the rows that use off_on, whose keywords are "False" and "True"; a new boolean row
    // should use that list too.
    bool boolean;
    std::span<const Value_Choice> choices;
    Custom_Value custom;
};

// Shared lists of choices.
constexpr Value_Choice off_on[] = {
    {"False", "Off", "しない", "0"},
    {"True", "On", "する", "1"},
};
constexpr Value_Choice fill_modes[] = {
    {"AsDrawn", "Colours as drawn", "描画のまま", "0"},
    {"AllBlack", "All lines and fills in black", "すべて黒", "1"},
};
constexpr Value_Choice black_red[] = {
    {"Black", "Black", "黒", "0"},
    {"Red", "Red", "赤", "1"},
};
// The order matters as well as the values: the first entry is the fallback of option_of, so a
// stored value other than "0" or "1" gives Monochrome here, although its value is "1".
constexpr Value_Choice image_processing[] = {
    {"Monochrome", "Monochrome processing", "ﾓﾉｸﾛ処理", "1"},
    {"FullColor", "Full-colour processing", "ﾌﾙｶﾗｰ処理", "0"},
};
constexpr Value_Choice feed_directions[] = {
    {"Landscape", "Landscape first", "ﾖｺ優先", "1"},
    {"Portrait", "Portrait first", "ﾀﾃ優先", "0"},
};
// The values start at 1, so a stored "0" matches none of them and the default becomes Center.
constexpr Value_Choice plot_positions[] = {
    {"Center", "Centre", "中央", "1"},
    {"Right", "Right", "右寄せ", "2"},
    {"Left", "Left", "左寄せ", "3"},
};
// Any other whole millimetre from 0 to 200 is a custom value.
constexpr Value_Choice margins[] = {
    {"0", "0 mm", "", "0"},
    {"5", "5 mm", "", "5"},
    {"10", "10 mm", "", "10"},
    {"20", "20 mm", "", "20"},
    {"50", "50 mm", "", "50"},
};
// A code is a custom value.
constexpr Value_Choice user_codes[] = {
    {"None", "None", "なし", ""},
};

using enum Option_Group;
// The order of the rows is the order of the resulting options. A row's choices must not be empty,
// because option_of takes the first one as its fallback.
constexpr Setting_Row setting_rows[] = {
    {setting_key::Mirror, "MirrorPrint", "Mirror image", "ﾐﾗｰ", general, true, off_on, Custom_Value::none},
    {setting_key::Stamp, "Stamp", "Device stamp", "本体ｽﾀﾝﾌﾟ", finishing, true, off_on, Custom_Value::none},
    {setting_key::Fill_Mode, "FillMode", "Lines and fills", "線と塗り潰しの設定", colour, false, fill_modes,
     Custom_Value::none},
    {setting_key::GraySW, "ImageProcessing", "Image processing", "画像処理", colour, false, image_processing,
     Custom_Value::none},
    {setting_key::PenRed, "PenColor", "Red pens", "ﾍﾟﾝ色", colour, false, black_red, Custom_Value::none},
    {setting_key::ImageRed, "ImageColor", "Images", "ｲﾒｰｼﾞ", colour, false, black_red, Custom_Value::none},
    // Carried to the driver for the finisher; no command depends on them.
    {setting_key::Punch, "Punch", "Punch", "", finishing, true, off_on, Custom_Value::none},
    {setting_key::Edgefold, "EdgeFold", "Edge fold", "", finishing, true, off_on, Custom_Value::none},
    {setting_key::FolderStamp, "FolderStamp", "Folder stamp", "折り機ｽﾀﾝﾌﾟ", finishing, true, off_on,
     Custom_Value::none},
    {setting_key::DirectPriSW, "FeedDirection", "Preferred paper direction", "優先用紙方向", finishing, false,
     feed_directions, Custom_Value::none},
    {setting_key::PlotPos, "PlotPosition", "Position on the roll", "不定形印字設定", general, false,
     plot_positions, Custom_Value::none},
    {setting_key::YohakuTop, "TopMargin", "Top margin", "上端余白", general, false, margins,
     Custom_Value::millimetres},
    {setting_key::YohakuBottom, "BottomMargin", "Bottom margin", "下端余白", general, false, margins,
     Custom_Value::millimetres},
    {setting_key::YohakuLeft, "LeftMargin", "Left margin", "左端余白", general, false, margins,
     Custom_Value::millimetres},
    {setting_key::YohakuRight, "RightMargin", "Right margin", "右端余白", general, false, margins,
     Custom_Value::millimetres},
    {setting_key::UserCode, "UserCode", "User code", "ﾕｰｻﾞｰｺｰﾄﾞ", general, false, user_codes,
     Custom_Value::user_code},
};

// Copies the row's fields into an option, then adds the choices and settles the default in the
// same pass.
Print_Option option_of(const Setting_Row& row, const std::string& stored) {
    Print_Option option = make_option(row.keyword, row.text, row.text_ja, Option_Target::custom_setting, row.group);
    option.boolean = row.boolean;
    option.custom = row.custom;
    option.setting = row.setting;
    // Keeps the stored text itself, since the default can only name a listed choice: a stored
    // margin of "7" matches none of them, and the default becomes "0" while stored still says "7".
    option.stored = stored;
    for (const Value_Choice& c : row.choices) {
        option.choices.push_back(make_choice(c.keyword, c.text, c.text_ja, c.value));
        if (stored == c.value && option.default_choice.empty()) option.default_choice = c.keyword;
    }
    if (option.default_choice.empty()) option.default_choice = option.choices.front().keyword;
    return option;
}

}  // namespace

std::vector<Print_Option> setting_options(const HT_Std_Plotter_Definition& model) {
    std::vector<Print_Option> options;
    // The stored value is read only for settings the model offers; the others give no option at
    // all.
    for (const Setting_Row& row : setting_rows)
        if (offered(model, row.setting)) options.push_back(option_of(row, stored_value(model, row.setting)));
    return options;
}

}  // namespace trv8::printing

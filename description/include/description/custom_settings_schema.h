#pragma once
// The one list of custom settings: every key the driver, the job ticket, the dialogs and the
// configuration files name, with its kind, its value type and the value assumed when a model
// does not offer it. Keys match exactly (case-sensitive, whole text).

#include <span>
#include <string_view>

enum class Setting_Kind {
    capability_value,  // read from the custom capability itself, never stored in a configuration
    model_flag,        // supplied by the model's stored configuration; describes what it can do
    user_setting,      // changed by the user in the settings dialogs
    default_item,      // put into a fresh configuration by the plotter definition
    reserved,          // a key of the list that nothing reads or writes
};

enum class Setting_Type { none, long_value, string_value, boolean_value, double_value };

struct Custom_Setting {
    const char16_t* key;
    Setting_Kind kind;
    Setting_Type type;
    long default_value;  // assumed when the model lacks the capability of the key
};

// In the order of the program's key table.
std::span<const Custom_Setting> custom_settings();
// The setting of `key`, or null when the key is not in the list.
const Custom_Setting* find_custom_setting(std::u16string_view key);

namespace setting_key {
inline constexpr const char16_t* Optional_HPGL2_Cmds_Supported = u"Optional_HPGL2_Cmds_Supported";
inline constexpr const char16_t* Optional_RTL_Cmds_Supported = u"Optional_RTL_Cmds_Supported";
inline constexpr const char16_t* Old_HPGL2_Printer = u"Old_HPGL2_Printer";
inline constexpr const char16_t* Merge_Control = u"Merge_Control";
inline constexpr const char16_t* Print_Quality = u"Print_Quality";
inline constexpr const char16_t* Gamma_Correction = u"Gamma_Correction";
inline constexpr const char16_t* Override_Front_Panel = u"Override_Front_Panel";
inline constexpr const char16_t* Longplot_Warn_Disabled = u"Longplot_Warn_Disabled";
inline constexpr const char16_t* Fill_Mode = u"Fill_Mode";
inline constexpr const char16_t* Device_ID = u"Device_ID";
inline constexpr const char16_t* Line_Mode = u"Line_Mode";
inline constexpr const char16_t* CanDoOutTray = u"CanDoOutTray";
inline constexpr const char16_t* OutTrayMode = u"OutTrayMode";
inline constexpr const char16_t* CanDoEndEmu = u"CanDoEndEmu";
inline constexpr const char16_t* EndEmuMode = u"EndEmuMode";
inline constexpr const char16_t* CanDoRollCut = u"CanDoRollCut";
inline constexpr const char16_t* YohakuBottom = u"YohakuBottom";
inline constexpr const char16_t* YohakuTop = u"YohakuTop";
inline constexpr const char16_t* Mirror = u"Mirror";
inline constexpr const char16_t* Stamp = u"Stamp";
inline constexpr const char16_t* Emulation = u"Emulation";
inline constexpr const char16_t* Image_Dither = u"Image_Dither";
inline constexpr const char16_t* CanDoYohaku = u"CanDoYohaku";
inline constexpr const char16_t* CanDoOrb = u"CanDoOrb";
inline constexpr const char16_t* CanDoRed = u"CanDoRed";
inline constexpr const char16_t* PenRed = u"PenRed";
inline constexpr const char16_t* ImageRed = u"ImageRed";
inline constexpr const char16_t* CanDoPenRed = u"CanDoPenRed";
inline constexpr const char16_t* CanDoYohaku2 = u"CanDoYohaku2";
inline constexpr const char16_t* YohakuLeft = u"YohakuLeft";
inline constexpr const char16_t* YohakuRight = u"YohakuRight";
inline constexpr const char16_t* CanDoPlotPos = u"CanDoPlotPos";
inline constexpr const char16_t* PlotPos = u"PlotPos";
inline constexpr const char16_t* CanDoPunch = u"CanDoPunch";
inline constexpr const char16_t* Punch = u"Punch";
inline constexpr const char16_t* CanDoEdgefold = u"CanDoEdgefold";
inline constexpr const char16_t* Edgefold = u"Edgefold";
inline constexpr const char16_t* CanDoGraySW = u"CanDoGraySW";
inline constexpr const char16_t* GraySW = u"GraySW";
inline constexpr const char16_t* CanDoUserCode = u"CanDoUserCode";
inline constexpr const char16_t* UserCode = u"UserCode";
inline constexpr const char16_t* CanDoFolderStamp = u"CanDoFolderStamp";
inline constexpr const char16_t* FolderStamp = u"FolderStamp";
inline constexpr const char16_t* CanDoDirectPriSW = u"CanDoDirectPriSW";
inline constexpr const char16_t* DirectPriSW = u"DirectPriSW";
}  // namespace setting_key

// What a user may give the user settings, held to alike by the dialogs and by configuration
// files: the driver writes them into the job as they are (only a user code that is not digits
// only it leaves out, whatever its source).
namespace setting_bounds {
inline constexpr long margin_lowest = 0, margin_highest = 200;  // the four Yohaku margins, in mm
inline constexpr int user_code_digits = 8;                       // at most; empty is no user code
// Digits 0 to 9 only (empty too): a user code goes between the quotes of a PJL line. Its length
// is held to apart, by the dialog's edit limit or the file's check.
bool user_code_digits_only(std::u16string_view code);
}  // namespace setting_bounds

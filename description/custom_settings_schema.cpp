/*
 * Holds the fixed table of custom settings, giving each key its kind, value type and default, with
 * access to the whole table or to one entry by key. Reserved rows carry the type none and no
 * usable value. PlotPos is the one setting whose default is 1; the other rows hold 0. A separate
 * check limits user codes to digits.
 */
#include "description/custom_settings_schema.h"

#include <iterator>

namespace {

using K = Setting_Kind;
using T = Setting_Type;
namespace k = setting_key;

// GraySW is assumed 1 by the finishing and colour dialogs and DirectPriSW 1 by the finishing
// dialog; those dialogs carry their own defaults. The values here are everyone else's.
constexpr Custom_Setting settings[] = {
    {k::Optional_HPGL2_Cmds_Supported, K::capability_value, T::long_value, 0},
    {k::Optional_RTL_Cmds_Supported, K::capability_value, T::long_value, 0},
    {k::Old_HPGL2_Printer, K::reserved, T::none, 0},
    {k::Merge_Control, K::default_item, T::boolean_value, 0},
    {k::Print_Quality, K::default_item, T::long_value, 0},
    {k::Gamma_Correction, K::default_item, T::double_value, 0},
    {k::Override_Front_Panel, K::reserved, T::none, 0},
    {k::Longplot_Warn_Disabled, K::reserved, T::none, 0},
    {k::Fill_Mode, K::user_setting, T::long_value, 0},
    {k::Device_ID, K::model_flag, T::long_value, 0},
    {k::Line_Mode, K::user_setting, T::long_value, 0},
    {k::CanDoOutTray, K::model_flag, T::long_value, 0},
    {k::OutTrayMode, K::user_setting, T::long_value, 0},
    {k::CanDoEndEmu, K::model_flag, T::long_value, 0},
    {k::EndEmuMode, K::user_setting, T::long_value, 0},
    {k::CanDoRollCut, K::reserved, T::none, 0},
    {k::YohakuBottom, K::user_setting, T::long_value, 0},
    {k::YohakuTop, K::user_setting, T::long_value, 0},
    {k::Mirror, K::user_setting, T::long_value, 0},
    {k::Stamp, K::user_setting, T::long_value, 0},
    {k::Emulation, K::model_flag, T::long_value, 0},
    {k::Image_Dither, K::reserved, T::none, 0},
    {k::CanDoYohaku, K::model_flag, T::long_value, 0},
    {k::CanDoOrb, K::model_flag, T::long_value, 0},
    {k::CanDoRed, K::model_flag, T::long_value, 0},
    {k::PenRed, K::user_setting, T::long_value, 0},
    {k::ImageRed, K::user_setting, T::long_value, 0},
    {k::CanDoPenRed, K::model_flag, T::long_value, 0},
    {k::CanDoYohaku2, K::model_flag, T::long_value, 0},
    {k::YohakuLeft, K::user_setting, T::long_value, 0},
    {k::YohakuRight, K::user_setting, T::long_value, 0},
    {k::CanDoPlotPos, K::model_flag, T::long_value, 0},
    {k::PlotPos, K::user_setting, T::long_value, 1},
    {k::CanDoPunch, K::model_flag, T::long_value, 0},
    {k::Punch, K::user_setting, T::long_value, 0},
    {k::CanDoEdgefold, K::model_flag, T::long_value, 0},
    {k::Edgefold, K::user_setting, T::long_value, 0},
    {k::CanDoGraySW, K::model_flag, T::long_value, 0},
    {k::GraySW, K::user_setting, T::long_value, 0},
    {k::CanDoUserCode, K::model_flag, T::long_value, 0},
    {k::UserCode, K::user_setting, T::string_value, 0},
    {k::CanDoFolderStamp, K::model_flag, T::long_value, 0},
    {k::FolderStamp, K::user_setting, T::long_value, 0},
    {k::CanDoDirectPriSW, K::model_flag, T::long_value, 0},
    {k::DirectPriSW, K::user_setting, T::long_value, 0},
};

}  // namespace

// The span views a constant array with static storage, so callers may keep it for the life of the
// program, and its order is that of the table.
std::span<const Custom_Setting> custom_settings() { return settings; }

// Returns a pointer into the table itself, which the caller must not free, or null for an unknown
// key, which callers have to test for.
const Custom_Setting* find_custom_setting(std::u16string_view key) {
    // A linear scan that compares whole strings, case included: "mirror" would not find an entry
    // spelled "Mirror". If a key were entered twice, the first row would win and the second would
    // never be found here.
    for (const Custom_Setting& s : settings)
        if (key == s.key) return &s;
    return nullptr;
}

// Accepts only the characters 0 to 9, so "0042" passes, while "12a", "-5" and "1 2" fail. An empty
// code passes because the loop finds nothing to reject, and length is not checked, so a caller
// that needs a limit must apply it separately.
bool setting_bounds::user_code_digits_only(std::u16string_view code) {
    for (char16_t ch : code)
        if (ch < u'0' || ch > u'9') return false;
    return true;
}

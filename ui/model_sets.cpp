/*
 * Answers questions about models and media from fixed lists of device numbers and names.
 */
#include "model_sets.h"

#include <algorithm>
#include <initializer_list>

namespace ui {

namespace {
bool one_of(std::int32_t device_id, std::initializer_list<std::int32_t> models) {
    return std::find(models.begin(), models.end(), device_id) != models.end();
}
}  // namespace

bool four_roll_model(std::int32_t device_id) { return one_of(device_id, {4, 6, 7, 8, 9, 11, 12, 13, 14}); }

// Each of these models is also in the four-roll set; 4 and 6 have four rolls but only two
// positions.
bool three_position_model(std::int32_t device_id) { return one_of(device_id, {7, 8, 9, 11, 12, 13, 14}); }

bool roll_source(std::int32_t device_id, std::u16string_view source_name) {
    for (std::u16string_view roll : {u"P0", u"P1", u"P2"})
        if (source_name == roll) return true;
    // "P3" is therefore a roll for model 4 but not for model 5.
    return four_roll_model(device_id) && source_name == u"P3";
}

bool non_standard_size(std::u16string_view size_name, bool user_dash_counts) {
    // "UserDefined" does not begin with "User-", so it needs its own entry below.
    if (user_dash_counts && size_name.starts_with(u"User-")) return true;
    for (std::u16string_view prefix : {u"UserDefined", u"A1_x_2", u"A0_x_2", u"A1x2", u"A0x2"})
        if (size_name.starts_with(prefix)) return true;
    return false;
}

}  // namespace ui

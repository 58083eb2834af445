/*
 * Checks the choice of a settings dialog in its two steps: reading the model number out of a
 * definition, and mapping that number to a dialog. The first test covers the mapping alone, the
 * second runs both steps on definitions built by the fixtures.
 */
#include <gtest/gtest.h>

#include "definition_fixtures.h"
#include "description/custom_dialog_choice.h"

namespace trv8::test {
namespace {

TEST(CustomDialogChoice, ByModelNumber) {
    using D = Custom_Dialog;
    // Covers 0 to 14 without a gap, plus one number beyond each end and 110; these three must fall
    // back to the general dialog.
    const std::pair<long, Custom_Dialog> cases[] = {
        {-1, D::general},   {0, D::general},          {1, D::general},    {2, D::red_black},  {3, D::red_black},
        {4, D::general},    {5, D::general},          {6, D::general},    {7, D::general},    {8, D::finishing},
        {9, D::finishing},  {10, D::color_user_code}, {11, D::finishing}, {12, D::finishing}, {13, D::finishing},
        {14, D::finishing}, {15, D::general},         {110, D::general},
    };
    for (auto [model, dialog] : cases) EXPECT_EQ(dialog, custom_dialog_for(model)) << model;
}

// The model number counts only when the capabilities declare Device_ID.
TEST(CustomDialogChoice, ModelNumberOfTheDefinition) {
    struct Case {
        std::optional<long> capability, item;
        long model;
        Custom_Dialog dialog;
    };
    // Whenever one side is missing the number is 0, which maps to the general dialog. An item of
    // 10 without its capability therefore does not open the user code dialog.
    const Case cases[] = {
        {10, 10, 10, Custom_Dialog::color_user_code},
        {0, 10, 10, Custom_Dialog::color_user_code},  // the item's value, not the capability's
        {std::nullopt, 10, 0, Custom_Dialog::general},
        {15, 15, 15, Custom_Dialog::general},
        {10, std::nullopt, 0, Custom_Dialog::general},
        {std::nullopt, std::nullopt, 0, Custom_Dialog::general},
        {3, 3, 3, Custom_Dialog::red_black},
    };
    for (const Case& c : cases) {
        // A new definition for each row, since set_device_id adds to what is already there and a
        // capability from an earlier row would count in the next.
        auto definition = host_definition();
        set_device_id(*definition, c.capability, c.item);
        long model = configured_model_number(*definition);
        EXPECT_EQ(c.model, model);
        EXPECT_EQ(c.dialog, custom_dialog_for(model));
    }
    EXPECT_EQ(0, configured_model_number(HT_Std_Plotter_Definition(nullptr)));  // no capabilities at all
}

}  // namespace
}  // namespace trv8::test

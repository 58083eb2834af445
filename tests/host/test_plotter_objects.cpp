/*
 * Checks that plotter configurations and capabilities can be cloned without sharing parts, and
 * that their named items are looked up exactly. Objects come from the class factory, get their
 * parts attached one by one, and are then copied and altered to see whether the original moves.
 * Cloning is all or nothing: when an allocation fails the result is empty.
 */
#include <gtest/gtest.h>

#include "host/class_factory.h"

namespace {

// Attaches media and custom parts but no input/output part, so clone tests cover both copied and
// absent parts. The two custom items have different value types, a long and a string.
HT_Smart_Pointer<HT_Std_Plotter_Configuration> sample_configuration() {
    HT_Std_Plotter_Class_Factory factory;
    auto config = factory.HD_Create_Plotter_Configuration(u"", u"", u"");
    config->set_media_configuration(factory.HD_Create_Media_Configuration());
    config->set_custom_configuration(factory.HD_Create_Custom_Configurations());
    config->get_media_configuration()->size_name = u"A1_縦";
    config->get_custom_configuration()->set(u"Device_ID", HT_Make<HT_Std_Long_Custom_Data>(3));
    config->get_custom_configuration()->set(u"UserCode", HT_Make<HT_Std_String_Custom_Data>(u"1234"));
    return config;
}

TEST(PlotterConfiguration, CloneIsDeep) {
    auto original = sample_configuration();
    auto copy = original->clone();
    ASSERT_TRUE(copy);
    copy->get_media_configuration()->size_name = u"A0_横";
    // The change is made deep inside the copy, in the value of a custom item; a clone that copied
    // only the outer containers would change the original's 3 to 9. The static cast relies on the
    // sample storing a long under this name.
    static_cast<HT_Std_Long_Custom_Data*>(copy->get_custom_configuration()->find(u"Device_ID")->get_data())->set_long(9);
    EXPECT_EQ(u"A1_縦", original->get_media_configuration()->size_name);
    EXPECT_EQ(3, HT_Custom_Long(original->get_custom_configuration()->find(u"Device_ID")->get_data()));
    EXPECT_EQ(nullptr, copy->get_io_configuration());  // absent parts stay absent
}

TEST(PlotterConfiguration, CloneFailsWholeWhenTheHostRunsOutOfMemory) {
    auto original = sample_configuration();
    // Moves the failing allocation from the first to the sixth, so the clone breaks off at
    // different depths. None of these may return a half-filled copy.
    for (int allowed = 0; allowed < 6; ++allowed) {
        HT_Allocation_Faults::fail_after(allowed);
        auto copy = original->clone();
        HT_Allocation_Faults::clear();
        EXPECT_FALSE(copy) << "allowed " << allowed;
    }
}

TEST(CustomConfigurations, LookUpIsExactAndSetReplacesOrAdds) {
    auto config = sample_configuration();
    HT_Std_Custom_Configurations& items = *config->get_custom_configuration();
    // Names differ by case, so this must miss.
    EXPECT_EQ(nullptr, items.find(u"device_id"));
    EXPECT_TRUE(items.set(u"Device_ID", HT_Make<HT_Std_Long_Custom_Data>(10)));
    // Still two items: the existing value was replaced, not joined by a second one of the same
    // name.
    EXPECT_EQ(2u, items.items().size());
    EXPECT_EQ(10, HT_Custom_Long(items.find(u"Device_ID")->get_data()));
    // The second argument is the value to return when the item holds another type, here a string.
    EXPECT_EQ(-1, HT_Custom_Long(items.find(u"UserCode")->get_data(), -1));  // not a long
}

TEST(PlotterCapabilities, PartsAndLookUps) {
    HT_Std_Plotter_Class_Factory factory;
    auto caps = factory.HD_Create_Plotter_Capabilities(u"", u"", u"");
    caps->set_media_capabilities(factory.HD_Create_Media_Capabilities());
    caps->set_custom_capabilities(factory.HD_Create_Custom_Capabilities());
    caps->set_phys_pen_capabilities(factory.HD_Create_Pen_Capabilities());
    caps->get_media_capabilities()->add_size({u"A3_縦", 297, 420});
    caps->get_custom_capabilities()->add(
        HT_Make<HT_Std_Custom_Capability>(u"Optional_HPGL2_Cmds_Supported", HT_Make<HT_Std_Long_Custom_Data>(129)));
    caps->get_phys_pen_capabilities()->set_pen_count(32);

    auto copy = caps->clone();
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(420, copy->get_media_capabilities()->find_size(u"A3_縦")->y);
    EXPECT_EQ(nullptr, copy->get_media_capabilities()->find_size(u"A3"));
    EXPECT_EQ(129, copy->get_custom_capabilities()->find(u"Optional_HPGL2_Cmds_Supported")->get_long());
    // The argument caps the answer: the capabilities hold 32 pens, and a caller that can use 16
    // gets 16.
    EXPECT_EQ(16, copy->get_phys_pen_capabilities()->pen_count(16));
    EXPECT_NE(caps->get_custom_capabilities(), copy->get_custom_capabilities());
}

}  // namespace

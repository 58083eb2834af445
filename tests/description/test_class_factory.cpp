/*
 * Checks which class each factory method answers and what happens when the host has no memory. The
 * driver's factory must give its own classes for four creations and behave like the standard host
 * factory for the others tried here. The last two tests compare live blocks before and after, so
 * whatever should outlive the comparison has to be made before the first count.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "description/hpgl2_class_factory.h"
#include "description/hpgl2_plotter_capabilities.h"
#include "description/hpgl2_plotter_configuration.h"
#include "description/hpgl2_plotter_definition.h"
#include "host/pm_caps_loader.h"

namespace {

TEST(ClassFactory, OwnCreationsAreTheDriversClasses) {
    HT_HPGL2_Plotter_Class_Factory f;
    auto handler = HT_Make<HT_Error_Handler>();
    // The temporary smart pointer lives until the end of the whole statement, so the raw pointer
    // stays valid during the cast.
    EXPECT_NE(nullptr, dynamic_cast<PM_DRC_Caps_Loader*>(f.HD_Create_Caps_Loader(handler).get()));
    EXPECT_NE(nullptr,
              dynamic_cast<HT_HPGL2_Plotter_Capabilities*>(f.HD_Create_Plotter_Capabilities(u"", u"", u"").get()));
    EXPECT_NE(nullptr,
              dynamic_cast<HT_HPGL2_Plotter_Configuration*>(f.HD_Create_Plotter_Configuration(u"", u"", u"").get()));
    auto definition = f.HD_Create_Plotter_Definition(handler);
    EXPECT_NE(nullptr, dynamic_cast<HT_HPGL2_Plotter_Definition*>(definition.get()));
    EXPECT_EQ(handler.get(), definition->get_error_handler());
}

TEST(ClassFactory, OtherCreationsAreTheHosts) {
    HT_HPGL2_Plotter_Class_Factory f;
    HT_Std_Plotter_Class_Factory host;
    // Comparing type identities is stricter than a cast: a class derived from the host's would
    // pass a dynamic_cast but fails here.
    EXPECT_EQ(typeid(*host.HD_Create_Media_Capabilities()), typeid(*f.HD_Create_Media_Capabilities()));
    EXPECT_EQ(typeid(*host.HD_Create_Meta_Capabilities()), typeid(*f.HD_Create_Meta_Capabilities()));
    EXPECT_EQ(typeid(*host.HD_Create_Custom_Config_Item()), typeid(*f.HD_Create_Custom_Config_Item()));
    EXPECT_EQ(typeid(*host.HD_Create_Plotter_IO(nullptr)), typeid(*f.HD_Create_Plotter_IO(nullptr)));
    auto capability = f.HD_Create_Custom_Capability(u"Device_ID", HT_Make<HT_Std_Long_Custom_Data>(7));
    EXPECT_EQ(u"Device_ID", capability->key());
    EXPECT_EQ(7, capability->get_long());
}

TEST(ClassFactory, OwnCreationsAnswerNullOnAnExhaustedHost) {
    HT_HPGL2_Plotter_Class_Factory f;
    auto handler = HT_Make<HT_Error_Handler>();
    std::int64_t before = HT_Allocation_Faults::live_blocks();
    // With 0 the very next allocation fails. It is armed once for the four creations below, so the
    // fault has to last until it is cleared; the handler is made earlier because it needs memory
    // too.
    HT_Allocation_Faults::fail_after(0);
    EXPECT_FALSE(f.HD_Create_Caps_Loader(handler));
    EXPECT_FALSE(f.HD_Create_Plotter_Capabilities(u"", u"", u""));
    EXPECT_FALSE(f.HD_Create_Plotter_Configuration(u"", u"", u""));
    EXPECT_FALSE(f.HD_Create_Plotter_Definition(handler));
    HT_Allocation_Faults::clear();
    EXPECT_EQ(before, HT_Allocation_Faults::live_blocks());
}

TEST(ClassFactory, AnUnusedFactoryLeavesNothingBehind) {
    std::int64_t before = HT_Allocation_Faults::live_blocks();
    delete new HT_HPGL2_Plotter_Class_Factory;
    EXPECT_EQ(before, HT_Allocation_Faults::live_blocks());
}

}  // namespace

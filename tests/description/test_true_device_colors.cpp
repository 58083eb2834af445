/*
 * Checks which colours a plotter definition reports for its device, driven by the kind and count
 * of its resolution entries. Each case builds a fresh definition through the factory, adds its
 * entries and lets get_true_device_colors fill an empty palette. One entry with a kind other than
 * 3 and a count above zero is enough for the four-colour palette; without one the result is a
 * single black entry. The last test takes the inputs away one at a time and expects false.
 */
#include <gtest/gtest.h>

#include <vector>

#include "description/hpgl2_class_factory.h"
#include "description/hpgl2_plotter_definition.h"

namespace {

using Entries = std::vector<std::pair<int, int>>;  // kind code, count

// The driver's definition with these resolution/colour/memory entries.
HT_Smart_Pointer<HT_HPGL2_Plotter_Definition> definition_with(const Entries& entries) {
    auto made = HT_HPGL2_Plotter_Class_Factory().HD_Create_Plotter_Definition(nullptr);
    // The cast is unchecked, so it relies on the factory's product being an
    // HT_HPGL2_Plotter_Definition.
    HT_Smart_Pointer<HT_HPGL2_Plotter_Definition> definition(static_cast<HT_HPGL2_Plotter_Definition*>(made.get()));
    HT_ResColorMem_Capabilities& rcm = *definition->get_plotter_capabilities()->get_res_color_mem_capabilities();
    int n = 0;
    for (auto [kind, count] : entries) rcm.add({u"entry" + HT_Utf16(std::to_string(n++)), kind, count, {}});
    return definition;
}

TEST(TrueDeviceColors, ColourDevicesGetCyanMagentaYellowAndBlack) {
    // In the third device, kind 4 has count 0 and adds nothing; kind 1 with count 1 makes it a
    // colour device.
    const Entries colour[] = {{{0, 1}}, {{3, 1}, {0, 2}}, {{3, 5}, {4, 0}, {1, 1}}, {{-1, 1}}};
    for (const Entries& entries : colour) {
        auto palette = HT_Make<HT_Palette>();
        ASSERT_TRUE(definition_with(entries)->get_true_device_colors(palette));
        EXPECT_EQ(HT_RGB32::rgb(0, 255, 255), palette->entry(0).color);
        EXPECT_EQ(HT_RGB32::rgb(255, 0, 255), palette->entry(1).color);
        EXPECT_EQ(HT_RGB32::rgb(255, 255, 0), palette->entry(2).color);
        EXPECT_EQ(HT_RGB32::rgb(0, 0, 0), palette->entry(3).color);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(1, palette->entry(i).use_count);
        EXPECT_EQ(0, palette->entry(4).use_count);
    }
}

TEST(TrueDeviceColors, OtherDevicesGetOneBlackEntry) {
    const Entries monochrome[] = {{}, {{3, 1}}, {{3, 1}, {3, 2}}, {{0, 0}, {3, 4}}};
    for (const Entries& entries : monochrome) {
        auto palette = HT_Make<HT_Palette>();
        ASSERT_TRUE(definition_with(entries)->get_true_device_colors(palette));
        EXPECT_EQ(HT_RGB32::rgb(0, 0, 0), palette->entry(0).color);
        EXPECT_EQ(1, palette->entry(0).use_count);
        EXPECT_EQ(0, palette->entry(1).use_count);
    }
}

TEST(TrueDeviceColors, NeedsAPaletteAndResolutionCapabilities) {
    auto definition = definition_with({{0, 1}});
    EXPECT_FALSE(definition->get_true_device_colors(nullptr));
    // The inner capabilities go first: once the plotter capabilities are null, this call chain
    // would dereference null.
    definition->get_plotter_capabilities()->set_res_color_mem_capabilities(nullptr);
    EXPECT_FALSE(definition->get_true_device_colors(HT_Make<HT_Palette>()));
    definition->set_plotter_capabilities(nullptr);
    EXPECT_FALSE(definition->get_true_device_colors(HT_Make<HT_Palette>()));
}

}  // namespace

// The colour mode fixed by set_plotter_definition: colour system, the driver's palette and pen
// order, the requested options' palette, and which image actions are installed.
#include <optional>

#include "configured_driver.h"
#include "description/custom_settings_schema.h"

namespace trv8::test {
namespace {

namespace k = setting_key;

// Takes ints so that loop variables can be passed without casts at each call; values must be 0 to
// 255, as the narrowing would wrap larger ones.
HT_RGB32 rgb(int r, int g, int b) {
    return HT_RGB32::rgb(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
}

// The index works as three bits, red 1, green 2 and blue 4: index 3 is red plus green, yellow. The
// palette entry is the index plus one.
const HT_RGB32 basic_colors[] = {rgb(0, 0, 0),     rgb(255, 0, 0),   rgb(0, 255, 0),  rgb(255, 255, 0),
                                 rgb(0, 0, 255),   rgb(255, 0, 255), rgb(0, 255, 255)};

// Tests edit the host definition first and then hand it to the driver, because the driver's colour
// mode is settled in that call.
class Color_Mode : public Configured_Driver_Test {
protected:
    void set_mode(int mode) { config().get_res_color_mem_configuration()->current.color_mode = mode; }
    // Sets the count among the capabilities; the pens' names and colours are a separate list in
    // the configuration.
    void set_physical_pens(int count) {
        host->get_plotter_capabilities()->get_phys_pen_capabilities()->set_pen_count(count);
    }
};

// Entries 1 to 7 basic colours, 8 to 223 the 6-level cube.
void expect_pen_layout(const HT_Palette& p) {
    // Entry 0 belongs to no pen and must stay unused.
    EXPECT_EQ(0, p.entry(0).use_count);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(basic_colors[i], p.entry(i + 1).color) << i + 1;
    EXPECT_EQ(rgb(0, 0, 0), p.entry(8).color);
    EXPECT_EQ(rgb(0, 0, 51), p.entry(9).color);
    // Cube entries are 8 + 36 * red + 6 * green + blue with levels 0 to 5 in steps of 51. Levels
    // 1, 2 and 3 give entry 59 and the colour (51, 102, 153).
    EXPECT_EQ(rgb(51, 102, 153), p.entry(8 + 36 + 12 + 3).color);
    EXPECT_EQ(rgb(255, 255, 255), p.entry(223).color);
    // Covers entries 224 and up too, so they must be in use whether they hold the gray ramp or
    // plain black.
    for (int i = 1; i < HT_Palette::size; ++i) ASSERT_EQ(1, p.entry(i).use_count) << i;
}

void expect_gray_ramp_from_224(const HT_Palette& p) {
    // 32 entries span 0 to 255, a step of 255 / 31 ≈ 8.2, so the second gray is 8.
    EXPECT_EQ(rgb(0, 0, 0), p.entry(224).color);
    EXPECT_EQ(rgb(8, 8, 8), p.entry(225).color);
    EXPECT_EQ(rgb(255, 255, 255), p.entry(255).color);
}

TEST_F(Color_Mode, ModeOneGivesGrayOrDynamicPensByTheGraySwitch) {
    // A missing switch acts like 1 and gives the gray palette; only 0 gives dynamic pens.
    const std::pair<std::optional<long>, bool> cases[] = {{std::nullopt, false}, {1, false}, {0, true}};
    for (auto [gray_sw, dynamic] : cases) {
        // A new host drops the previous case's switch, but the driver stays the same, so the last
        // case also shows a gray palette being replaced by the pen layout.
        forget_host();
        set_mode(1);
        if (gray_sw) set_item(*host, k::GraySW, *gray_sw);
        redefine();
        ASSERT_NE(nullptr, driver->m_palette);
        // Taken after redefine, since a new definition can replace the palette object.
        const HT_Palette& p = *driver->m_palette;
        EXPECT_EQ(1, driver->current_renderer_options().color_system());
        EXPECT_EQ(dynamic, driver->m_dynamic_pens);
        if (dynamic) {
            expect_pen_layout(p);
            expect_gray_ramp_from_224(p);
            // The order holds just the seven basic-colour pens, highest first; cube and gray
            // entries are not in it.
            EXPECT_EQ((std::vector<std::uint16_t>{7, 6, 5, 4, 3, 2, 1}), driver->m_pen_order.values());
        } else {
            for (int i = 0; i < HT_Palette::size; ++i) {
                // Each index is its own gray level, so an 8-bit gray value can serve directly as
                // the palette index.
                ASSERT_EQ(rgb(i, i, i), p.entry(i).color) << i;
                ASSERT_EQ(1, p.entry(i).use_count) << i;
            }
            EXPECT_TRUE(driver->m_pen_order.empty());
        }
        for (int action : {HT_ACTION_DC_INDEXED_IMAGE, HT_ACTION_DCI_INDEXED_IMAGE})
            EXPECT_TRUE(driver->action(action).valid) << action;
    }
}

TEST_F(Color_Mode, ASecondDefinitionLeavesExactlyOnePalette) {
    set_mode(1);
    set_item(*host, k::GraySW, 0);
    define();
    driver->set_plotter_definition(host);
    // The baseline is taken after the second definition, so the third repeats a replacement
    // already made once and any growth would be a block left behind.
    std::int64_t blocks = HT_Allocation_Faults::live_blocks();
    driver->set_plotter_definition(host);
    EXPECT_EQ(blocks, HT_Allocation_Faults::live_blocks());  // the old palette went with its pen order
    ASSERT_NE(nullptr, driver->m_palette);
    // One reference means that the driver alone holds the palette.
    EXPECT_EQ(1, driver->m_palette->reference_count());
    EXPECT_EQ(7, driver->m_pen_order.count());
}

TEST_F(Color_Mode, ModeTwoUsesOnePenAndKeepsThePalette) {
    set_mode(1);
    define();
    HT_Palette* palette = driver->m_palette;
    set_mode(2);
    driver->set_plotter_definition(host);
    EXPECT_EQ(2, driver->current_renderer_options().color_system());
    // Mode 2 makes no palette of its own: the pointer is still the one that mode 1 created.
    EXPECT_EQ(palette, driver->m_palette);
    EXPECT_FALSE(driver->m_dynamic_pens);
    // RGB image actions must be valid here as well as the indexed ones.
    for (int action : {HT_ACTION_DC_INDEXED_IMAGE, HT_ACTION_DCI_INDEXED_IMAGE, HT_ACTION_DC_RGB_IMAGE,
                       HT_ACTION_DCI_RGB_IMAGE})
        EXPECT_TRUE(driver->action(action).valid) << action;
}

TEST_F(Color_Mode, OtherModesColourTheRequestedPaletteFromThePhysicalPens) {
    set_mode(0);
    set_physical_pens(8);
    auto& pens = config().get_phys_pen_configuration()->pens;
    // The pen's name is its number as text and selects the entry; a single character is enough up
    // to 9. The colours differ per pen and per component, pen 8 being (8, 16, 24), so a swapped
    // pen or component would show.
    for (int n = 1; n <= 8; ++n) pens.push_back({std::u16string(1, static_cast<char16_t>(u'0' + n)), rgb(n, 2 * n, 3 * n)});
    // No entry for these: numbered 0, beyond the palette, or not numbered at all.
    pens.push_back({u"0", rgb(9, 9, 9)});
    pens.push_back({u"256", rgb(9, 9, 9)});
    pens.push_back({u"-3", rgb(9, 9, 9)});
    pens.push_back({u"Pen", rgb(9, 9, 9)});
    // Above the physical count of 8 and still given its entry, so the count does not limit the
    // numbers accepted.
    pens.push_back({u"12", rgb(40, 50, 60)});
    define();

    EXPECT_EQ(0, driver->current_renderer_options().color_system());
    // In this mode the colours go to the requested options' palette and the driver keeps none
    // itself.
    EXPECT_EQ(nullptr, driver->m_palette);
    const HT_Palette* p = driver->requested_renderer_options().palette();
    ASSERT_NE(nullptr, p);
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(rgb(n, 2 * n, 3 * n), p->entry(n).color) << n;
    EXPECT_EQ(rgb(40, 50, 60), p->entry(12).color);
    // Entry 0 would be taken if "256" wrapped to a byte or "Pen" were read as zero; the others are
    // numbers that no pen has.
    for (int n : {0, 9, 10, 11, 13, 255}) EXPECT_EQ(0, p->entry(n).use_count) << n;
    for (int action : {HT_ACTION_DC_RGB_IMAGE, HT_ACTION_DCI_RGB_IMAGE}) EXPECT_TRUE(driver->action(action).valid);
}

TEST_F(Color_Mode, OtherModesWithoutPhysicalPensUseThePenLayout) {
    const std::pair<std::optional<long>, bool> cases[] = {{0, true}, {1, false}, {std::nullopt, false}};
    for (auto [gray_sw, ramp] : cases) {
        forget_host();
        set_mode(5);
        if (gray_sw) set_item(*host, k::GraySW, *gray_sw);
        redefine();
        // Holds because no case sets a physical pen count on the new host; with pens present, the
        // palette would come from their configuration instead.
        ASSERT_TRUE(driver->m_no_physical_pens);
        const HT_Palette* p = driver->requested_renderer_options().palette();
        ASSERT_NE(nullptr, p);
        expect_pen_layout(*p);
        if (ramp) {
            expect_gray_ramp_from_224(*p);
        } else {
            // Without the ramp these entries are black yet still in use, as expect_pen_layout has
            // already checked.
            for (int i = 224; i < HT_Palette::size; ++i) ASSERT_EQ(rgb(0, 0, 0), p->entry(i).color) << i;
        }
        // The switch at 0 adds the ramp here but does not turn on dynamic pens, as it does in mode
        // 1.
        EXPECT_FALSE(driver->m_dynamic_pens);
    }
}

}  // namespace
}  // namespace trv8::test

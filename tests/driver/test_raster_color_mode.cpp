// The raster mode flags read at every picture, from the colour code of the configured entry and
// the depth code its capabilities report, and the raster colour table.
#include "raster_fixture.h"

namespace trv8::test {
namespace {

// Tests here set a raster mode through the configured entry, start a picture and check the flags
// the driver derived, or open a raster and decode what was written. A mode is a colour code, an
// optional depth code and a colour system.
class Raster_Color_Mode : public Raster_Test {};

// In these cases colour follows from code 4 alone and contone from depth 3 alone, so 1/3 is
// contone without colour. Depths 0, 1, 5 and -1 give two-level; 2, 8 and a missing depth give
// neither contone nor two-level.
TEST_F(Raster_Color_Mode, FlagsByColourCodeAndDepthCode) {
    const struct {
        int color_code;
        std::optional<int> depth;
        bool color, contone, two_level;
    } cases[] = {
        {4, 3, true, true, false},
        {1, 3, false, true, false},
        {4, 2, true, false, false},
        {4, 8, true, false, false},
        {0, 8, false, false, false},
        {4, std::nullopt, true, false, false},
        {0, std::nullopt, false, false, false},
        {4, 5, true, false, true},
        {0, 1, false, false, true},
        {4, 0, true, false, true},
        {3, -1, false, false, true},
    };
    for (const auto& c : cases) {
        configure({c.color_code, c.depth, 1});
        start();
        const std::string name = std::to_string(c.color_code) + "/" + (c.depth ? std::to_string(*c.depth) : "none");
        EXPECT_EQ(c.color, driver->m_color_raster) << name;
        EXPECT_EQ(c.contone, driver->m_raster.contone) << name;
        EXPECT_EQ(c.two_level, driver->m_two_level_raster) << name;
        driver->end_picture_all();
    }
}

TEST_F(Raster_Color_Mode, AnEntryOtherThanTheConfiguredOneOrNoneLeavesTheRasterDithered) {
    configure(contone_color);
    // The configured entry keeps its colour code, but its name no longer matches the one the
    // capabilities know, so depth 3 is not found: colour stays on and contone goes off.
    config().get_res_color_mem_configuration()->current.name = u"Other";
    start();
    EXPECT_TRUE(driver->m_color_raster);
    EXPECT_FALSE(driver->m_raster.contone);
    EXPECT_FALSE(driver->m_two_level_raster);
    driver->end_picture_all();
    // Without capabilities for the raster, only the colour code counts.
    host->get_plotter_capabilities()->set_res_color_mem_capabilities(nullptr);
    // The name matches again, which leaves the missing capabilities as the only reason for contone
    // being off.
    config().get_res_color_mem_configuration()->current.name = u"Test";
    redefine();
    driver->begin_picture_all({u"doc"});
    EXPECT_TRUE(driver->m_color_raster);
    EXPECT_FALSE(driver->m_raster.contone);
}

TEST_F(Raster_Color_Mode, EachPictureReadsTheFlagsAfresh) {
    // Depth 5 sets two-level first; contone_mono must then clear it and colour and set contone, so
    // nothing carries over between pictures.
    configure({4, 5, 1});
    start();
    EXPECT_TRUE(driver->m_two_level_raster);
    driver->end_picture_all();
    configure(contone_mono);
    start();
    EXPECT_FALSE(driver->m_two_level_raster);
    EXPECT_FALSE(driver->m_color_raster);
    EXPECT_TRUE(driver->m_raster.contone);
}

// An entry is an index followed by red, green and blue: the last dithered entries, 1 and 7, are
// black and the last gray one, 255, is white. Contone colour rows carry their components
// themselves and need no entries.
TEST_F(Raster_Color_Mode, PaletteEntriesByMode) {
    const struct {
        const char* name;
        Raster_Mode mode;
        std::size_t entries;
        decoder::PaletteEntry last;
    } cases[] = {
        {"dithered monochrome", dithered_mono, 2, {1, 0, 0, 0}},
        {"dithered colour", dithered_color, 8, {7, 0, 0, 0}},
        {"contone gray", contone_mono, 256, {255, 255, 255, 255}},
        {"contone colour", contone_color, 0, {}},
    };
    for (const auto& c : cases) {
        renew();
        configure(c.mode);
        start();
        driver->begin_raster(8, 1, 10, 10, 600);
        std::vector<decoder::PaletteEntry> entries;
        for (const decoder::Piece& p : read_raster(written()).header)
            entries.insert(entries.end(), p.palette.begin(), p.palette.end());
        ASSERT_EQ(c.entries, entries.size()) << c.name;
        if (c.entries) {
            EXPECT_EQ(c.last, entries.back()) << c.name;
        }
        // Only contone gray gets into the loop: the dithered modes fail the depth test and contone
        // colour has no entries.
        for (std::size_t i = 0; c.mode.depth_code == 3 && i < entries.size(); ++i) {
            const long n = static_cast<long>(i);
            ASSERT_EQ((decoder::PaletteEntry{n, n, n, n}), entries[i]) << c.name;
        }
        driver->end_raster();
        driver->end_picture_all();
    }
}

TEST_F(Raster_Color_Mode, TheRasterColourTableKeepsEntriesBetweenImages) {
    configure(contone_color);
    start();
    driver->set_raster_palette_entry(10, 20, 30, 9);
    driver->set_raster_palette_entry(1, 1, 1, 256);  // outside the table: ignored
    // The colour is set once, before both images. If opening or ending a raster reset the table,
    // the second image would read back something else for index 9.
    for (int image = 0; image < 2; ++image) {
        driver->begin_raster(1, 1, 10, 10, 600);
        const std::uint8_t index = 9;
        driver->send_raster_row(1, &index, 8, 0, 0, 0);
        driver->end_raster();
        const Read_Raster r = read_raster(written(), static_cast<std::size_t>(image));
        ASSERT_EQ(1u, r.rows.size());
        EXPECT_EQ((std::vector<std::uint8_t>{10, 20, 30}), r.rows[0][0]);
    }
}

}  // namespace
}  // namespace trv8::test

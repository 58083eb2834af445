// Merge around images: each image merges by its own transparency and clip, and what a raster
// turned on does not outlive it, whether or not the model takes the page's merge commands.
#include "image_fixture.h"

namespace trv8::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

class Image_Merge : public Image_Test {
protected:
    // A transparent shared image, the one before the image under test.
    void draw_transparent_image() {
        auto image = picture(4, 2, [](std::int32_t x, std::int32_t) { return HT_RGB32::rgb(x ? 200 : 255, 0, 0); });
        image->transparent = true;
        draw(*image);
    }
    // Two rows of two pixels of the kind the colour system takes, at the same corners.
    void draw_rows(int system, const HT_Rendition& rendition) {
        const HT_DCI_Point first{300, 900, 0}, second{301, 899, 0};
        if (system == 0) {
            const Bytes rows{1, 2, 3, 1};
            driver->draw<HT_ACTION_DCI_INDEXED_IMAGE>(rendition, first, second, 2, static_cast<const void*>(rows.data()));
        } else if (system == 1) {
            const std::vector<HT_RGB32> rows(4, HT_RGB32::rgb(10, 20, 30));
            driver->draw<HT_ACTION_DCI_RGB_IMAGE>(rendition, first, second, 8, static_cast<const void*>(rows.data()));
        } else {
            const Bytes rows{0x80, 0x40};
            driver->draw<HT_ACTION_DCI_BITONAL_IMAGE>(rendition, first, second, 1, static_cast<const void*>(rows.data()),
                                                      driver->current_renderer_options().bitonal_format());
        }
    }
};

// The merge command a raster was begun with ("TR0MC0;" reads as TR0 and MC0;) and its source
// transparency.
std::pair<std::string, long> merge_of(const Read_Raster& r) {
    const std::vector<std::string> commands = decoder::hpgl_commands(r.header);
    long transparency = -1;
    for (const decoder::Piece& p : r.header)
        if (p.is_escape("*v", 'N')) transparency = static_cast<long>(*p.esc_value('N'));
    return {commands.empty() ? "" : commands.back(), transparency};
}

TEST_F(Image_Merge, RowsAfterATransparentImageAreMergedOnlyByTheirOwnClip) {
    const struct {
        const char* name;
        int system;
    } kinds[] = {{"index rows", 0}, {"RGB rows", 1}, {"bitonal rows", 2}};
    for (const auto& k : kinds)
        for (bool clipped : {false, true}) {
            renew();
            configure({4, 3, k.system});
            start();
            draw_transparent_image();
            const HT_Rendition rendition =
                clipped ? clipped_to({{290, 910}, {310, 910}, {310, 890}, {290, 890}}) : HT_Rendition(driver);
            draw_rows(k.system, rendition);
            const std::string name = std::string(k.name) + (clipped ? ", clipped" : "");
            EXPECT_EQ(std::make_pair(std::string("MC1,168;"), 0L), merge_of(read_raster(written(), 0))) << name;
            const Read_Raster rows = read_raster(written(), 1);
            ASSERT_TRUE(rows.ended) << name;
            EXPECT_EQ(clipped ? std::make_pair(std::string("MC1,168;"), 0L) : std::make_pair(std::string("MC0;"), 1L),
                      merge_of(rows))
                << name;
        }
}

// The merge state in force at each pen-down: the last MC written before it.
std::vector<std::string> merge_at_pen_downs(const std::string& job) {
    std::vector<std::string> states;
    std::string merge = "none";
    for (const decoder::Piece& p : decode_bytes(job)) {
        if (p.is_hpgl("MC")) merge = p.text;
        if (p.is_hpgl("PD")) states.push_back(merge);
    }
    return states;
}

TEST_F(Image_Merge, VectorsAfterAMergedImageAreNotMergedWhateverTheCommandMask) {
    const struct {
        long mask;
        bool page_merge;  // the configuration's merge value
        std::vector<std::string> after;
    } cases[] = {
        {0, true, {"MC0;"}},     // the model takes no page merge commands: the image's own is undone
        {128, true, {"MC0"}},    // the page's state comes back: merge off
        {128, false, {"MC1"}},   // ... or the page's own merge
    };
    for (const auto& c : cases) {
        renew();
        set_item(*host, setting_key::Emulation, 1);
        set_capability(*host, setting_key::Optional_HPGL2_Cmds_Supported, c.mask);
        configure(contone_color);
        config().get_res_color_mem_configuration()->merge = c.page_merge;
        start();
        draw_transparent_image();
        const HT_DCI_Point line[] = {{10, 10, 0}, {500, 10, 0}};
        driver->draw<HT_ACTION_DCI_POLYLINE>(HT_Rendition(driver), 2, line);
        EXPECT_EQ(c.after, merge_at_pen_downs(written())) << c.mask << " " << c.page_merge;
    }
}

}  // namespace
}  // namespace trv8::test

// The step and conversion mode of a shared image by quality, raster detail, colour system,
// image kind and the RTL scaling option.
#include "raster_fixture.h"

namespace trv8::test {
namespace {

// Lets the table tests below treat one scaling decision as a plain value: a case goes in as
// arguments and the settled raster state comes back.
class Image_Scaling : public Raster_Test {
protected:
    struct Choice {
        double step;
        int mode;
        bool palette, expand;
        friend bool operator==(const Choice&, const Choice&) = default;
    };
    // A fresh driver's choice.
    Choice choose(int system, int quality, int detail, long rtl, const HT_Shared_Image& image) {
        // Each case gets a new driver, because a choice stays in m_raster and some qualities leave
        // parts of it untouched, so a reused driver could pass on an earlier result.
        renew();
        configure({4, 2, system}, quality, detail, rtl);
        start();
        // Nothing is drawn; the decision is asked for directly. Quality goes in as an argument,
        // while colour system, raster detail and the scaling option reach the driver only through
        // configure().
        driver->choose_image_scaling(quality, image);
        const Raster_State& s = driver->m_raster;
        // Copied out while the picture is still open, so the result does not depend on what ending
        // it does to m_raster.
        Choice c{s.step, s.mode, s.image_palette, s.expand_to_rgb};
        driver->end_picture_all();
        return c;
    }
};

std::string described(const HT_Shared_Image& i) {
    return "kind " + std::to_string(i.kind) + " marker " + std::to_string(i.two_color_marker) +
           (i.transparent ? " transparent" : "");
}

// With the defaults, naming only a kind gives an opaque image with marker 0.
HT_Shared_Image image_of(int kind, int marker = 0, bool transparent = false) {
    HT_Shared_Image image;
    image.kind = kind;
    image.two_color_marker = marker;
    image.transparent = transparent;
    return image;
}

TEST_F(Image_Scaling, StepByQualityAndDetailWithTheScalingOption) {
    // Detail splits each quality from 1 to 5 into three bands, up to 32, 33 to 65, and from 66,
    // and each band lowers the step by one. Quality 3 starts at 7, so detail 40 gives 6 and detail
    // 70 gives 5. The last step of one quality is the first of the next, and quality 6 stays at 1.
    const struct {
        int quality, detail;
        double with_scaling;
    } cases[] = {
        {1, 20, 11}, {1, 32, 11}, {1, 33, 10}, {1, 65, 10}, {1, 66, 9}, {2, 0, 9},   {2, 50, 8},
        {2, 100, 7}, {3, 32, 7},  {3, 40, 6},  {3, 70, 5},  {4, 10, 5}, {4, 60, 4},  {4, 90, 3},
        {5, 5, 3},   {5, 65, 2},  {5, 66, 1},  {6, 0, 1},   {6, 50, 1}, {6, 100, 1},
    };
    for (auto c : cases) {
        const HT_Shared_Image image = image_of(3);
        EXPECT_EQ(c.with_scaling, choose(1, c.quality, c.detail, 0x40, image).step) << c.quality << "/" << c.detail;
        // 0xBF sets the other seven bits of the low byte and leaves out 0x40, so a test for any
        // nonzero option value would fail here.
        EXPECT_EQ(1, choose(1, c.quality, c.detail, 0xBF, image).step) << c.quality << "/" << c.detail;
    }
}

TEST_F(Image_Scaling, ModeAndFlagsByColourSystemQualityAndDetail) {
    // In colour system 1, mode 3 appears at low detail for qualities 4 and 5, and at quality 6. An
    // image of kind 1 or 2 that is transparent and has marker 2 gets mode 1 instead; dropping the
    // transparency, or using kind 3, brings mode 3 back.
    const struct {
        int system, quality, detail;
        HT_Shared_Image image;
        int mode;
        bool palette, expand;
    } cases[] = {
        // Kind 0, or colour system 2: two-colour data.
        {1, 3, 50, image_of(0), 0, false, false},
        {2, 3, 50, image_of(3), 0, false, false},
        {2, 5, 90, image_of(3), 0, false, true},
        {0, 5, 90, image_of(0), 0, false, true},
        // Colour system 0.
        {0, 1, 10, image_of(3), 1, false, false},
        {0, 2, 10, image_of(3), 1, false, false},
        {0, 3, 50, image_of(3), 1, false, false},
        {0, 4, 10, image_of(3), 1, true, false},
        {0, 4, 50, image_of(3), 1, true, false},
        {0, 4, 90, image_of(3), 1, false, false},
        {0, 5, 30, image_of(3), 1, true, false},
        {0, 5, 60, image_of(3), 1, true, false},
        {0, 5, 90, image_of(3), 1, false, true},
        // Colour system 1.
        {1, 1, 10, image_of(3), 1, false, false},
        {1, 2, 32, image_of(3), 1, true, false},
        {1, 2, 33, image_of(3), 1, false, false},
        {1, 3, 10, image_of(3), 1, true, true},
        {1, 3, 50, image_of(3), 1, true, false},
        {1, 3, 66, image_of(3), 1, false, false},
        {1, 4, 10, image_of(3), 3, false, false},
        {1, 4, 10, image_of(1, 2, true), 1, false, false},
        {1, 4, 10, image_of(1, 2, false), 3, false, false},
        {1, 4, 50, image_of(3), 1, true, true},
        {1, 4, 90, image_of(3), 1, true, false},
        {1, 5, 20, image_of(2, 2, true), 1, false, false},
        {1, 5, 20, image_of(2), 3, false, false},
        {1, 5, 50, image_of(3), 1, true, true},
        {1, 5, 90, image_of(3), 1, true, true},
        // Quality 6: the image's palette, never expanded.
        {1, 6, 50, image_of(0), 0, true, false},
        {0, 6, 50, image_of(3), 1, true, false},
        {2, 6, 50, image_of(3), 0, true, false},
        {1, 6, 50, image_of(3), 3, true, false},
        {1, 6, 50, image_of(1, 2, true), 1, true, false},
        {1, 6, 50, image_of(3, 2, true), 3, true, false},
    };
    for (const auto& c : cases) {
        const Choice got = choose(c.system, c.quality, c.detail, 0x40, c.image);
        // Several rows share system, quality and detail and differ only in the image, so the
        // image's description is needed to tell which one failed.
        const std::string name = "system " + std::to_string(c.system) + " q" + std::to_string(c.quality) + " d" +
                                 std::to_string(c.detail) + " " + described(c.image);
        EXPECT_EQ(c.mode, got.mode) << name;
        EXPECT_EQ(c.palette, got.palette) << name;
        EXPECT_EQ(c.expand, got.expand) << name;
    }
}

TEST_F(Image_Scaling, OtherQualitiesKeepTheLastChoiceButExpand) {
    configure({4, 2, 1}, 3, 10, 0x40);
    start();
    const HT_Shared_Image image = image_of(3);
    driver->choose_image_scaling(3, image);
    // Must hold first: the later check that the flag is cleared would prove nothing had it never
    // been set.
    ASSERT_TRUE(driver->m_raster.expand_to_rgb);
    for (int quality : {7, -1, 100}) {
        // The same driver is used throughout, without renew(), since what survives from the
        // quality 3 choice is the point: step 7, mode 1 and the palette flag.
        driver->choose_image_scaling(quality, image);
        EXPECT_EQ(7, driver->m_raster.step);
        EXPECT_EQ(1, driver->m_raster.mode);
        EXPECT_TRUE(driver->m_raster.image_palette);
        EXPECT_FALSE(driver->m_raster.expand_to_rgb);
    }
}

}  // namespace
}  // namespace trv8::test

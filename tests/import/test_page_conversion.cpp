// A page's content as the primitives the driver gets: what each kind of content becomes.
#include <gtest/gtest.h>

#include <cmath>

#include "document_fixtures.h"
#include "import/document.h"

namespace trv8::test {
namespace {

// An A4 page at actual size on a window of its own size at 600 dots per inch.
struct Converted {
    std::vector<input::Primitive> primitives;
    import::Page_Placement placement;
};

Converted convert(const std::string& bytes, input::Drawing_Limits limits = {}) {
    import::Document document = import::Document::open(bytes, "test.pdf");
    import::Page page = document.page(1);
    import::Window window{4961, 7016, 600 / 25.4, 600 / 25.4};
    Converted c;
    c.placement = import::place_page(page.geometry(), window, {});
    page.convert(c.placement, window, limits, [&](input::Primitive&& p) { c.primitives.push_back(std::move(p)); });
    return c;
}

template <class Shape>
std::vector<const input::Primitive*> of_type(const Converted& c) {
    std::vector<const input::Primitive*> out;
    for (const input::Primitive& p : c.primitives)
        if (std::holds_alternative<Shape>(p.shape)) out.push_back(&p);
    return out;
}

TEST(Page_Conversion, AnImageKeepsItsOwnPixelsAndColours) {
    Converted c = convert(pdf_document(210, 297, {paint_photo}));
    auto images = of_type<input::Shared_Image>(c);
    ASSERT_EQ(images.size(), 2u);
    const HT_Shared_Image& upright = *std::get<input::Shared_Image>(images[0]->shape).image;
    // 120 x 80 pixels over 120 x 80 mm: never finer than the image's own pixels.
    EXPECT_EQ(upright.pixel_width, 120);
    EXPECT_EQ(upright.pixel_height, 80);
    EXPECT_NEAR(upright.width, 120 / 25.4 * 600, 2);
    EXPECT_FALSE(upright.transparent);
    HT_RGB32 disc = upright.pixels[40 * 120 + 60];
    EXPECT_NEAR(disc.r, 40, 3);
    EXPECT_NEAR(disc.g, 30, 3);
    EXPECT_NEAR(disc.b, 90, 3);
    // The turned one is drawn upright in its box, transparent around the picture.
    const HT_Shared_Image& turned = *std::get<input::Shared_Image>(images[1]->shape).image;
    EXPECT_TRUE(turned.transparent);
    EXPECT_EQ(turned.pixels.front().a, 0);
}

}  // namespace
}  // namespace trv8::test

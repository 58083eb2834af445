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

// A page of text in Helvetica (built into MuPDF), as a PDF without a cross-reference table,
// which MuPDF rebuilds.
std::string text_page(const std::string& content) {
    return "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
           "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
           "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Contents 4 0 R"
           "/Resources<</Font<</F1 5 0 R>>>>>>endobj\n"
           "4 0 obj<</Length " + std::to_string(content.size()) + ">>stream\n" + content +
           "\nendstream endobj\n5 0 obj<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>endobj\n"
           "trailer<</Root 1 0 R>>\n";
}

TEST(Page_Conversion, TextIsGlyphOutlinesAndInvisibleTextIsLeftOut) {
    // "IO" drawn, then the same in render mode 3 (the searchable layer of a scan).
    Converted c = convert(text_page("BT /F1 40 Tf 100 700 Td (IO) Tj ET BT /F1 40 Tf 3 Tr 100 500 Td (IO) Tj ET"));
    auto polygons = of_type<input::Polygon>(c);
    ASSERT_EQ(polygons.size(), 2u);  // one area a glyph
    // The O has a hole: two rings joined by a bridge there and back, so more points than a ring.
    const auto& o = std::get<input::Polygon>(polygons[1]->shape).points;
    EXPECT_GT(o.size(), 20u);
    // Both glyphs stand on the visible line, 700 pt up the page (5833 dots), above the
    // invisible one at 500 pt (4167 dots).
    for (const input::Primitive* p : polygons)
        for (const HT_DCI_Point& q : std::get<input::Polygon>(p->shape).points) EXPECT_GT(q.y, 5000);
    EXPECT_TRUE(of_type<input::Polyline>(c).empty());
}

}  // namespace
}  // namespace trv8::test

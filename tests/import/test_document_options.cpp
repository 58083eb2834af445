// The document options and inputs: passwords, standard input, --size auto, --fit, turning,
// the limits and how dashes reach the plotter.
#include <cairo.h>

#include <cmath>
#include <iostream>

#include "document_fixtures.h"
#include "import/document.h"
#include "plot_fixture.h"

namespace trv8::test {
namespace {

std::vector<std::pair<decoder::PePoint, decoder::PePoint>> drawn_segments(const std::vector<decoder::Piece>& pieces) {
    std::vector<std::pair<decoder::PePoint, decoder::PePoint>> out;
    for (const decoder::Piece* pe : decoder::find_hpgl(pieces, "PE")) {
        const auto& points = pe->pe->points;
        for (std::size_t i = 1; i < points.size(); ++i)
            if (!points[i].pen_up) out.emplace_back(points[i - 1], points[i]);
    }
    return out;
}

TEST_F(Document_Plot, AnEncryptedPdfOpensOnlyWithItsPassword) {
    fs::path pdf = write("locked.pdf", encrypted_pdf(pdf_document(210, 297, {straight_line(20, 20, 100)}), "s3cret"));
    struct Try {
        const char* password;
        int status;
        const char* message;
    };
    for (Try t : {Try{"", 1, "locked.pdf: the document is encrypted; give its password with --password"},
                  Try{"wrong", 1, "locked.pdf: the password is wrong"}, Try{"s3cret", 0, ""}}) {
        app::Plot_Options options;
        options.document.password = t.password;
        Plot_Run run = plot(pdf, options);
        EXPECT_EQ(run.status, t.status) << t.password << ": " << run.err;
        EXPECT_NE(run.err.find(t.message), std::string::npos) << run.err;
        EXPECT_EQ(fs::exists(dir / "job.prn"), t.status == 0);
    }
}

TEST_F(Document_Plot, ADocumentComesFromStandardInput) {
    std::istringstream in(svg_document(210, 297, straight_line(20, 20, 100)));
    std::streambuf* saved = std::cin.rdbuf(in.rdbuf());
    Plot_Run run = plot("-");
    std::cin.rdbuf(saved);
    ASSERT_EQ(run.status, 0) << run.err;
    auto segments = drawn_segments(decoder::decode(job()));
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_NEAR(std::abs(segments[0].second.real_x() - segments[0].first.real_x()) / 600 * 25.4, 100, 0.1);
}

TEST_F(Document_Plot, SizeAutoTakesTheSmallestSheetThatHoldsEachPage) {
    // An A3 page and an A2 page, on the model's A0 to A4 sizes.
    fs::path pdf = write("mixed.pdf", pdf_document(297, 420, {straight_line(20, 20, 200)}));
    fs::path a2 = write("a2.pdf", pdf_document(420, 594, {straight_line(20, 20, 300)}));
    app::Plot_Options options;
    options.config = write_config(input::default_configuration_json());
    options.size = "auto";
    for (auto [file, escape] : {std::pair{pdf, "51@A3"}, std::pair{a2, "51@A2"}}) {
        Plot_Run run = plot(file, options);
        ASSERT_EQ(run.status, 0) << run.err;
        auto payloads = decoder::device_payloads(decoder::decode(job()));
        EXPECT_NE(std::find(payloads.begin(), payloads.end(), escape), payloads.end()) << file;
        EXPECT_EQ(run.err.find("shrunk"), std::string::npos) << run.err;
    }
}

TEST_F(Document_Plot, FitFillsTheAreaAndALandscapePageIsTurned) {
    // A landscape A5 page (210 x 148 mm) with a line along its width, on portrait A4.
    fs::path pdf = write("landscape.pdf", pdf_document(210, 148, {straight_line(10, 74, 190)}));
    struct Case {
        bool fit, rotate;
        double length_mm;  // of the line on paper
        bool vertical;     // the line runs along the paper's length
    };
    // Turned, the page lies 148 mm across the area's 200 mm: --fit scales it by 200 / 148.
    for (Case c : {Case{false, true, 190, true}, Case{true, true, 190 * 200 / 148.0, true},
                   Case{false, false, 190, false}, Case{true, false, 190 * 200 / 210.0, false}}) {
        app::Plot_Options options;
        options.document.fit = c.fit;
        options.document.rotate = c.rotate;
        Plot_Run run = plot(pdf, options);
        ASSERT_EQ(run.status, 0) << run.err;
        auto segments = drawn_segments(decoder::decode(job()));
        ASSERT_EQ(segments.size(), 1u);
        auto [a, b] = segments[0];
        double dx = std::abs(b.real_x() - a.real_x()), dy = std::abs(b.real_y() - a.real_y());
        EXPECT_NEAR(std::hypot(dx, dy) / 600 * 25.4, c.length_mm, 0.2) << c.fit << c.rotate;
        // The job's x runs across the sheet (the driver's window is 200 mm wide, 287 mm long).
        EXPECT_EQ(dy > dx, c.vertical) << c.fit << c.rotate;
    }
}

TEST_F(Document_Plot, DashesBecomeAPlotterLineTypeOrDashesOfTheirOwn) {
    // 3 on, 2 off is the host's dashed pattern (60 %, 40 %) at a scale; 7-2-1-2-1-2 is no
    // pattern of the host's, so its dashes come as solid pieces.
    fs::path pdf = write("dashes.pdf", pdf_document(210, 297, {[](cairo_t* cr) {
                             cairo_set_line_width(cr, 0.5);
                             const double plain[] = {3, 2}, odd[] = {7, 2, 1, 2, 1, 2};
                             cairo_set_dash(cr, plain, 2, 0);
                             cairo_move_to(cr, 20, 20);
                             cairo_line_to(cr, 120, 20);
                             cairo_stroke(cr);
                             cairo_set_dash(cr, odd, 6, 0);
                             cairo_move_to(cr, 20, 40);
                             cairo_line_to(cr, 120, 40);
                             cairo_stroke(cr);
                         }}));
    Plot_Run run = plot(pdf);
    ASSERT_EQ(run.status, 0) << run.err;
    auto pieces = decoder::decode(job());
    std::vector<std::string> types;
    for (const decoder::Piece* lt : decoder::find_hpgl(pieces, "LT")) types.push_back(decoder::describe(*lt));
    auto segments = drawn_segments(pieces);
    // One long vector for the patterned line; 100 mm / 15 mm periods x 3 dashes for the other.
    ASSERT_GE(segments.size(), 1u + 19);
    EXPECT_NEAR(std::abs(segments[0].second.real_x() - segments[0].first.real_x()) / 600 * 25.4, 100, 0.1);
    bool patterned = false;
    for (const std::string& t : types) patterned = patterned || t.find("LT 3") != std::string::npos;
    EXPECT_TRUE(patterned) << ::testing::PrintToString(types);
}

TEST(Page_Limits, APageWithMorePointsThanAllowedIsRefusedNamingThePage) {
    std::string pdf = pdf_document(210, 297, {straight_line(20, 20, 50), [](cairo_t* cr) {
                                                  for (int i = 0; i < 20; ++i) straight_line(20, 20 + i, 50)(cr);
                                              }});
    import::Document document = import::Document::open(pdf, "many.pdf");
    import::Page page = document.page(2);
    import::Window window{4724, 6780, 600 / 25.4, 600 / 25.4};
    input::Drawing_Limits limits;
    limits.max_points = 30;
    try {
        page.convert(import::place_page(page.geometry(), window, {}), window, limits, [](input::Primitive&&) {});
        FAIL() << "no error";
    } catch (const input::Input_Error& error) {
        EXPECT_STREQ(error.what(), "many.pdf: page 2: more than 30 points, the most a page may have");
    }
}

}  // namespace
}  // namespace trv8::test

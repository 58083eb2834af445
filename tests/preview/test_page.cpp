// The page: its size from PS, rotation, mirroring, clipping, later pages and size limits.
#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "preview_fixtures.h"

namespace trv8::preview::test {
namespace {

struct SizeCase {
    const char* name;
    std::string job;
    double dpi;
    int width, height;  // pixels: across the paper, along it
};

void PrintTo(const SizeCase& c, std::ostream* out)
{
    *out << c.name;
}

class PictureSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PictureSize, IsThePlotSizeAtTheResolution)
{
    const SizeCase& c = GetParam();
    const Preview preview = render(c.job, c.dpi);
    EXPECT_EQ(preview.picture.width(), c.width);
    EXPECT_EQ(preview.picture.height(), c.height);
}

// PS gives the length along the paper first, so 47560 units become the height: 47560 / 1016 * 50 =
// 2340.6, which makes 2341 pixels, and 33640 gives 1655.5 and so 1656. At 25.4 dpi a pixel is a
// millimetre, so the last case reads as the sheet size in millimetres.
INSTANTIATE_TEST_SUITE_P(Cases, PictureSize,
                         ::testing::Values(SizeCase{"wide_area", Plot{kLandscape}.job(""), kDpi, 480, 320},
                                           SizeCase{"tall_area", Plot{kPortrait}.job(""), kDpi, 320, 480},
                                           SizeCase{"default_resolution", Plot{kLandscape}.job(""), kDefaultDpi, 237,
                                                    158},
                                           SizeCase{"a0_roll_at_50_dpi", "PS47560,33640", 50, 1656, 2341},
                                           SizeCase{"without_PS_the_largest_sheet", "IN;PA0,0", 25.4, 841, 1189}),
                         [](const auto& info) { return std::string(info.param.name); });

// The origin moves from corner to corner of the 120 x 80 mm sheet. At 90 degrees it is the lower
// right one with X pointing up and Y pointing left, so 10 mm along each axis lands at (120 - 10,
// 10).
struct RotationCase {
    int degrees;
    double x_mm, y_mm;  // where plotter point (400, 400) of the turned system lands
};

class Rotation : public ::testing::TestWithParam<RotationCase> {};

TEST_P(Rotation, TurnsTheCoordinateSystemCounterClockwise)
{
    // A 120 x 80 mm plot without scaling: plotter units, the origin at the lower left.
    const RotationCase& c = GetParam();
    // Pen down and up in place leaves a dot as wide as the 1 mm pen, and 400 units are 10 mm.
    const std::string job = "IN;PS3200,4800RO" + std::to_string(c.degrees) + "SP1PW1PUPA400,400PDPU";
    const Preview preview = render(job);
    EXPECT_TRUE(near(at_mm(preview.picture, c.x_mm, c.y_mm), kBlack)) << "RO" << c.degrees;
    // If RO had no effect, the dot would stay at (10, 10), so that place must be blank for the
    // other three angles.
    EXPECT_TRUE(near(at_mm(preview.picture, 10, 10), c.degrees == 0 ? kBlack : kWhite)) << "RO" << c.degrees;
}

INSTANTIATE_TEST_SUITE_P(Angles, Rotation,
                         ::testing::Values(RotationCase{0, 10, 10}, RotationCase{90, 110, 10},
                                           RotationCase{180, 110, 70}, RotationCase{270, 10, 70}),
                         [](const auto& info) { return "RO" + std::to_string(info.param.degrees); });

TEST(Mirror, MirroredPrintingFlipsThePictureAcross)
{
    const Plot plot{kLandscape};
    // The square lies well to one side of the middle at x = 60, so a flip moves it clear of its
    // old place: its centre goes from 15 to 120 - 15 = 105 mm, and y stays.
    const std::string mark = "SP2" + std::string("PUPA") + plot.at(10, 10) + "RA" + plot.at(20, 20);
    const Preview mirrored = render("MS-1,42,1;" + plot.job(mark));
    const Preview plain = render("MS-1,42,2;" + plot.job(mark));
    EXPECT_TRUE(near(at_mm(plain.picture, 15, 15), kRed));
    EXPECT_TRUE(near(at_mm(mirrored.picture, 15, 15), kWhite));
    EXPECT_TRUE(near(at_mm(mirrored.picture, 105, 15), kRed));
}

TEST(Clipping, MarksOffTheSheetAreLostAndTheRestIsDrawn)
{
    const Plot plot{kLandscape};
    // Both segments start or end off the 120 x 80 mm sheet. They must be cut at its edge and not
    // dropped whole, hence the probes close to the left edge at x = 1 and high up at y = 70.
    const Preview preview = render(plot.job("PW1" + plot.polyline({{-50, 40}, {60, 40}, {60, 200}})));
    EXPECT_TRUE(near(at_mm(preview.picture, 30, 40), kBlack));
    EXPECT_TRUE(near(at_mm(preview.picture, 60, 70), kBlack));
    EXPECT_TRUE(near(at_mm(preview.picture, 1, 40), kBlack));
}

TEST(Scaling, UserUnitsMapOntoTheScalingPoints)
{
    // P1 and P2 10 mm in from the corners, user units of a tenth of those 100 x 60 mm.
    const std::string job = "IN;PS3200,4800IP400,400,4400,2800SC0,10,0,6SP1PW1PUPA5,3PDPU";
    // The user point (5, 3) is halfway along both ranges: 10 + 5 / 10 * 100 = 60 mm and 10 + 3 / 6
    // * 60 = 40 mm.
    const Preview preview = render(job);
    EXPECT_TRUE(near(at_mm(preview.picture, 60, 40), kBlack));
}

TEST(Pages, PageAdvanceStartsTheNextPage)
{
    const Plot plot{kLandscape};
    // A PG with nothing painted before it ejects no sheet.
    const std::string job =
        plot.job("PW1" + plot.polyline({{10, 10}, {50, 10}}) + "PG;PG;" + plot.polyline({{10, 20}, {50, 20}}) + "PG;");
    const Preview first = render(job);
    // The count covers the whole job although just one page is drawn. The three PGs give two pages
    // because the second one follows the first with nothing painted in between.
    EXPECT_EQ(first.report.pages, 2);
    EXPECT_TRUE(near(at_mm(first.picture, 30, 10), kBlack));
    EXPECT_TRUE(near(at_mm(first.picture, 30, 20), kWhite));
    const Preview second = render_preview(std::vector<std::uint8_t>(job.begin(), job.end()), {kDpi, 2});
    EXPECT_TRUE(near(at_mm(second.picture, 30, 10), kWhite));
    EXPECT_TRUE(near(at_mm(second.picture, 30, 20), kBlack));
    // A page past the end must throw instead of giving a blank picture. The message is compared in
    // full, so a change to its wording has to be made here too.
    try {
        render_preview(std::vector<std::uint8_t>(job.begin(), job.end()), {kDpi, 3});
        ADD_FAILURE() << "page 3 was rendered";
    } catch (const PreviewError& e) {
        EXPECT_STREQ(e.what(), "the job has 2 pages; there is no page 3");
    }
}

// Two complete jobs one after the other in one file, each with its own frame and page advance.
std::string two_jobs()
{
    const Plot wide{kLandscape};
    const Plot tall{kPortrait};
    // The closing escape sequence leaves HP-GL/2, so that the PJL lines of the job after it are
    // read as PJL and not as plot commands.
    const auto job = [](const Plot& plot, std::string_view body) {
        return ESC + "%-12345X@PJL JOB\r\n@PJL ENTER LANGUAGE=HPGL2\r\n" + plot.job(body) + "PG;" + ESC +
               "%-12345X@PJL EOJ\r\n" + ESC + "%-12345X";
    };
    // The lines lie at different heights, 10 and 30 mm, so a page can be told from the other by
    // its content as well as by its size.
    return job(wide, "PW1" + wide.polyline({{10, 10}, {50, 10}})) + job(tall, "PW1" + tall.polyline({{10, 30}, {50, 30}}));
}

TEST(Pages, EveryPageGoesToTheSinkInTurnWithItsOwnPlotSize)
{
    const std::string file = two_jobs();
    std::vector<std::pair<int, int>> sizes;
    // The page number 1 in the options does not limit the run: the sink is expected to get both
    // pages, numbered from 1.
    const RenderReport report = render_pages(std::vector<std::uint8_t>(file.begin(), file.end()), {kDpi, 1},
                                             [&](int number, const Picture& picture) {
                                                 sizes.emplace_back(picture.width(), picture.height());
                                                 const double y = number == 1 ? 10 : 30;
                                                 EXPECT_TRUE(near(at_mm(picture, 30, y), kBlack)) << number;
                                             });
    EXPECT_EQ(report.pages, 2);
    // 120 x 80 mm and 80 x 120 mm at 4 pixels to the millimetre.
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{480, 320}, {320, 480}}));
}

TEST(Pages, APdfHoldsEveryPage)
{
    const std::string file = two_jobs();
    const std::filesystem::path pdf = std::filesystem::path(::testing::TempDir()) / "two-pages.pdf";
    const RenderReport report = render_pdf(std::vector<std::uint8_t>(file.begin(), file.end()), {600, 1}, pdf);
    EXPECT_EQ(report.pages, 2);
    std::ifstream in(pdf, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    std::size_t pages = 0;
    // The search text also matches the page tree's "/Type /Pages", so the twelfth character
    // decides whether a hit counts as a page. This reads the raw bytes and works only while the
    // page objects are written uncompressed.
    for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
        pages += bytes.compare(at, 12, "/Type /Pages") != 0;
    EXPECT_EQ(pages, 2u);
    // The lines stay vectors: no image is embedded.
    EXPECT_EQ(bytes.find("/Subtype /Image"), std::string::npos);
    std::filesystem::remove(pdf);
}

// The expected text is only part of the message, so a case can leave out figures that the message
// computes.
struct RefusalCase {
    const char* name;
    std::string job;
    double dpi;
    std::string message_part;
};

void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.name;
}

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, SaysWhy)
{
    const RefusalCase& c = GetParam();
    try {
        render(c.job, c.dpi);
        // FAIL records the failure and returns from the test, so a job that renders without an
        // error does not reach the handler below.
        FAIL() << "no error";
    } catch (const PreviewError& e) {
        EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << e.what();
    }
}

// The first two cases break the resolution range, the last two the size limit at a resolution
// within it. 400000 units are 10000 mm, about 19685 pixels a side at 50 dpi. 1200 dpi is itself
// allowed, but A0 then needs about 56173 x 39732 pixels, over two billion.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refusal,
    ::testing::Values(RefusalCase{"resolution_too_high", "PS4000,4000", 5000, "outside 1 to 1200 dpi"},
                      RefusalCase{"resolution_zero", "PS4000,4000", 0, "outside 1 to 1200 dpi"},
                      RefusalCase{"a_10_m_square_sheet", "PS400000,400000PA0,0", 50,
                                  "the plot size 10000.0 x 10000.0 mm at 50 dpi needs"},
                      RefusalCase{"a0_at_1200_dpi", "PS47560,33640", 1200, "choose a lower resolution"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trv8::preview::test

namespace trv8::preview::test {
namespace {

// Rows are packed without padding, three bytes a pixel, top row first. The default of 0 x 0 stands
// for a file that could not be opened as a PNG.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    Rgb at(int x, int y) const
    {
        // The cast makes the product a size_t before it can overflow an int. The index is not
        // checked, so x and y must lie inside the picture.
        const std::uint8_t* p = &rgb[3 * (static_cast<std::size_t>(y) * width + x)];
        return {p[0], p[1], p[2]};
    }
};

// libpng's simplified API fixes the order here: the version is set before the header is read, and
// the RGB format after it, because reading the header fills in the format. The buffer size depends
// on both the format and the dimensions, so it is computed last.
Pixels read_png(const std::filesystem::path& file)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Pixels out;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return out;
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr);
    return out;
}

TEST(Pages, APngPaintedInBandsEqualsThePagePaintedWhole)
{
    // Lines, a fill, a label and a raster across many bands of 30 rows.
    const Plot plot{kLandscape};
    // The marks are of different kinds because each can go wrong in its own way where a band ends:
    // the diagonal and the hatching cross many bands, and the raster has a skipped row between its
    // two data rows. Byte 3 ends the label; without it the escape sequences would be taken as
    // label text.
    const std::string job = plot.job("PW0.7" + plot.polyline({{5, 5}, {115, 75}}) + "FT3,80;PUPA" + plot.at(20, 20) +
                                     "RA" + plot.at(60, 70) + "SI0.8,1.2;PA" + plot.at(90, 10) + "LBBands" + raw({3}) +
                                     ESC + "%1A" + ESC + "*v1N" + ESC + "*t50R" + ESC + "*v255a255b255c0I" + ESC +
                                     "*v0a0b0c1I" + ESC + "*r1A" + ESC + "*b2W" + raw({0xF0, 0x0F}) + ESC + "*b1Y" +
                                     ESC + "*b2W" + raw({0xAA, 0x55}) + ESC + "*rC" + ESC + "%0B");
    const std::vector<std::uint8_t> bytes(job.begin(), job.end());
    const Preview whole = render_preview(bytes, {kDpi, 1});
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "banded.png";
    PreviewOptions banded{kDpi, 1};
    // The limit is in pixels, not rows: 30 * 480 = 14400. The page's 320 rows are no multiple of
    // 30, so a shorter last band is covered too.
    banded.band_pixels = 30 * whole.picture.width();
    int files = 0;
    // Returning the same path for each page works only because this job has a single page, which
    // the count of written files confirms.
    write_png_pages(bytes, banded, [&](int) { return file; }, [&](const PageFile&) { ++files; });
    ASSERT_EQ(files, 1);
    const Pixels read = read_png(file);
    // The sizes must match before the loop, because it uses the same x and y to index both
    // pictures.
    ASSERT_EQ(read.width, whole.picture.width());
    ASSERT_EQ(read.height, whole.picture.height());
    // Counting gives one failure with a total instead of up to 480 * 320 = 153600 separate
    // messages.
    int differ = 0;
    for (int y = 0; y < read.height; ++y)
        for (int x = 0; x < read.width; ++x) differ += read.at(x, y) != whole.picture.pixel(x, y);
    EXPECT_EQ(differ, 0);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace trv8::preview::test

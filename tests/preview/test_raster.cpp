// RTL raster placed at the pen, as the driver sends it: the pen at the image's lower right
// corner, rows from the last to the first, each reversed. Every pixel of the image is probed.
#include <algorithm>
#include <set>

#include "preview_fixtures.h"

namespace trv8::preview::test {
namespace {

// An upright image, rows from the top: '.' white, K black, C M Y R G B the colours, 5 mid-gray.
using Image = std::vector<std::string>;
const Image kMonoImage = {"KKKKKKKK", "K.......", "K..KK...", "K......."};
const Image kColourImage = {"KCMYRGB.", "K.......", "CCMMYY..", "K......K"};
const Image kGrayImage = {"KK55..55", "K.......", "5......K", "K5.5.5.5"};

enum class Layout { Monochrome, Kcmy, ContoneColour, ContoneGray };

Rgb colour_of(char letter)
{
    switch (letter) {
    case 'K': return kBlack;
    case 'C': return kCyan;
    case 'M': return kMagenta;
    case 'Y': return kYellow;
    case 'R': return kRed;
    case 'G': return kGreen;
    case 'B': return kBlue;
    case '5': return Rgb{128, 128, 128};
    default: return kWhite;
    }
}

// PackBits: a run of n equal bytes becomes the count 1 - n and the byte; a literal of n bytes
// becomes n - 1 and the bytes. "AAAB" gives -2, A, 0, B. An empty row gives an empty string.
std::string pack_bits(const std::string& row)
{
    std::string out;
    std::size_t i = 0;
    while (i < row.size()) {
        std::size_t run = 1;
        while (i + run < row.size() && row[i + run] == row[i] && run < 128) ++run;
        if (run >= 2) {
            out += static_cast<char>(1 - static_cast<int>(run));
            out += row[i];
            i += run;
            continue;
        }
        std::string literal;
        // The run test above failed, so at least one byte is taken here and the count below cannot
        // be -1. The literal ends before the next pair of equal bytes, which the outer loop then
        // sends as a run.
        while (i < row.size() && literal.size() < 128 && !(i + 1 < row.size() && row[i] == row[i + 1]))
            literal += row[i++];
        out += static_cast<char>(literal.size() - 1);
        out += literal;
    }
    return out;
}

std::string transfer(const std::string& data, int method, char form)
{
    const std::string sent = method == 2 ? pack_bits(data) : data;
    // The count is that of the bytes after encoding. The lower-case m keeps the escape sequence
    // open, so method and transfer go as one command, such as ESC*b2m5W.
    return ESC + "*b" + std::to_string(method) + "m" + std::to_string(sent.size()) + form + sent;
}

// One bit a pixel, the first character in the highest bit, set where the character is among
// `letters`. "K......." with "K" gives 0x80; a row of 9 pixels takes 2 bytes, the spare bits zero.
std::string plane(const std::string& row, const std::string& letters)
{
    std::string bytes((row.size() + 7) / 8, '\0');
    for (std::size_t i = 0; i < row.size(); ++i)
        if (letters.find(row[i]) != std::string::npos)
            bytes[i / 8] = static_cast<char>(bytes[i / 8] | (0x80 >> (i % 8)));
    return bytes;
}

std::string row_bytes(const std::string& row, Layout layout, int method)
{
    switch (layout) {
    case Layout::Monochrome: return transfer(plane(row, "K"), method, 'W');
    // Secondary colours set a bit in two ink planes: B in cyan and magenta, R in magenta and
    // yellow, G in cyan and yellow. V sends a plane and stays on the row; W sends the last plane
    // and ends the row, so it must come last.
    case Layout::Kcmy:
        return transfer(plane(row, "K"), method, 'V') + transfer(plane(row, "CGB"), method, 'V') +
               transfer(plane(row, "MRB"), method, 'V') + transfer(plane(row, "YRG"), method, 'W');
    case Layout::ContoneColour: {
        std::string bytes;
        for (char c : row) {
            const Rgb rgb = colour_of(c);
            bytes += {static_cast<char>(rgb.r), static_cast<char>(rgb.g), static_cast<char>(rgb.b)};
        }
        return transfer(bytes, method, 'W');
    }
    case Layout::ContoneGray: {
        std::string bytes;
        // A pixel is a palette index here. The gray level itself serves as the index, matching the
        // entries palette_and_layout defines.
        for (char c : row) bytes += static_cast<char>(colour_of(c).r);
        return transfer(bytes, method, 'W');
    }
    }
    return {};
}

std::string palette_and_layout(Layout layout)
{
    switch (layout) {
    case Layout::Monochrome: return ESC + "*v255a255b255c0I" + ESC + "*v0a0b0c1I";
    case Layout::Kcmy: return {};
    case Layout::ContoneColour: return ESC + "*v6W" + raw({0, 3, 8, 8, 8, 8});
    case Layout::ContoneGray: {
        std::string s = ESC + "*v6W" + raw({0, 1, 255, 8, 8, 8});
        // Only the levels kGrayImage uses get an entry; another gray in an image needs its level
        // added here.
        for (int g : {0, 128, 255}) {
            const std::string n = std::to_string(g);
            s += ESC + "*v" + n + "a" + n + "b" + n + "c" + n + "I";
        }
        return s;
    }
    }
    return {};
}

// The image with its upper left corner at (x, y) mm of the drawing, 1 mm pixels. A row of
// dots only is sent as a Y offset when `skip_blank_rows` is set.
std::string image_job_part(const Plot& p, const Image& image, double x, double y, Layout layout, int method,
                           bool skip_blank_rows = false)
{
    // The first row gives the width, so the image must not be empty and its rows must be equally
    // long.
    const double w = static_cast<double>(image[0].size());
    const double h = static_cast<double>(image.size());
    // For an 8 x 4 image at (20, 50) the pen goes to (28, 46). RasterMerge replaces the text
    // TR0MC0; and with_transparency the ESC*v1N below, so both must stay in this form.
    std::string s = "PU;PA" + p.at(x + w, y - h) + "TR0MC0;";
    s += ESC + "%1A" + ESC + "*p0P" + ESC + "*v1N" + ESC + "&a0N";
    s += ESC + "*r" + std::to_string(image[0].size()) + "s" + std::to_string(image.size()) + "T";
    s += ESC + "*t25.4R" + palette_and_layout(layout) + ESC + "*r1A";
    for (auto row = image.rbegin(); row != image.rend(); ++row) {
        if (skip_blank_rows && row->find_first_not_of('.') == std::string::npos) {
            s += ESC + "*b1Y";
            continue;
        }
        s += row_bytes(std::string(row->rbegin(), row->rend()), layout, method);
    }
    return s + ESC + "*rC" + ESC + "*p1P" + ESC + "%0B";
}

// Probes the centres of the pixels, away from the edges where rounding could pick a neighbour. For
// an image at (20, 50) the top left pixel is probed at (20.5, 49.5), and y falls as the rows go
// down.
std::vector<Probe> every_pixel(const Image& image, double x, double y)
{
    std::vector<Probe> probes;
    for (std::size_t r = 0; r < image.size(); ++r)
        for (std::size_t c = 0; c < image[r].size(); ++c)
            probes.push_back(
                {x + static_cast<double>(c) + 0.5, y - static_cast<double>(r) - 0.5, colour_of(image[r][c])});
    return probes;
}

struct RasterCase {
    const char* name;
    const Image* image;
    Layout layout;
    int method;
    bool skip_blank_rows;
};

void PrintTo(const RasterCase& c, std::ostream* out)
{
    *out << c.name;
}

const RasterCase kCases[] = {
    {"monochrome_unencoded", &kMonoImage, Layout::Monochrome, 0, false},
    {"monochrome_packbits", &kMonoImage, Layout::Monochrome, 2, false},
    {"monochrome_blank_rows_skipped", &kMonoImage, Layout::Monochrome, 2, true},
    {"kcmy_planes_unencoded", &kColourImage, Layout::Kcmy, 0, false},
    {"kcmy_planes_packbits", &kColourImage, Layout::Kcmy, 2, false},
    {"contone_colour_unencoded", &kColourImage, Layout::ContoneColour, 0, false},
    {"contone_colour_packbits", &kColourImage, Layout::ContoneColour, 2, false},
    {"contone_gray_packbits", &kGrayImage, Layout::ContoneGray, 2, false},
};

class Raster : public ::testing::TestWithParam<std::tuple<RasterCase, Area>> {};

TEST_P(Raster, EveryPixelWhereTheImageSays)
{
    const auto& [c, area] = GetParam();
    const Plot plot{area};
    const Image& image = *c.image;
    const Preview preview =
        render(plot.job(image_job_part(plot, image, 20, 50, c.layout, c.method, c.skip_blank_rows)));
    EXPECT_TRUE(preview.report.unknown_commands.empty());
    EXPECT_TRUE(preview.report.notes.empty());
    // The image covers 20 to 28 mm across and 46 to 50 mm up; the four probes after it lie half a
    // millimetre beyond each side.
    expect_probes(preview.picture, every_pixel(image, 20, 50), c.name);
    // Nothing outside the image.
    expect_probes(preview.picture, {{19.5, 48, kWhite}, {28.5, 48, kWhite}, {24, 50.5, kWhite}, {24, 45.5, kWhite}},
                  c.name);
}

// Each case runs in both frames, 16 tests in all; the suffix keeps the names distinct, which
// GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Frames, Raster,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(kLandscape, kPortrait)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param).rotated ? "_rotated" : "_unrotated");
                         });

const Plot kPlot{kLandscape};
const Image kWhiteHole = {"KKKK", "K..K", "KKKK"};
// Reaches well past the images placed at (20, 50) and returns to pen 1. It uses kPlot, so it must
// be defined after it.
const std::string kBlueBox = "SP5PUPA" + kPlot.at(10, 30) + "RA" + kPlot.at(40, 60) + "SP1";

// Swaps the first ESC*v1N for the given mode. A part without it makes replace() throw
// std::out_of_range, as find() returns npos.
std::string with_transparency(const std::string& part, const std::string& mode)
{
    std::string s = part;
    const std::string opaque = ESC + "*v1N";
    s.replace(s.find(opaque), opaque.size(), ESC + "*v" + mode + "N");
    return s;
}

TEST(RasterTransparency, WhiteSourcePixelsLeaveThePageWhenTransparent)
{
    const std::string image = image_job_part(kPlot, kWhiteHole, 20, 50, Layout::Monochrome, 0);
    const Preview transparent = render(kPlot.job(kBlueBox + with_transparency(image, "0")));
    const Preview opaque = render(kPlot.job(kBlueBox + with_transparency(image, "1")));
    EXPECT_TRUE(near(at_mm(transparent.picture, 21.5, 48.5), kBlue));
    EXPECT_TRUE(near(at_mm(opaque.picture, 21.5, 48.5), kWhite));
    EXPECT_TRUE(near(at_mm(transparent.picture, 20.5, 49.5), kBlack));
}

// Red sent onto blue comes out black, where a plain overwrite would give red. The second probe is
// in the box but outside the 2 x 2 image and keeps its blue.
TEST(RasterMerge, MergedRasterCombinesWithThePage)
{
    std::string image = image_job_part(kPlot, {"RR", "RR"}, 20, 50, Layout::ContoneColour, 0);
    image.replace(image.find("TR0MC0;"), 7, "MC1,168;");
    const Preview preview = render(kPlot.job(kBlueBox + image));
    EXPECT_TRUE(near(at_mm(preview.picture, 20.5, 49.5), kBlack));
    EXPECT_TRUE(near(at_mm(preview.picture, 15, 40), kBlue));
}

// The sizes before h and V are decipoints, 720 to the inch: 566.93 is 20 mm and 283.46 is 10 mm.
// The byte 0x40 starts with bits 0 and 1, white then black, so with the pen at x = 30 black fills
// 10 to 20.
TEST(RasterScaling, ScaledRasterFillsItsDestination)
{
    // Two pixels scaled to 20 x 10 mm from the pen at (10, 40), the rows climbing from there.
    const std::string part = "PUPA" + kPlot.at(30, 40) + ESC + "%1A" + ESC + "*v1N" + ESC + "*r2s1T" + ESC +
                             "*t566.93h283.46V" + ESC + "*v255a255b255c0I" + ESC + "*v0a0b0c1I" + ESC + "*r3A" +
                             transfer(raw({0x40}), 0, 'W') + ESC + "*rC" + ESC + "%0B";
    const Preview preview = render(kPlot.job(part));
    // The first pixel sent is at the right; the second, black, at the left.
    expect_probes(preview.picture,
                  {{12, 41, kBlack}, {19, 49, kBlack}, {21, 45, kWhite}, {29, 45, kWhite}, {15, 51, kWhite}}, "scaled");
}

TEST(RasterBands, ATallImageHasNoSeams)
{
    // 4000 x 1200 black pixels at 1016 dpi: 100 x 30 mm, more than one band of rows.
    const std::string row(500, '\xff');
    std::string part = "PUPA" + kPlot.at(110, 20) + ESC + "%1A" + ESC + "*v1N" + ESC + "*r4000s1200T" + ESC +
                       "*t1016R" + ESC + "*v255a255b255c0I" + ESC + "*v0a0b0c1I" + ESC + "*r1A";
    const std::string sent = transfer(row, 2, 'W');
    for (int r = 0; r < 1200; ++r) part += sent;
    part += ESC + "*rC" + ESC + "%0B";
    const Preview preview = render(kPlot.job(part));
    const Picture& pic = preview.picture;
    const int k = 4;  // pixels to the millimetre
    int white = 0;
    // Picture rows count from the top, so 50 mm up is height - 200. The whole inside is scanned,
    // as a seam one row thin could slip between probes; a one-pixel border is left out, where
    // rounding may blur the edge.
    for (int y = pic.height() - 50 * k + 1; y < pic.height() - 20 * k - 1; ++y)
        for (int x = 10 * k + 1; x < 110 * k - 1; ++x)
            if (pic.pixel(x, y) != kBlack) ++white;
    EXPECT_EQ(white, 0);
}

}  // namespace
}  // namespace trv8::preview::test

// RTL rows in every compression method other programs send, rows a Y offset skips, and cursor
// moves: small hand-made rasters, every pixel probed.
#include <algorithm>
#include <map>

#include "preview_fixtures.h"

namespace trv8::preview::test {
namespace {

// A wide sheet (100 x 200 mm) in the default frame. RTL rows run from the leading edge (the
// bottom) up and their pixels from right to left; at 25.4 dpi a raster pixel is 1 mm (40 units).
const std::string kSheet = "IN;PS4000,8000;";
constexpr double kUnitsPerPixel = 40;
constexpr double kPen[2] = {6000, 1000};

Rgb at_units(const Picture& picture, double x, double y)
{
    const double k = picture.dpi() / 1016;
    return picture.pixel(static_cast<int>(x * k), static_cast<int>(picture.height() - y * k));
}

// The picture under pixel c of row r as sent, for a raster started at `origin`.
Rgb raster_pixel(const Picture& picture, std::size_t r, std::size_t c, const double* origin = kPen)
{
    return at_units(picture, origin[0] - (static_cast<double>(c) + 0.5) * kUnitsPerPixel,
                    origin[1] + (static_cast<double>(r) + 0.5) * kUnitsPerPixel);
}

// Rows as sent, '#' ink; the third repeats the second and the fifth is blank.
const std::vector<std::string> kRows = {"#..##...#######.", "..#....##......#", "..#....##......#", "########........",
                                        "................", ".#.#.#.#.#.#.#.#"};

std::string bits(const std::string& row)
{
    std::string bytes((row.size() + 7) / 8, '\0');
    for (std::size_t i = 0; i < row.size(); ++i)
        if (row[i] == '#') bytes[i / 8] = static_cast<char>(bytes[i / 8] | (0x80 >> (i % 8)));
    return bytes;
}

std::string run_length(const std::string& data)
{
    std::string out;
    for (std::size_t i = 0; i < data.size();) {
        std::size_t run = 1;
        while (i + run < data.size() && data[i + run] == data[i] && run < 256) ++run;
        out += static_cast<char>(run - 1);
        out += data[i];
        i += run;
    }
    return out;
}

// One command per changed byte: count 1, offset from the byte after the last replaced.
std::string delta_row(const std::string& data, const std::string& seed)
{
    std::string out;
    std::size_t last = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const char was = i < seed.size() ? seed[i] : '\0';
        if (data[i] == was) continue;
        std::size_t offset = i - last;
        out += static_cast<char>(std::min<std::size_t>(offset, 31));
        if (offset >= 31) {
            for (offset -= 31; offset >= 255; offset -= 255) out += '\xff';
            out += static_cast<char>(offset);
        }
        out += data[i];
        last = i + 1;
    }
    return out;
}

std::string adaptive_block(const std::vector<std::string>& rows)
{
    // Each row in another way: unencoded, run length, delta, duplicate, empty rows.
    std::string block, seed;
    const auto command = [&](int c, const std::string& data, std::size_t count) {
        block += static_cast<char>(c);
        block += static_cast<char>(count >> 8);
        block += static_cast<char>(count & 0xFF);
        block += data;
    };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string data = bits(rows[r]);
        if (data == seed) command(5, "", 1);
        else if (data.find_first_not_of('\0') == std::string::npos) command(4, "", 1);
        else if (r % 3 == 0) command(0, data, data.size());
        else if (r % 3 == 1) command(1, run_length(data), run_length(data).size());
        else command(3, delta_row(data, seed), delta_row(data, seed).size());
        seed = data;
    }
    return block;
}

std::string transfer(int method, const std::string& data)
{
    return ESC + "*b" + std::to_string(method) + "m" + std::to_string(data.size()) + "W" + data;
}

std::string raster(const std::string& setup, const std::string& rows)
{
    return kSheet + "PUPA" + std::to_string(int(kPen[0])) + "," + std::to_string(int(kPen[1])) + ESC + "%1A" + ESC +
           "*t25.4R" + setup + ESC + "*r1A" + rows + ESC + "*rC" + ESC + "%0B";
}

const std::string kBlackOnWhite = ESC + "*v1N" + ESC + "*v255a255b255c0I" + ESC + "*v0a0b0c1I";

class Method : public ::testing::TestWithParam<int> {};

TEST_P(Method, EveryPixelWhereTheRowsSay)
{
    const int method = GetParam();
    std::string rows, seed;
    if (method == 5) {
        rows = transfer(5, adaptive_block(kRows));
    } else {
        for (const std::string& row : kRows) {
            const std::string data = bits(row);
            // PackBits rows go as one literal run.
            const std::string packed = static_cast<char>(data.size() - 1) + data;
            rows += transfer(method, method == 1   ? run_length(data)
                                     : method == 2 ? packed
                                     : method == 3 ? delta_row(data, seed)
                                                   : data);
            seed = data;
        }
    }
    const Preview p = render(raster(kBlackOnWhite, rows));
    EXPECT_TRUE(p.report.notes.empty()) << p.report.notes.front();
    for (std::size_t r = 0; r < kRows.size(); ++r)
        for (std::size_t c = 0; c < kRows[r].size(); ++c)
            ASSERT_EQ(raster_pixel(p.picture, r, c), kRows[r][c] == '#' ? kBlack : kWhite) << "row " << r << " pixel " << c;
    EXPECT_EQ(raster_pixel(p.picture, kRows.size(), 0), kWhite) << "nothing after the last row";
}

INSTANTIATE_TEST_SUITE_P(Rtl, Method, ::testing::Values(0, 1, 2, 3, 5),
                         [](const auto& info) { return "method_" + std::to_string(info.param); });

TEST(RtlMethods, AYOffsetClearsTheSeedRowOfDeltaRows)
{
    // After the offset the seed is zero: a delta row replacing only its first byte leaves the
    // rest of the row without ink, though the row before was all ink.
    const std::string full = bits(std::string(16, '#'));
    const std::string rows =
        transfer(0, full) + ESC + "*b1Y" + transfer(3, std::string("\x00\xff", 2)) + transfer(3, "");
    const Preview p = render(raster(kBlackOnWhite, rows));
    EXPECT_EQ(raster_pixel(p.picture, 2, 0), kBlack);
    EXPECT_EQ(raster_pixel(p.picture, 2, 12), kWhite);
    EXPECT_EQ(raster_pixel(p.picture, 3, 12), kWhite) << "an empty delta row repeats its seed";
    EXPECT_EQ(raster_pixel(p.picture, 3, 0), kBlack);
}

// Rows a Y offset skips hold zero data, which a device prints by the layout.
struct ZeroRowCase {
    const char* name;
    std::string setup;
    std::string row;  // one row of data, four pixels
    Rgb skipped;      // what the two skipped rows show over the blue box
};

void PrintTo(const ZeroRowCase& c, std::ostream* out)
{
    *out << c.name;
}

const ZeroRowCase kZeroRows[] = {
    // Direct colour: zero is black.
    {"contone_rgb", ESC + "*v6W" + raw({0, 3, 8, 8, 8, 8}), std::string(4, '\xff') + std::string(8, '\xff'), kBlack},
    // Gray indices whose index 0 is black.
    {"contone_gray", ESC + "*v6W" + raw({0, 1, 8, 8, 8, 8}) + ESC + "*v0a0b0c0I" + ESC + "*v255a255b255c255I",
     std::string(4, '\xff'), kBlack},
    // Dithered black on white: zero is no ink, and white marks nothing, so the box shows.
    {"dithered_monochrome", ESC + "*v0N" + ESC + "*v255a255b255c0I" + ESC + "*v0a0b0c1I", raw({0xF0}), kBlue},
    // An indexed palette whose index 0 is green: zero is green ink.
    {"indexed_index_0_green", ESC + "*v0a255b0c0I" + ESC + "*v0a0b0c1I", raw({0xF0}), kGreen},
};

class ZeroRows : public ::testing::TestWithParam<ZeroRowCase> {};

TEST_P(ZeroRows, SkippedRowsPrintZeroDataAsTheDeviceDoes)
{
    const ZeroRowCase& c = GetParam();
    const std::string box = "SP5PUPA5000,500RA7000,2000SP1";
    const std::string rows = transfer(0, c.row) + ESC + "*b2Y" + transfer(0, c.row);
    std::string job = raster(c.setup, rows);
    job.insert(kSheet.size(), "NP8;" + box);
    const Preview p = render(job);
    for (std::size_t r : {1u, 2u})
        for (std::size_t x : {0u, 3u}) EXPECT_EQ(raster_pixel(p.picture, r, x), c.skipped) << "row " << r << " pixel " << x;
    EXPECT_EQ(raster_pixel(p.picture, 4, 0), kBlue) << "nothing after the last row";
}

INSTANTIATE_TEST_SUITE_P(Rtl, ZeroRows, ::testing::ValuesIn(kZeroRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RtlMethods, ARowShorterThanTheRasterIsFilledOutWithZeroData)
{
    // Four pixels wide; a row of one white pixel. In direct colour the other three are black,
    // in black-on-white indices they hold no ink.
    const std::string contone = raster(ESC + "*r4S" + ESC + "*v6W" + raw({0, 3, 8, 8, 8, 8}),
                                       transfer(0, std::string(3, '\xff')));
    const Preview c = render(contone);
    EXPECT_EQ(raster_pixel(c.picture, 0, 0), kWhite);
    EXPECT_EQ(raster_pixel(c.picture, 0, 1), kBlack);
    EXPECT_EQ(raster_pixel(c.picture, 0, 3), kBlack);
    EXPECT_EQ(raster_pixel(c.picture, 0, 4), kWhite) << "the raster ends at its width";
    const Preview m = render(raster(ESC + "*r16S" + kBlackOnWhite, transfer(0, raw({0xFF}))));
    EXPECT_EQ(raster_pixel(m.picture, 0, 7), kBlack);
    EXPECT_EQ(raster_pixel(m.picture, 0, 8), kWhite);
}

TEST(RtlMethods, CursorMovesPlaceTheRaster)
{
    // From the first row's first pixel at the lower right corner: 300 units to the inch by
    // default, 100 across (left) and 200 up; then ESC&u: 25.4 units to the inch, 10 mm more up.
    const std::string job = kSheet + ESC + "%0A" + ESC + "*t25.4R" + kBlackOnWhite + ESC + "*p100x200Y" + ESC +
                            "&u254D" + ESC + "*p+100Y" + ESC + "*r1A" + transfer(0, raw({0x80})) + ESC + "*rC" + ESC +
                            "%0B";
    const Preview p = render(job);
    const double origin[2] = {8000 - 100 * 1016 / 300.0, 200 * 1016 / 300.0 + 400};
    EXPECT_EQ(raster_pixel(p.picture, 0, 0, origin), kBlack);
    EXPECT_EQ(raster_pixel(p.picture, 1, 0, origin), kWhite);
    EXPECT_EQ(raster_pixel(p.picture, 0, 1, origin), kWhite);
}

}  // namespace
}  // namespace trv8::preview::test

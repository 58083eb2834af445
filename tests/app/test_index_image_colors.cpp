// Index images plotted through the driver module: a gray or palette file prints the colours of
// the file in every colour system, read back as contone colour rows from the job.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "decoder/decoder.h"
#include "image_fixtures.h"
#include "trv8plot_fixture.h"

namespace {

using namespace trv8::test;
namespace images = trv8::input::testing;
using Bytes = std::vector<std::uint8_t>;

void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// The rows of the job's first raster, each decompressed and cut at `bytes`, where the plotter
// clips them (bitonal rows come padded to whole bytes of pixels).
std::vector<Bytes> raster_rows(const std::string& job, std::size_t bytes) {
    std::vector<Bytes> rows;
    for (const trv8::decoder::Piece& p :
         trv8::decoder::decode(std::span(reinterpret_cast<const std::uint8_t*>(job.data()), job.size()))) {
        if (p.is_escape("*r", 'C')) break;
        if (p.kind != trv8::decoder::Kind::RasterTransfer) continue;
        Bytes row = trv8::decoder::decompress_row(p.raster->method, p.data);
        row.resize(std::min(row.size(), bytes));
        rows.push_back(row);
    }
    return rows;
}

using Rgb = images::Rgb;
constexpr Rgb white{255, 255, 255}, black{0, 0, 0}, red{255, 0, 0}, blue{0, 0, 255}, dark{51, 51, 51},
    light{204, 204, 204};

// Two rows of four pixels, top first, in colours every palette of the plot holds exactly.
const Rgb picture[2][4] = {{white, black, red, dark}, {blue, white, black, light}};

// The rows the plotter gets: the last row first, each from its right end, one RGB triple a
// pixel; in colour system 2 each pixel is ink (black) or paper.
std::vector<Bytes> expected_rows(int color_system, bool gray) {
    std::vector<Bytes> rows;
    for (int y = 1; y >= 0; --y) {
        Bytes row;
        for (int x = 3; x >= 0; --x) {
            Rgb c = picture[y][x];
            if (gray) c = {c.r, c.r, c.r};  // the gray file holds the red component as its level
            if (color_system == 2) c = 299 * c.r + 587 * c.g + 114 * c.b < 128 * 1000 ? black : white;
            row.insert(row.end(), {c.r, c.g, c.b});
        }
        rows.push_back(row);
    }
    return rows;
}

TEST_F(Trv8plot, IndexImagesPrintTheColoursOfTheirFileInEveryColourSystem) {
    const std::vector<Rgb> palette{light, red, white, blue, dark, black};  // in no particular order
    std::vector<std::uint8_t> indices, levels;
    for (const auto& row : picture)
        for (const Rgb& c : row) {
            for (std::size_t i = 0; i < palette.size(); ++i)
                if (palette[i].r == c.r && palette[i].g == c.g && palette[i].b == c.b)
                    indices.push_back(static_cast<std::uint8_t>(i));
            levels.push_back(c.r);
        }
    images::write_palette_png(dir / "palette.png", 4, 2, indices, palette);
    images::write_gray_png(dir / "gray.png", 4, 2, levels);
    for (const char* file : {"palette.png", "gray.png"})
        for (int system : {0, 1, 2}) {
            const std::string name = std::string(file) + ", colour system " + std::to_string(system);
            write(dir / "c.json", R"({"res_color_mem": {"color_mode": )" + std::to_string(system) +
                                      R"(, "color_code": 4, "depth_code": 3}})");
            write(dir / "d.json",
                  std::string(R"({"primitives": [{"type": "index_image", "file": ")") + file +
                      R"(", "position": [1000, 1000]}]})");
            Outcome r = run("plot --config c.json --drawing d.json -o job.prn");
            ASSERT_EQ(0, r.exit_code) << name << ": " << r.err;
            EXPECT_EQ(expected_rows(system, std::string(file) == "gray.png"), raster_rows(slurp(dir / "job.prn"), 3 * 4))
                << name;
        }
}

}  // namespace

// The dither against plane bytes computed apart from the driver (dither_planes/, made by the
// script there from the published tone curve and threshold matrix): a gray and a colour ramp,
// in colour and monochrome, sent through the raster output and read back from the job.
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "raster_fixture.h"

namespace trv8::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The fixture's planes by case, row and plane.
using Expected_Planes = std::map<std::tuple<std::string, int, int>, Bytes>;

Bytes from_hex(const std::string& hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

Expected_Planes read_fixture() {
    Expected_Planes planes;
    std::ifstream in(DITHER_PLANES);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name, hex;
        int row = 0, plane = 0;
        fields >> name >> row >> plane >> hex;
        planes[{name, row, plane}] = from_hex(hex);
    }
    return planes;
}

constexpr std::size_t width = 4096, rows = 16;

// Every value at each of the 16 matrix columns: value x / 16 at pixel x, as the script lays it.
Bytes ramp_row(bool colour) {
    Bytes rgb;
    for (std::size_t x = 0; x < width; ++x) {
        const auto v = static_cast<int>(x / 16);
        if (colour)
            rgb.insert(rgb.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>((v + 85) % 256),
                                   static_cast<std::uint8_t>((v * 7 + 170) % 256)});
        else
            rgb.insert(rgb.end(), 3, static_cast<std::uint8_t>(v));
    }
    return rgb;
}

class Dither_Fixture : public Raster_Test {};

TEST_F(Dither_Fixture, RampsGiveThePlanesComputedFromThePublishedTables) {
    const Expected_Planes expected = read_fixture();
    ASSERT_EQ(2 * rows * (3 + 1), expected.size()) << DITHER_PLANES;  // two ramps: three planes and one
    const struct {
        const char* name;
        bool colour_ramp;
        Raster_Mode mode;
    } cases[] = {{"gray-colour", false, dithered_color},
                 {"gray-mono", false, dithered_mono},
                 {"colour-colour", true, dithered_color},
                 {"colour-mono", true, dithered_mono}};
    for (const auto& c : cases) {
        renew();
        configure(c.mode);
        start();
        driver->m_raster.merge = false;
        driver->begin_raster(static_cast<std::int32_t>(width), static_cast<std::int32_t>(rows), 120, 60, 600);
        const Bytes row = ramp_row(c.colour_ramp);
        for (std::size_t r = 0; r < rows; ++r)
            driver->send_raster_row(static_cast<std::int32_t>(width), row.data(), 24, 0, 0, 0);
        driver->end_raster();
        const Read_Raster sent = read_raster(written());
        ASSERT_EQ(rows, sent.rows.size()) << c.name;
        const bool colour = c.mode.color_code == 4;
        for (std::size_t r = 0; r < rows; ++r) {
            ASSERT_EQ(colour ? 4u : 1u, sent.rows[r].size()) << c.name << " row " << r;
            for (int p = 0; p < (colour ? 3 : 1); ++p) {
                const auto it = expected.find({c.name, static_cast<int>(r), p});
                ASSERT_NE(expected.end(), it) << c.name << " row " << r << " plane " << p;
                EXPECT_EQ(it->second, sent.rows[r][static_cast<std::size_t>(colour ? p + 1 : p)])
                    << c.name << " row " << r << " plane " << p;
            }
        }
    }
}

}  // namespace
}  // namespace trv8::test

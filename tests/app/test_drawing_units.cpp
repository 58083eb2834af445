// A drawing in millimetres or inches keeps its size on paper whatever the resolution: the length
// of a line is read back from the job in plotter units (40 to the millimetre).
#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include <nlohmann/json.hpp>

#include "decoder/decoder.h"
#include "trv8plot_fixture.h"

namespace {

using namespace trv8::test;

void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

constexpr double plotter_units_per_mm = 40;

// The length in millimetres of the job's one polyline: its dots, through the scaling the job
// sets up (SC maps user units onto the IP frame of plotter units).
double line_millimetres(const std::string& job) {
    std::vector<long> frame, scale;
    std::vector<trv8::decoder::PePoint> points;
    for (const trv8::decoder::Piece& p :
         trv8::decoder::decode(std::span(reinterpret_cast<const std::uint8_t*>(job.data()), job.size()))) {
        if (p.is_hpgl("IP")) frame = p.ints();
        if (p.is_hpgl("SC")) scale = p.ints();
        if (p.is_hpgl("PE")) points = p.pe_points();
    }
    if (frame.size() != 4 || scale.size() != 4 || points.size() != 2) {
        ADD_FAILURE() << "the job has no frame, scaling and line of two points";
        return 0;
    }
    const double across = std::abs(frame[2] - frame[0]) / double(scale[1] - scale[0]);
    const double up = std::abs(frame[3] - frame[1]) / double(scale[3] - scale[2]);
    const double dx = (points[1].real_x() - points[0].real_x()) * across;
    const double dy = (points[1].real_y() - points[0].real_y()) * up;
    return std::hypot(dx, dy) / plotter_units_per_mm;
}

struct Units_Case {
    const char* name;
    const char* drawing;
    double length;       // of its line, in the drawing's unit
    double mm_per_unit;  // 0: a dot, whatever the device makes it
};

// How the job is set up, and the dots per inch the device then has.
struct Device_Setup {
    std::string arguments;
    double dpi;
};

TEST_F(Trv8plot, ADrawingInMillimetresOrInchesKeepsItsSizeAtEveryResolution) {
    const Units_Case cases[] = {
        // 300 and 400 across and up: 500 long, 510 mm across on a sheet 584 mm wide.
        {"mm", R"({"units": "mm", "primitives": [{"type": "polyline", "points": [[210, 20], [510, 420.0]]}]})", 500, 1},
        {"mm given after the primitives",
         R"({"primitives": [{"type": "polyline", "points": [[210, 20], [510, 420]]}], "units": "mm"})", 500, 1},
        {"in", R"({"units": "in", "primitives": [{"type": "polyline", "points": [[0.5, 1], [12.5, 17]]}]})", 20,
         25.4},
        {"dots", R"({"units": "dots", "primitives": [{"type": "polyline", "points": [[210, 20], [510, 420]]}]})", 500,
         0},
        {"no units", R"({"primitives": [{"type": "polyline", "points": [[210, 20], [510, 420]]}]})", 500, 0},
    };
    // A device with physical pens draws in plotter units, whatever its resolution says.
    nlohmann::json pens = nlohmann::json::parse(slurp(fs::path(TRV8_SOURCE_DIR) / "data/default_config.json"));
    pens["capabilities"]["physical_pens"] = 8;
    write(dir / "pens.json", pens.dump());
    const Device_Setup setups[] = {{"--resolution 300", 300}, {"--resolution 600", 600}, {"--config pens.json", 1016}};
    for (const Units_Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(dir / "d.json", c.drawing);
        for (const Device_Setup& setup : setups) {
            SCOPED_TRACE(setup.arguments);
            Outcome r = run("plot --drawing d.json " + setup.arguments + " -o job.prn");
            ASSERT_EQ(0, r.exit_code) << r.err;
            // Inside the window of every device: no warning that it is cut off.
            EXPECT_EQ("", r.err);
            const double mm = c.length * (c.mm_per_unit > 0 ? c.mm_per_unit : 25.4 / setup.dpi);
            // Each end is rounded to the nearest dot across and up, and the frame to whole units:
            // within two dots.
            EXPECT_NEAR(mm, line_millimetres(slurp(dir / "job.prn")), 2 * 25.4 / setup.dpi);
        }
    }
}

TEST_F(Trv8plot, AnUnknownUnitOrALengthBeyondTheRangeInDotsIsRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"primitives": [], "units": "cm"})", "d.json: units: expected one of \"dots\", \"mm\", \"in\", got \"cm\""},
        {R"({"units": 25.4, "primitives": []})", "d.json: units: expected one of \"dots\", \"mm\", \"in\", got 25.4"},
        // A billion dots at 600 dpi is 42333333.33 mm: a value that would overflow once scaled
        // is refused in the drawing's unit.
        {R"({"units": "mm", "primitives": [{"type": "polyline", "points": [[0, 0], [0, 1e12]]}]})",
         "d.json: primitives[0].points[1][1]: expected a number from -42333333.333333336 to 42333333.333333336, got "
         "1000000000000.0"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        write(dir / "d.json", text);
        Outcome r = run("plot --drawing d.json -o job.prn");
        EXPECT_EQ(1, r.exit_code);
        EXPECT_EQ("trv8plot: " + std::string(message) + "\n", r.err);
        EXPECT_FALSE(fs::exists(dir / "job.prn"));
    }
}

}  // namespace

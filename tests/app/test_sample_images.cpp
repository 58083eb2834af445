// The images of the sample drawing, plotted through the driver module in each raster mode of the
// default model: the job carries a raster for each, and the preview shows each one upright in
// the box the drawing gives it. Expectations come from the drawing's own pixels, so a turned,
// mirrored or misplaced image fails whatever the pictures hold.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <variant>

#include "decoder/decoder.h"
#include "driver/dither.h"
#include "input/configuration.h"
#include "input/drawing.h"
#include "plot_command.h"
#include "preview/preview.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr double dots_per_inch = 600;  // the default configuration's resolution
constexpr double preview_dpi = 50;

struct Color {
    double r = 0, g = 0, b = 0;
};

// How a mode prints a picture's pixel, as the preview shows it on average over many dots.
enum class Tone {
    contone_color,   // as it is
    contone_gray,    // its gray
    dithered_color,  // each component through the dither's tone curve
    dithered_gray,   // its gray through the tone curve
    lightness,       // only its gray through the tone curve is checked
    two_level,       // ink where darker than middle gray
};

Color printed(Tone tone, HT_RGB32 p) {
    const auto t = [](std::uint8_t v) { return double(dither::tone[v]); };
    const std::uint8_t gray = dither::gray(p.r, p.g, p.b);
    switch (tone) {
        case Tone::contone_color: return {double(p.r), double(p.g), double(p.b)};
        case Tone::contone_gray: return {double(gray), double(gray), double(gray)};
        case Tone::dithered_color: return {t(p.r), t(p.g), t(p.b)};
        case Tone::dithered_gray:
        case Tone::lightness: return {t(gray), t(gray), t(gray)};
        case Tone::two_level: {
            const double v = gray < 128 ? 0 : 255;
            return {v, v, v};
        }
    }
    return {};
}

bool checks_hue(Tone tone) { return tone == Tone::contone_color || tone == Tone::dithered_color; }

// A picture the drawing places: its box in device dots, its pixel at (u, v) in [0, 1), u across
// from the left, v down from the top, and the cells it is compared in: a photo in a few large
// ones, a line drawing in smaller ones so that its strokes tell one part from another.
struct Placed_Image {
    std::string name;
    bool bitonal = false;
    std::int64_t left = 0, top = 0, width = 0, height = 0;
    std::function<HT_RGB32(double u, double v)> pixel;
    int columns = 6, rows = 4;
};

std::vector<Placed_Image> placed_images(const trv8::input::Drawing& drawing) {
    std::vector<Placed_Image> images;
    for (const trv8::input::Primitive& primitive : drawing.primitives) {
        if (const auto* shared = std::get_if<trv8::input::Shared_Image>(&primitive.shape)) {
            const HT_Shared_Image& image = *shared->image;
            images.push_back({"shared image", false, shared->position.x, shared->position.y, image.width, image.height,
                              [&image](double u, double v) {
                                  const auto x = static_cast<std::size_t>(u * image.pixel_width);
                                  const auto y = static_cast<std::size_t>(v * image.pixel_height);
                                  return image.pixels[y * static_cast<std::size_t>(image.pixel_width) + x];
                              }});
        } else if (const auto* bitonal = std::get_if<trv8::input::Bitonal_Image>(&primitive.shape)) {
            const std::int64_t width = bitonal->second.x - bitonal->first.x + 1;
            const std::int64_t height = bitonal->first.y - bitonal->second.y + 1;
            images.push_back({"bitonal image", true, bitonal->first.x, bitonal->first.y, width, height,
                              [bitonal, width, height](double u, double v) {
                                  const auto x = static_cast<std::size_t>(u * double(width));
                                  const auto y = static_cast<std::size_t>(v * double(height));
                                  const std::uint8_t byte =
                                      bitonal->rows[y * static_cast<std::size_t>(bitonal->row_bytes) + x / 8];
                                  const bool ink = byte & (0x80u >> (x % 8));
                                  return ink ? HT_RGB32::rgb(0, 0, 0) : HT_RGB32::rgb(255, 255, 255);
                              },
                              6, 6});
        }
    }
    return images;
}

// Each cell is compared inside a margin, away from its neighbours.
constexpr double margin = 0.12;  // of a cell's side
using Cells = std::vector<Color>;  // row by row

struct Cell_Span {
    double u0, u1, v0, v1;
};
Cell_Span cell_span(const Placed_Image& image, int column, int row) {
    const double w = 1.0 / image.columns, h = 1.0 / image.rows;
    return {(column + margin) * w, (column + 1 - margin) * w, (row + margin) * h, (row + 1 - margin) * h};
}

// Where a point of the picture is taken from: itself, or the picture turned or mirrored.
using Turn = std::function<std::pair<double, double>(double u, double v)>;

// The cells as the mode should print the picture, sampled on a fine grid of the picture.
Cells expected_cells(const Placed_Image& image, Tone tone, const Turn& turn) {
    constexpr int samples = 40;
    Cells cells;
    for (int row = 0; row < image.rows; ++row)
        for (int column = 0; column < image.columns; ++column) {
            const Cell_Span s = cell_span(image, column, row);
            Color sum;
            for (int j = 0; j < samples; ++j)
                for (int i = 0; i < samples; ++i) {
                    const double u = s.u0 + (s.u1 - s.u0) * (i + 0.5) / samples;
                    const auto [tu, tv] = turn(u, s.v0 + (s.v1 - s.v0) * (j + 0.5) / samples);
                    const Color c = printed(tone, image.pixel(tu, tv));
                    sum.r += c.r, sum.g += c.g, sum.b += c.b;
                }
            const double n = samples * samples;
            cells.push_back({sum.r / n, sum.g / n, sum.b / n});
        }
    return cells;
}

// The cells as the preview shows them: the mean of the picture pixels whose centres lie in
// each cell's span. The preview covers the printable area, whose lower left is device (0, 0).
Cells preview_cells(const trv8::preview::Picture& picture, const Placed_Image& image, double window_height) {
    const double scale = picture.dpi() / dots_per_inch;
    Cells cells;
    for (int row = 0; row < image.rows; ++row)
        for (int column = 0; column < image.columns; ++column) {
            const Cell_Span s = cell_span(image, column, row);
            const double x0 = (double(image.left) + s.u0 * double(image.width)) * scale;
            const double x1 = (double(image.left) + s.u1 * double(image.width)) * scale;
            const double y0 = (window_height - double(image.top) + s.v0 * double(image.height)) * scale;
            const double y1 = (window_height - double(image.top) + s.v1 * double(image.height)) * scale;
            Color sum;
            int n = 0;
            for (int y = int(std::ceil(y0 - 0.5)); y + 0.5 <= y1; ++y)
                for (int x = int(std::ceil(x0 - 0.5)); x + 0.5 <= x1; ++x) {
                    const trv8::preview::Rgb p = picture.pixel(x, y);
                    sum.r += p.r, sum.g += p.g, sum.b += p.b;
                    ++n;
                }
            cells.push_back(n ? Color{sum.r / n, sum.g / n, sum.b / n} : Color{-1000, -1000, -1000});
        }
    return cells;
}

double lightness(const Color& c) { return 0.30 * c.r + 0.59 * c.g + 0.11 * c.b; }

// The largest difference of two cell sets, per component with the hue, else in lightness.
double difference(const Cells& a, const Cells& b, bool hue) {
    double worst = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const Color &p = a[i], &q = b[i];
        if (hue)
            worst = std::max({worst, std::fabs(p.r - q.r), std::fabs(p.g - q.g), std::fabs(p.b - q.b)});
        else
            worst = std::max(worst, std::fabs(lightness(p) - lightness(q)));
    }
    return worst;
}

// The palette of the image conversion (a six-level cube and grays at quality 4, which turns
// dark greens gray), dithering and the preview's resampling move a cell's mean by up to about 19;
// a turned, mirrored or displaced picture moves some cell by far more (the test checks that too).
constexpr double tolerance = 25;

// One raster image of the job: its destination size in decipoints and the rows transferred.
struct Job_Raster {
    double width = 0, height = 0;
    int transfers = 0;
};

std::vector<Job_Raster> job_rasters(const std::vector<trv8::decoder::Piece>& pieces) {
    std::vector<Job_Raster> rasters;
    Job_Raster current;
    for (const trv8::decoder::Piece& p : pieces) {
        if (p.is_escape("*t", 'V')) current.width = p.esc_value('h').value_or(0), current.height = *p.esc_value('V');
        if (p.kind == trv8::decoder::Kind::RasterTransfer && p.raster && p.raster->form == 'W') ++current.transfers;
        if (p.is_escape("*r", 'C')) {
            rasters.push_back(current);
            current = {};
        }
    }
    return rasters;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Raster_Mode {
    const char* name;
    Json settings;  // merged into the default configuration
    Tone photo_tone;
    const char* drawing = nullptr;  // a drawing of its own; none: the sample drawing
};

void PrintTo(const Raster_Mode& mode, std::ostream* out) { *out << mode.name; }

class SampleImages : public ::testing::TestWithParam<Raster_Mode> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("trv8sample_" + std::to_string(::getpid()) + "_" + GetParam().name);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// A landscape sheet, plotted without the page frame's quarter turn, with both images of the
// sample on it.
constexpr const char* landscape_drawing = R"({"primitives": [
    {"type": "shared_image", "file": ")" TRV8_SOURCE_DIR R"(/data/images/sample_photo.jpg",
     "position": [600, 6000], "size": [3600, 2700]},
    {"type": "bitonal_image", "file": ")" TRV8_SOURCE_DIR R"(/data/images/sample_scan.png",
     "position": [5400, 5000], "size": [3000, 3000]}
]})";

TEST_P(SampleImages, EachImageIsInTheJobAndUprightInItsBox) {
    const Raster_Mode& mode = GetParam();
    Json config = Json::parse(trv8::input::default_configuration_json());
    config.merge_patch(mode.settings);
    std::ofstream(dir / "config.json", std::ios::binary) << config.dump(2);

    trv8::input::Drawing drawing = trv8::input::load_sample_drawing();
    trv8::app::Plot_Options options;
    if (mode.drawing) {
        std::ofstream(dir / "drawing.json", std::ios::binary) << mode.drawing;
        options.drawing = dir / "drawing.json";
        drawing = trv8::input::load_drawing(mode.drawing, "drawing.json", dir);
    }
    options.config = dir / "config.json";
    options.destination = (dir / "job.prn").string();
    options.module = fs::path(DRIVER_MODULE);
    std::ostringstream out, err;
    ASSERT_EQ(0, trv8::app::run_plot(options, out, err)) << err.str();
    const std::string job = slurp(dir / "job.prn");
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(job.data()), job.size());

    const std::vector<Placed_Image> images = placed_images(drawing);
    ASSERT_EQ(2u, images.size());

    // Each image is one or more rasters of rows across its whole destination.
    const std::vector<Job_Raster> rasters = job_rasters(trv8::decoder::decode(bytes));
    for (const Placed_Image& image : images) {
        SCOPED_TRACE(image.name);
        const double width = double(image.width) / dots_per_inch * 720;
        const double height = double(image.height) / dots_per_inch * 720;
        double covered = 0;
        int transfers = 0;
        for (const Job_Raster& r : rasters)
            if (std::fabs(r.width - width) <= 1) covered += r.height, transfers += r.transfers;
        EXPECT_NEAR(height, covered, 3);
        EXPECT_GT(transfers, 0);
    }

    const auto area = config["media"]["printable_area"];
    const double window_height = (area[3].get<double>() - area[2].get<double>()) / 25.4 * dots_per_inch;
    const trv8::preview::Preview preview = trv8::preview::render_preview(bytes, {preview_dpi});
    for (const Placed_Image& image : images) {
        SCOPED_TRACE(image.name);
        // Black and white print as they are in every mode.
        const Tone tone = image.bitonal ? Tone::contone_gray : mode.photo_tone;
        const bool hue = checks_hue(tone);
        const Cells expected = expected_cells(image, tone, [](double u, double v) { return std::pair(u, v); });
        EXPECT_LE(difference(expected, preview_cells(preview.picture, image, window_height), hue), tolerance);
        // The cells tell the picture from itself turned or mirrored, so the check above would see it.
        const Turn others[] = {
            [](double u, double v) { return std::pair(1 - 1e-9 - u, 1 - 1e-9 - v); },
            [](double u, double v) { return std::pair(1 - 1e-9 - u, v); },
            [](double u, double v) { return std::pair(u, 1 - 1e-9 - v); },
        };
        for (const Turn& other : others)
            EXPECT_GT(difference(expected, expected_cells(image, tone, other), hue), 2 * tolerance);
    }
}

// The default model's raster modes: dithered or contone, colour or monochrome raster, the
// gray switch, the colour systems, and a sheet plotted without the quarter turn.
INSTANTIATE_TEST_SUITE_P(
    DefaultModel, SampleImages,
    ::testing::Values(
        Raster_Mode{"DitheredColour", Json::object(), Tone::dithered_color},
        Raster_Mode{"ContoneColour", {{"res_color_mem", {{"depth_code", 3}}}}, Tone::contone_color},
        Raster_Mode{"DitheredMonochrome", {{"res_color_mem", {{"color_code", 0}}}}, Tone::dithered_gray},
        Raster_Mode{"ContoneGray", {{"res_color_mem", {{"color_code", 0}, {"depth_code", 3}}}}, Tone::contone_gray},
        Raster_Mode{"TwoLevelRaster", {{"res_color_mem", {{"depth_code", 1}}}}, Tone::dithered_color},
        Raster_Mode{"GraySwitchOn", {{"custom", {{"GraySW", 1}}}}, Tone::lightness},
        Raster_Mode{"OnePenColourSystem", {{"res_color_mem", {{"color_mode", 2}}}}, Tone::two_level},
        Raster_Mode{"RendererPaletteColourSystem", {{"res_color_mem", {{"color_mode", 0}}}}, Tone::dithered_color},
        Raster_Mode{"LandscapeSheet",
                    {{"media", {{"size", "A3_横"}, {"printable_area", {0, 420, 0, 297}}}}},
                    Tone::dithered_color, landscape_drawing}),
    [](const ::testing::TestParamInfo<Raster_Mode>& info) { return std::string(info.param.name); });

}  // namespace

// Byte fixtures and pixel probes for preview tests.
//
// Jobs are written the way the driver frames a page at 1016 dots per inch: one user unit is one
// plotter unit (1/40 mm), the printable area W x H mm is framed with PS, IP, SC, IW and
// PUPA0,0PR (and RO90 when rotated), and a point (x, y) of the drawing, in mm from the lower
// left corner of the area, is written as plot X = 40 W - 40 x, Y = 40 y. Both frames show the
// drawing upright, so probes take the same drawing coordinates in either.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "decoder/decoder.h"
#include "preview/preview.h"

namespace trv8::preview {

inline std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "rgb(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

namespace test {

// Separate constants so that "\x1b" never swallows the hex digits of the text after it.
inline const std::string ESC = "\x1b";
inline const std::string DC2 = "\x12";
inline std::string device(std::string_view payload)
{
    return ESC + DC2 + std::string(payload) + ESC + " ";
}

inline const Rgb kWhite{255, 255, 255};
inline const Rgb kBlack{0, 0, 0};
inline const Rgb kRed{255, 0, 0};
inline const Rgb kGreen{0, 255, 0};
inline const Rgb kBlue{0, 0, 255};
inline const Rgb kCyan{0, 255, 255};
inline const Rgb kMagenta{255, 0, 255};
inline const Rgb kYellow{255, 255, 0};

inline std::string raw(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

// The polyline-encoded number form of the public HP-GL/2 definition.
inline std::string pe_number(long v, bool seven_bit)
{
    std::uint64_t u = v >= 0 ? 2 * static_cast<std::uint64_t>(v) : 2 * static_cast<std::uint64_t>(-v) + 1;
    const std::uint64_t base = seven_bit ? 32 : 64;
    std::string out;
    while (u >= base) {
        out += static_cast<char>(63 + u % base);
        u /= base;
    }
    out += static_cast<char>((seven_bit ? 95 : 191) + u);
    return out;
}

struct Area {
    double width_mm;
    double height_mm;
    bool rotated;
};
inline void PrintTo(const Area& a, std::ostream* out)
{
    *out << a.width_mm << " x " << a.height_mm << " mm" << (a.rotated ? " rotated" : "");
}
inline const Area kLandscape{120, 80, false};  // the frame the driver writes for a wide area
inline const Area kPortrait{80, 120, true};  // and for a tall one: RO90

inline long units(double mm)
{
    return std::lround(mm * 40);
}

// A drawing's coordinates in one area's frame.
struct Plot {
    Area area;
    long X(double x_mm) const { return units(area.width_mm) - units(x_mm); }
    long Y(double y_mm) const { return units(y_mm); }
    // "x,y" of a point of the drawing.
    std::string at(double x_mm, double y_mm) const { return std::to_string(X(x_mm)) + "," + std::to_string(Y(y_mm)); }
    // PU to the first point, PD through the rest.
    std::string polyline(std::initializer_list<std::pair<double, double>> points) const
    {
        std::string s;
        bool first = true;
        for (const auto& [x, y] : points) {
            s += (first ? "PUPA" : "PDPA") + at(x, y);
            first = false;
        }
        return s;
    }
    std::string frame() const
    {
        const long w = units(area.width_mm), h = units(area.height_mm);
        std::string s = "PS" + std::to_string(h) + "," + std::to_string(w);
        s += area.rotated ? "IP0," + std::to_string(h) + "," + std::to_string(w) + ",0"
                          : "IP" + std::to_string(w) + ",0,0," + std::to_string(h);
        s += "SC0," + std::to_string(w) + ",0," + std::to_string(h) + "IW;PUPA0,0PR";
        if (area.rotated) s += "RO90";
        return s;
    }
    // A page: frame, black pen 1 at the page start, then the body.
    std::string job(std::string_view body) const
    {
        return ESC + "%0B;BP;IN;" + frame() + "NP8PC1,0,0,0SP1PUPA0,0" + std::string(body);
    }
};

inline constexpr double kDpi = 101.6;  // 4 pixels to the millimetre

inline Preview render(std::string_view job, double dpi = kDpi)
{
    const std::vector<std::uint8_t> bytes(job.begin(), job.end());
    return render_preview(bytes, PreviewOptions{dpi});
}

// The pixel under a point of the drawing, mm from the lower left corner of the area.
inline Rgb at_mm(const Picture& picture, double x_mm, double y_mm)
{
    const double k = picture.dpi() / 25.4;
    return picture.pixel(static_cast<int>(std::floor(x_mm * k)),
                         static_cast<int>(std::floor(picture.height() - y_mm * k)));
}

inline ::testing::AssertionResult near(Rgb actual, Rgb expected, int tolerance = 40)
{
    const auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
        return ::testing::AssertionFailure() << actual << " where " << expected << " was expected";
    return ::testing::AssertionSuccess();
}

// A point of the drawing and the colour expected there.
struct Probe {
    double x_mm, y_mm;
    Rgb colour;
};

inline void expect_probes(const Picture& picture, const std::vector<Probe>& probes, const std::string& what)
{
    for (const Probe& p : probes)
        EXPECT_TRUE(near(at_mm(picture, p.x_mm, p.y_mm), p.colour))
            << what << " at (" << p.x_mm << ", " << p.y_mm << ") mm";
}

}  // namespace test
}  // namespace trv8::preview

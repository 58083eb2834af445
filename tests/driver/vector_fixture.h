#pragma once
// A driver in the middle of a picture, for the attribute logic and the vector drawing actions:
// configured, established and begun, its page start forgotten; what it writes next is read
// back as decoded HP-GL/2.

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "configured_driver.h"
#include "decoder/decoder.h"
#include "description/custom_settings_schema.h"

namespace trv8::test {

using Commands = std::vector<std::string>;
using Set_Attributes = std::function<void(HT_Rendition_Attributes&)>;

inline HT_RGB32 rgb(int r, int g, int b) {
    return HT_RGB32::rgb(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
}

class Vector_Test : public Configured_Driver_Test {
protected:
    void SetUp() override {
        Configured_Driver_Test::SetUp();
        set_item(*host, setting_key::Emulation, 1);
        set_resolution(600, 600);
        set_color_mode(1);
        set_item(*host, setting_key::GraySW, 0);  // dynamic pens
        set_item(*host, setting_key::CanDoGraySW, 1);
    }

    // Taken by the driver only while the device has no physical pens.
    void set_resolution(float x, float y) {
        auto& current = config().get_res_color_mem_configuration()->current;
        current.resolution[0] = x, current.resolution[1] = y;
    }
    void set_color_mode(int mode) { config().get_res_color_mem_configuration()->current.color_mode = mode; }
    void set_physical_pens(std::vector<HT_Physical_Pen> pens) {
        host->get_plotter_capabilities()->get_phys_pen_capabilities()->set_pen_count(static_cast<int>(pens.size()));
        config().get_phys_pen_configuration()->pens = std::move(pens);
    }
    void set_encoded_polylines() { set_capability(*host, setting_key::Optional_HPGL2_Cmds_Supported, 1); }

    // Defines the driver, establishes the window and begins the picture; the writes so far
    // are forgotten.
    void begin() {
        redefine();
        driver->establish_all();
        driver->begin_picture_all({u"doc"});
        io->writes.clear();
    }

    HT_Rendition rendition(const Set_Attributes& set = {}) const {
        HT_Rendition r(driver);
        if (set) set(r.modify());
        return r;
    }

    // What was written since the last call, decoded.
    std::vector<decoder::Piece> pieces() {
        std::string bytes;
        for (const std::string& w : take()) bytes += w;
        return decoder::decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
    // The HP-GL/2 commands written since the last call, as written ("PA10,20").
    Commands commands() { return decoder::hpgl_commands(pieces()); }

    // The plot x of device x.
    long plot_x(long device_x) const { return driver->current_renderer_options().window_extent().x_max - device_x; }
    std::string pa(long device_x, long device_y) const {
        return "PA" + std::to_string(plot_x(device_x)) + "," + std::to_string(device_y);
    }
};

// The commands that begin with one of the prefixes, in order.
inline Commands only(const Commands& all, std::initializer_list<const char*> prefixes) {
    Commands out;
    for (const std::string& c : all)
        for (const char* p : prefixes)
            if (c.rfind(p, 0) == 0) {
                out.push_back(c);
                break;
            }
    return out;
}

inline int count_of(const Commands& all, const std::string& command) {
    return static_cast<int>(std::count(all.begin(), all.end(), command));
}

// The coordinate pairs of PA commands, in device coordinates of a window ending at x_max.
inline std::vector<HT_DCI_Point> device_points(const std::vector<decoder::Piece>& pieces, long x_max) {
    std::vector<HT_DCI_Point> points;
    for (const decoder::Piece* pa : decoder::find_hpgl(pieces, "PA")) {
        const std::vector<long> v = pa->ints();
        for (std::size_t i = 0; i + 1 < v.size(); i += 2)
            points.push_back({static_cast<std::int32_t>(x_max - v[i]), static_cast<std::int32_t>(v[i + 1]), 0});
    }
    return points;
}

}  // namespace trv8::test

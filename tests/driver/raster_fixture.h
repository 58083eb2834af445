#pragma once
// A driver in a picture whose raster mode, image qualities and raster detail the test chooses,
// and the raster of a job read back from its bytes: PackBits undone, planes gathered into rows,
// Y offsets turned into blank rows.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "configured_driver.h"
#include "decoder/decoder.h"
#include "description/custom_settings_schema.h"
#include "driver/dither.h"
#include "host/image.h"

namespace trv8::test {

struct Raster_Mode {
    int color_code = 4;             // 4: colour raster
    std::optional<int> depth_code;  // 3: contone; 2, 8 or none: dithered; others two-level
    int color_mode = 1;             // the colour system
};

inline const Raster_Mode dithered_mono{0, 2, 1}, dithered_color{4, 2, 1}, contone_mono{0, 3, 1}, contone_color{4, 3, 1};

// One raster of a job: the escapes before its start, and its rows, each the decoded bytes of
// its transfers (planes in order, or the one contone row); a row from a Y offset has none.
struct Read_Raster {
    std::vector<decoder::Piece> header;
    std::vector<std::vector<std::vector<std::uint8_t>>> rows;
    std::vector<int> methods;  // of every transfer, in order
    bool ended = false;        // "*rC" closed it
};

inline std::vector<decoder::Piece> decode_bytes(const std::string& bytes) {
    return decoder::decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// The `which`-th raster of the job.
inline Read_Raster read_raster(const std::string& job, std::size_t which = 0) {
    Read_Raster raster;
    const auto pieces = decode_bytes(job);
    std::size_t seen = 0;
    bool inside = false;
    std::vector<std::vector<std::uint8_t>> row;
    for (const decoder::Piece& p : pieces) {
        if (!inside) {
            if (p.is_escape("*r", 'A')) {
                if (seen++ == which)
                    inside = true;
                else
                    raster.header.clear();
                continue;
            }
            if (seen == which) raster.header.push_back(p);
            continue;
        }
        if (p.is_escape("*r", 'C')) {
            raster.ended = true;
            break;
        }
        if (p.kind == decoder::Kind::RasterTransfer) {
            row.push_back(decoder::decompress_row(p.raster->method, p.data));
            raster.methods.push_back(p.raster->method);
            if (p.raster->form == 'W') raster.rows.push_back(std::exchange(row, {}));
        } else if (p.is_escape("*b", 'Y')) {
            for (long n = static_cast<long>(*p.esc_value('Y')); n > 0; --n) raster.rows.emplace_back();
        }
    }
    return raster;
}

class Raster_Test : public Configured_Driver_Test {
protected:
    // The plot's raster mode, qualities (colour and bitonal alike), detail and RTL options.
    void configure(const Raster_Mode& mode, int quality = 6, int detail = 50, long rtl_options = 0x40) {
        HT_ResColorMem_Configuration& rcm = *config().get_res_color_mem_configuration();
        rcm.current.name = u"Test";
        rcm.current.color_code = mode.color_code;
        rcm.current.color_mode = mode.color_mode;
        rcm.current.resolution[0] = rcm.current.resolution[1] = 600;
        rcm.quality_color = rcm.quality_bitonal = quality;
        rcm.raster_detail = detail;
        host->get_plotter_capabilities()->get_res_color_mem_capabilities()->add({u"Test", 0, 0, mode.depth_code});
        host->get_plotter_capabilities()->get_phys_pen_capabilities()->set_pen_count(0);
        set_capability(*host, setting_key::Optional_RTL_Cmds_Supported, rtl_options);
    }
    // Defines, establishes and begins the picture; the writes so far are dropped.
    void start() {
        redefine();
        driver->establish_all();
        driver->begin_picture_all({u"doc"});
        io->writes.clear();
    }
    std::string written() const { return io->bytes(); }
};

// The planes of one row as the driver dithers it: n pixels of (first, second, third), row
// number `row`; each plane ceil(n / 8) bytes.
inline std::vector<std::vector<std::uint8_t>> dithered_planes(const std::vector<std::uint8_t>& rgb, std::int32_t row,
                                                              bool color) {
    const std::size_t n = rgb.size() / 3;
    std::vector<std::uint8_t> c[3], p[3];
    for (int j = 0; j < 3; ++j) {
        c[j].resize(n);
        p[j].resize(dither::plane_bytes(n));
        for (std::size_t k = 0; k < n; ++k) c[j][k] = rgb[3 * k + static_cast<std::size_t>(j)];
    }
    dither::Table table;
    dither::build_table(table);
    std::uint8_t* const components[3] = {c[0].data(), c[1].data(), c[2].data()};
    std::uint8_t* const planes[3] = {p[0].data(), p[1].data(), p[2].data()};
    dither::to_planes(table, row, n, color, components, planes);
    for (auto& plane : p) plane.resize((n + 7) / 8);
    return {p[0], p[1], p[2]};
}

}  // namespace trv8::test

#pragma once
// The raster output's state in the driver: the contone mode and merge flags, the counters of
// the raster being sent, the raster colour table, the dither table, the choices made for the
// current image and the buffers that live for it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "driver/dither.h"
#include "driver/host_bytes.h"
#include "driver/pack_bits.h"

struct Raster_Color {
    std::int32_t red = 0, green = 0, blue = 0;
};

// The buffers of RTL row transfer, sized for the widest row of the image being sent.
class Raster_Rows {
public:
    // Room for rows of `pixels` pixels; false when the host is out of memory (the buffers are
    // then empty).
    bool reserve(std::size_t pixels);
    void release();
    std::size_t pixels() const { return m_pixels; }

    std::uint8_t* const* components() { return m_component_rows; }
    std::uint8_t* const* planes() { return m_plane_rows; }
    std::uint8_t* contone() { return m_contone.data(); }
    std::uint8_t* packed() { return m_packed.data(); }  // room for a contone row's PackBits

private:
    std::size_t m_pixels = 0;
    Host_Array<std::uint8_t> m_components;  // three rows: first, second, third component
    Host_Array<std::uint8_t> m_planes;      // three dithered plane rows
    Host_Array<std::uint8_t> m_contone;     // interleaved components or gray bytes
    Host_Array<std::uint8_t> m_packed;
    std::uint8_t* m_component_rows[3] = {};
    std::uint8_t* m_plane_rows[3] = {};
};

// The transfers' data of a row, one after another: room taken at the end and then kept in part,
// so that a transfer is compressed straight into it.
class Row_Bytes {
public:
    void clear() { m_size = 0; }
    // Room for `count` bytes after those kept (valid until the next call).
    std::uint8_t* room(std::size_t count);
    void keep(std::size_t count) { m_size += count; }
    const std::uint8_t* data() const { return m_data.get(); }
    std::size_t size() const { return m_size; }

private:
    std::unique_ptr<std::uint8_t[]> m_data;
    std::size_t m_size = 0, m_capacity = 0;
};

// One raster row as the transfers it goes out as (raster_row_encoder.h).
struct Encoded_Row {
    struct Transfer {
        bool compressed, last;  // method 2 or 0; "W" or "V"
        bool has_data;          // the empty first plane of a colour row writes no data at all
        std::uint32_t length;
    };
    bool skip = true;    // nothing goes out: the raster is not open, or the row is unusable
    bool blank = false;  // a dithered row of white pixels: only counted
    std::array<Transfer, 4> transfers{};
    std::size_t transfer_count = 0;
    Row_Bytes bytes;
};

struct Raster_State {
    bool contone = false;  // rows carry 8 bits per component; the plotter halftones
    bool merge = false;    // the image has transparency or its rendition a clip contour
    bool open = false;     // a raster is begun and not yet ended

    std::int32_t pending_blank_rows = 0;
    std::int32_t row_number = 0;  // the dither phase

    std::array<Raster_Color, 256> colors{};  // the raster colour table, kept between images
    dither::Table dither{};
    dither::Ink_Limits ink{};  // what rows are compared with, from the table
    Raster_Rows rows;
    Encoded_Row encoded;  // the row being sent

    // The choices of choose_image_scaling, kept from image to image.
    double step = 1;
    std::int32_t mode = 0;         // 0, 1 or 3
    bool image_palette = false;    // the host delivers the image's palette with the first band
    bool expand_to_rgb = false;    // indexed rows go out as 24-bit colour
    std::int32_t image_error = 0;  // what the host reported for the last failed band

    Host_Array<std::uint8_t> row_buffer;  // the image's converted row
};

#pragma once
// One RTL raster row made into the transfers it goes out as (dithered planes or a contone row,
// each PackBits-compressed when that is shorter), apart from the output: rows can be made on any
// thread, each in buffers of its own, and written in order afterwards with the same bytes.

#include <array>
#include <cstdint>
#include <vector>

#include "driver/raster_state.h"

// What a row is made from: the open raster's tables and modes, read only while rows are made.
struct Raster_Row_Setup {
    const std::array<Raster_Color, 256>& colors;
    const dither::Ink_Limits& ink;
    bool open, color_raster, contone;
    std::size_t room;  // pixels the raster's buffers hold; a wider row is cut there
};

// A row as the raster takes it: `count` bytes of bits (type 1, in the foreground colour),
// indices (8) or colours (24); or, from the image actions only, `count` colours of four bytes
// whose fourth is left out (rgbx: the host's true-colour rows as they come).
struct Raster_Row_Input {
    static constexpr int rgbx = 32;
    std::int32_t count = 0;
    const std::uint8_t* data = nullptr;
    int type = 8;
    int red = 0, green = 0, blue = 0;
};

// Makes the row in `scratch` (reserved for setup.room pixels) into `out`; `row_number` is the
// dither phase (the raster row number, which every dithered row advances, blank or not).
void encode_raster_row(const Raster_Row_Setup& setup, std::int32_t row_number, const Raster_Row_Input& in,
                       Raster_Rows& scratch, Encoded_Row& out);

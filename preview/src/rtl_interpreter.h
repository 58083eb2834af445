// The RTL interpreter: language switches, raster geometry, colour layout and row transfers,
// painting each raster image from the pen position where RTL was entered, along the paper's
// axes (paper_axes.h).
#pragma once

#include <optional>
#include <span>
#include <string>

#include "decoder/piece.h"
#include "decoder/row_decompressor.h"
#include "page.h"
#include "raster_image.h"
#include "raster_layout.h"
#include "raster_pixels.h"

namespace trv8::preview {

class RtlInterpreter {
public:
    explicit RtlInterpreter(Page& page);

    // An escape, raster transfer or configure-image-data piece.
    void execute(const decoder::Piece& piece);
    // Paints what is left of an image in progress and ends it.
    void end_raster();
    // The printer reset: raster state, colour layout and compression back to their defaults.
    void reset();

private:
    void parameter(const decoder::Piece& piece, const decoder::EscParam& e, std::span<const std::uint8_t> data);
    // Each answers false for a parameter letter it does not know.
    bool language_switch(char letter, long value);
    bool raster_graphics(char letter, long value);
    bool raster_size(char letter, double value);
    bool raster_rows(char letter, long value, std::span<const std::uint8_t> data);
    bool raster_colour(char letter, long value, std::span<const std::uint8_t> data);
    bool palette_stack(long value);
    bool cursor_position(char letter, const decoder::EscParam& e);
    bool unit_of_measure(char letter, double value);
    void enter_rtl(long mode);
    void enter_hpgl(long mode);
    void start_raster(long mode);
    void transfer(char form, std::span<const std::uint8_t> data);
    void complete_row(long repeat);
    void y_offset(long rows);
    // A pixel of zero data in rows shaped like `planes`, as a Y offset and a short row leave
    // it: no ink (0) in dithered colour and white indices, black in direct colour.
    std::uint32_t zero_pixel(const RowPlanes& planes) const;
    void configure(std::span<const std::uint8_t> data);
    RasterPlacement placement(std::size_t row_pixels) const;
    Point left_margin_of(Point sheet) const;
    static std::string name(const decoder::Piece& piece, const decoder::EscParam* e);

    Page& page_;
    RasterLayout layout_;
    int method_ = 0;
    std::optional<long> source_width_, source_height_;
    std::optional<double> destination_width_, destination_height_;  // decipoints
    double resolution_ = 300;
    double units_per_inch_ = 300;  // PCL units of cursor positions (ESC&u#D)
    std::optional<Point> cursor_;  // the RTL cursor, sheet coordinates

    bool raster_on_ = false;
    long start_mode_ = 0;
    Point start_at_;
    long rows_skipped_ = 0;  // before the first transfer
    RowPlanes planes_;
    RowPlanes last_row_;  // shapes the zero rows of a Y offset
    decoder::RowDecompressor decompressor_;
    std::optional<RasterImage> image_;
};

}  // namespace trv8::preview

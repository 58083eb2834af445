#include "rtl_interpreter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "decoder/decoder.h"
#include "paper_axes.h"
#include "preview/preview.h"

namespace trv8::preview {

using decoder::EscParam;
using decoder::Piece;

namespace {

constexpr double kMinResolution = 1;
constexpr double kMaxResolution = 10000;

long whole(double v)
{
    return std::lround(std::clamp(v, -1e9, 1e9));
}

}  // namespace

RtlInterpreter::RtlInterpreter(Page& page) : page_(page) {}

void RtlInterpreter::reset()
{
    end_raster();
    layout_.reset();
    method_ = 0;
    source_width_.reset();
    source_height_.reset();
    destination_width_.reset();
    destination_height_.reset();
    resolution_ = 300;
    units_per_inch_ = 300;
    cursor_.reset();
}

std::string RtlInterpreter::name(const Piece& piece, const EscParam* e)
{
    std::string s = "ESC";
    s += piece.esc_prefix();
    if (e) {
        s += '#';
        s += e->upper();
    }
    return s;
}

void RtlInterpreter::execute(const Piece& piece)
{
    if (piece.esc_group == 0 && piece.esc_params.empty()) {
        if (piece.esc_char == 'E')
            reset();
        else
            page_.log.unknown(name(piece, nullptr));
        return;
    }
    // The bytes each parameter carries follow one another in the piece's data.
    std::size_t at = 0;
    for (const EscParam& e : piece.esc_params) {
        const std::size_t count = std::min(e.data_count, piece.data.size() - at);
        parameter(piece, e, std::span<const std::uint8_t>(piece.data.data() + at, count));
        at += count;
    }
    for (const decoder::PaletteEntry& entry : piece.palette) layout_.assign(entry);
}

void RtlInterpreter::parameter(const Piece& piece, const EscParam& e, std::span<const std::uint8_t> data)
{
    const char l = e.upper();
    const char g = piece.esc_group;
    bool known = false;
    if (piece.esc_char == '%' && g == 0)
        known = language_switch(l, whole(e.value));
    else if (piece.esc_char == '*' && g == 'r')
        known = raster_graphics(l, whole(e.value));
    else if (piece.esc_char == '*' && g == 't')
        known = raster_size(l, e.value);
    else if (piece.esc_char == '*' && g == 'b')
        known = raster_rows(l, whole(e.value), data);
    else if (piece.esc_char == '*' && g == 'v')
        known = raster_colour(l, whole(e.value), data);
    else if (piece.esc_char == '*' && g == 'p' && l == 'P')
        known = palette_stack(whole(e.value));
    else if (piece.esc_char == '*' && g == 'p')
        known = cursor_position(l, e);
    else if (piece.esc_char == '&' && g == 'u')
        known = unit_of_measure(l, e.value);
    else if (piece.esc_char == '&' && g == 'a' && l == 'N')
        known = true;  // negative motion: rows never move back here
    if (!known) page_.log.unknown(name(piece, &e));
}

bool RtlInterpreter::language_switch(char letter, long v)
{
    if (letter == 'A') enter_rtl(v);
    if (letter == 'B') enter_hpgl(v);
    return letter == 'A' || letter == 'B';
}

bool RtlInterpreter::raster_graphics(char letter, long v)
{
    switch (letter) {
    case 'A': start_raster(v); return true;
    case 'B': end_raster(); return true;
    case 'C':
        end_raster();
        method_ = 0;
        return true;
    case 'S': source_width_ = v > 0 ? std::optional<long>(v) : std::nullopt; return true;
    case 'T': source_height_ = v > 0 ? std::optional<long>(v) : std::nullopt; return true;
    case 'U':
        if (!layout_.set_simple_colour(v)) page_.log.note("simple colour mode " + std::to_string(v) + " is ignored");
        return true;
    default: return false;
    }
}

bool RtlInterpreter::raster_size(char letter, double v)
{
    const auto size = [](double d) { return d > 0 ? std::optional<double>(d) : std::nullopt; };
    switch (letter) {
    case 'H': destination_width_ = size(v); return true;
    case 'V': destination_height_ = size(v); return true;
    case 'R': resolution_ = std::clamp(v, kMinResolution, kMaxResolution); return true;
    default: return false;
    }
}

bool RtlInterpreter::raster_rows(char letter, long v, std::span<const std::uint8_t> data)
{
    switch (letter) {
    case 'M': method_ = static_cast<int>(v); return true;
    case 'Y': y_offset(v); return true;
    case 'V':
    case 'W': transfer(letter, data); return true;
    default: return false;
    }
}

bool RtlInterpreter::raster_colour(char letter, long v, std::span<const std::uint8_t> data)
{
    switch (letter) {
    case 'A':
    case 'B':
    case 'C':
    case 'I': return true;  // the palette entry comes with the piece
    case 'N': page_.ink.white_transparent = v == 0; return true;
    case 'O': return true;  // pattern transparency: the raster has no pattern
    case 'W': configure(data); return true;
    default: return false;
    }
}

bool RtlInterpreter::palette_stack(long v)
{
    if (v == 0) layout_.push();
    if (v == 1) layout_.pop();
    return true;
}

bool RtlInterpreter::unit_of_measure(char letter, double v)
{
    if (letter != 'D') return false;
    if (v >= 1 && v <= 7200) units_per_inch_ = v;
    return true;
}

bool RtlInterpreter::cursor_position(char letter, const EscParam& e)
{
    if (letter != 'X' && letter != 'Y') return false;
    // X runs across the paper and Y along it, from the leading edge; a sign makes the move relative.
    if (!cursor_) enter_rtl(0);
    const PaperAxes axes = paper_axes(page_.frame);
    const Point axis = letter == 'X' ? axes.across : axes.along;
    const double distance = std::clamp(e.value, -1e7, 1e7) * kPlotterUnitsPerInch / units_per_inch_;
    const bool relative = !e.value_text.empty() && (e.value_text[0] == '+' || e.value_text[0] == '-');
    const Point d = *cursor_ - axes.corner;
    const double now = d.x * axis.x + d.y * axis.y;
    *cursor_ = *cursor_ + axis * ((relative ? now + distance : distance) - now);
    return true;
}

void RtlInterpreter::enter_rtl(long mode)
{
    // Mode 1 puts the RTL cursor at the HP-GL/2 pen; mode 0 keeps the last RTL cursor, which
    // starts where the first row of the paper begins.
    if (mode == 1)
        cursor_ = page_.pen;
    else if (!cursor_)
        cursor_ = paper_axes(page_.frame).corner;
}

void RtlInterpreter::enter_hpgl(long mode)
{
    end_raster();
    // Mode 1 takes the pen to the RTL cursor; otherwise the pen stays where HP-GL/2 left it.
    if (mode == 1 && cursor_) page_.pen = *cursor_;
}

Point RtlInterpreter::left_margin_of(Point sheet) const
{
    // The same row, moved back to the edge where rows begin.
    const PaperAxes axes = paper_axes(page_.frame);
    const Point d = sheet - axes.corner;
    return axes.corner + axes.along * (d.x * axes.along.x + d.y * axes.along.y);
}

void RtlInterpreter::start_raster(long mode)
{
    if (raster_on_) return;
    if (!cursor_) enter_rtl(0);
    raster_on_ = true;
    start_mode_ = std::clamp(mode, 0L, 3L);
    // Modes 1 and 3 start at the cursor, 0 and 2 at the left graphics margin.
    start_at_ = (start_mode_ == 1 || start_mode_ == 3) ? *cursor_ : left_margin_of(*cursor_);
    rows_skipped_ = 0;
    planes_.clear();
    decompressor_.clear_seeds();
}

RasterPlacement RtlInterpreter::placement(std::size_t row_pixels) const
{
    const double native = kPlotterUnitsPerInch / resolution_;
    double across = native, down = native;
    if (start_mode_ >= 2 && (destination_width_ || destination_height_)) {
        // Scaling fits the source raster to the destination size; a side without a size keeps
        // the pixels square.
        const double source_w = static_cast<double>(source_width_.value_or(static_cast<long>(row_pixels)));
        std::optional<double> w, h;
        if (destination_width_ && source_w > 0) w = *destination_width_ * kPlotterUnitsPerDecipoint / source_w;
        if (destination_height_ && source_height_)
            h = *destination_height_ * kPlotterUnitsPerDecipoint / static_cast<double>(*source_height_);
        across = w.value_or(h.value_or(native));
        down = h.value_or(across);
    }
    const PaperAxes axes = paper_axes(page_.frame);
    return {start_at_, axes.across * across, axes.along * down};
}

void RtlInterpreter::transfer(char form, std::span<const std::uint8_t> data)
{
    const decoder::DecodedRows rows = decompressor_.decode(method_, data, planes_.size());
    if (!rows.supported) page_.log.note("raster compression method " + std::to_string(method_) + " is not drawn");
    if (!rows.complete) page_.log.note("a raster row's data ends inside what it promises");
    if (form == 'V') {
        // A plane belongs to the row in progress; an adaptive block gives it its first row.
        planes_.push_back(rows.rows.empty() ? std::vector<std::uint8_t>{} : rows.rows.front().bytes);
        return;
    }
    for (const decoder::DecodedRows::Row& row : rows.rows) {
        planes_.push_back(row.bytes);
        complete_row(row.repeat);
    }
}

std::uint32_t RtlInterpreter::zero_pixel(const RowPlanes& planes) const
{
    // Zero bytes in the row's planes, each long enough for one pixel of any layout.
    RowPlanes zeros;
    for (const auto& plane : planes) zeros.emplace_back(std::max<std::size_t>(plane.size(), 3), 0);
    if (zeros.empty()) zeros.emplace_back(3, 0);
    std::uint32_t pixel = 0;
    decode_row_pixels(layout_, zeros, page_.ink, std::span<std::uint32_t>(&pixel, 1));
    return pixel;
}

void RtlInterpreter::complete_row(long repeat)
{
    if (!raster_on_) start_raster(0);  // rows without a start begin at the left margin
    std::size_t width = source_width_ ? static_cast<std::size_t>(*source_width_) : row_pixel_count(layout_, planes_);
    if (width > static_cast<std::size_t>(kMaxPictureSide)) {
        page_.log.note("raster rows wider than " + std::to_string(kMaxPictureSide) + " pixels are cut");
        width = static_cast<std::size_t>(kMaxPictureSide);
    }
    const std::uint32_t zero = zero_pixel(planes_);
    if (!image_) {
        // Rows skipped before the first are zero data: printed when zero prints something.
        image_.emplace(placement(width), zero != 0 ? 0 : rows_skipped_, source_height_);
        if (zero != 0) image_->add_rows(std::vector<std::uint32_t>(width, zero), rows_skipped_, page_);
    }
    std::vector<std::uint32_t> pixels(width);
    decode_row_pixels(layout_, planes_, page_.ink, pixels);
    // A row shorter than the raster is filled out with zero data, as the device fills it.
    const std::size_t sent = std::min(width, row_pixel_count(layout_, planes_));
    std::fill(pixels.begin() + static_cast<std::ptrdiff_t>(sent), pixels.end(), zero);
    image_->add_rows(pixels, repeat, page_);
    last_row_ = std::move(planes_);
    planes_.clear();
}

void RtlInterpreter::y_offset(long rows)
{
    if (!raster_on_) start_raster(0);
    planes_.clear();
    decompressor_.clear_seeds();
    if (rows <= 0) return;
    if (!image_) {
        rows_skipped_ += rows;  // painted with the first row, once its width is known
        return;
    }
    // The printer fills the rows it skips with zero data, which is no ink in dithered and
    // indexed colour but black in direct colour.
    const std::uint32_t zero = zero_pixel(last_row_);
    if (zero != 0)
        image_->add_rows(std::vector<std::uint32_t>(static_cast<std::size_t>(image_->width()), zero), rows, page_);
    else
        image_->skip_rows(rows, page_);
}

void RtlInterpreter::configure(std::span<const std::uint8_t> data)
{
    switch (layout_.configure(data)) {
    case RasterLayout::Outcome::Known: break;
    case RasterLayout::Outcome::Approximated:
        page_.log.note("a colour space or depth of configure image data is read as 8-bit RGB");
        break;
    case RasterLayout::Outcome::Unusable: page_.log.note("configure image data that is not usable is ignored"); break;
    }
}

void RtlInterpreter::end_raster()
{
    if (image_) {
        image_->finish(page_);
        cursor_ = image_->next_row_origin();
        image_.reset();
    }
    raster_on_ = false;
    planes_.clear();
}

}  // namespace trv8::preview

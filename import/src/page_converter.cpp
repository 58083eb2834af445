/*
 * Turns one page's drawing calls into polylines, polygons and images, which leave through emit()
 * to the sink. A drawing call takes one of two ways: while a region is open it is forwarded to
 * that region's MuPDF device, otherwise it becomes a vector under the clips on m_clips or is
 * rendered in a region of its own. m_region_depth counts the open calls inside a region, so begin
 * and end calls must come balanced, and finish() belongs after the last of them. Points and pixels
 * are summed over the page, and passing a limit throws.
 */
#include "page_converter.h"

#include <algorithm>
#include <cmath>

#include "mupdf_calls.h"
#include "page_device.h"

namespace trv8::import {

namespace {

// Pixels of an image's own, per device dot: never finer than the device, never finer than
// the image.
double native_scale(int image_pixels, double box_dots) { return box_dots <= 0 ? 1 : std::min(1.0, image_pixels / box_dots); }

Dot_Bounds transformed(fz_rect rect, fz_matrix ctm) { return bounds_of(fz_transform_rect(rect, ctm)); }

// Rounds to the nearest dot, halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
HT_DCI_Point whole(Dot_Point p) {
    return {static_cast<std::int32_t>(std::llround(p.x)), static_cast<std::int32_t>(std::llround(p.y)), 0};
}

}  // namespace

Page_Converter::Page_Converter(fz_context* ctx, Conversion_Context context)
    : m_ctx(ctx), m_context(std::move(context)), m_clips(m_context.window) {
    // The device keeps the addresses of this object and of m_failure, so the converter must not
    // move while the device is in use.
    m_device = new_page_device(ctx, *this, m_failure);
}

Page_Converter::~Page_Converter() {
    // A glyph without an outline is held as null, which fz_drop_path accepts.
    for (auto& [key, outline] : m_outlines) fz_drop_path(m_ctx, outline);
    m_region.reset();
    fz_drop_device(m_ctx, m_device);
}

void Page_Converter::finish() {
    // Closes whatever the depth is: a region whose end call never came still gives its image.
    if (rendering()) close_region();
}

// --- Limits --------------------------------------------------------------------------------

void Page_Converter::over_limit(const std::string& what) const { throw input::Input_Error(m_context.place + ": " + what); }

// The sum is raised before the test, so reaching the limit exactly passes and one point more
// throws. After a throw m_points stays above the limit.
void Page_Converter::count_points(std::size_t points) {
    m_points += points;
    if (m_points > m_context.limits.max_points) over_limit(points_limit_text());
}

void Page_Converter::count_pixels(std::uint64_t pixels) {
    m_pixels += pixels;
    if (m_pixels > m_context.limits.max_image_pixels)
        over_limit("more than " + std::to_string(m_context.limits.max_image_pixels) +
                   " image pixels, the most a page may have");
}

std::string Page_Converter::points_limit_text() const {
    return "more than " + std::to_string(m_context.limits.max_points) + " points, the most a page may have";
}

std::size_t Page_Converter::points_left() const {
    // The min keeps the unsigned subtraction from wrapping: with a limit of 1000 and 1200 points
    // counted the result is 0, not a huge number.
    return m_context.limits.max_points - std::min(m_points, m_context.limits.max_points);
}

Dot_Paths Page_Converter::paths_of(const fz_path* path, fz_matrix ctm) const {
    Dot_Paths paths;
    // The points are held to what is left but not counted here; push_clip(), draw_lines() and
    // draw_area() count what they finally use.
    if (!device_paths(m_ctx, path, ctm, points_left(), paths)) over_limit(points_limit_text());
    return paths;
}

// A clip's contour points count once, where it is set, as a drawing's clip contours count.
void Page_Converter::push_clip(const Area& area) {
    std::size_t points = 0;
    for (const ClipperLib::Path& ring : area) points += ring.size();
    // Counted before the push, so a page over its limit throws with the clip stack unchanged.
    count_points(points);
    m_clips.push(area);
}

// --- Rendered regions ----------------------------------------------------------------------

void Page_Converter::open_region(const Dot_Bounds& bounds, double pixels_per_dot_x, double pixels_per_dot_y) {
    Dot_Bounds visible = bounds.intersection(m_clips.visible());
    if (visible.empty()) {  // its calls are taken and nothing shows
        // A region has to exist even here: rendering() must stay true until the closing call, or
        // the content of a hidden group would be drawn as vectors and its end call would find
        // nothing to close.
        m_region = std::make_unique<Raster_Region>(m_ctx, visible, 0, 0);
        m_region_depth = 1;
        return;
    }
    Dot_Bounds box = Raster_Region::whole_dots(visible);
    // The box grew to whole dots; rounding keeps an image's own pixel count.
    double w = std::max(1.0, std::round((box.x1 - box.x0) * pixels_per_dot_x));
    // For example, an image 50 pixels high over 99.6 dots has a scale of about 0.502; a box grown
    // to 100 dots gives 50.2, which rounds back to 50. At least one pixel remains, however thin
    // the box.
    double h = std::max(1.0, std::round((box.y1 - box.y0) * pixels_per_dot_y));
    // Within the image limits: a larger region is rendered coarser.
    double max = m_context.limits.max_image_dimension;
    // One factor for both sides keeps the proportions: with a maximum of 1000, a region of 4000 by
    // 500 gets 0.25 and becomes 1000 by 125.
    double shrink = std::min({1.0, max / w, max / h});
    // The cast cuts fractions off, so a long thin region could lose a side: 10000 by 2 shrunk by
    // 0.1 gives a height of 0.2, cut to 0 and lifted to 1.
    int width = std::max(1, static_cast<int>(w * shrink)), height = std::max(1, static_cast<int>(h * shrink));
    // Counted before the region is built, so a page over its limit stops first. The product is
    // taken in 64 bits, since two int sides could overflow an int.
    count_pixels(std::uint64_t(width) * std::uint64_t(height));
    m_region = std::make_unique<Raster_Region>(m_ctx, box, width, height);
    // The 1 stands for the call that opened the region; each nested clip, mask, group or tile adds
    // one through enter().
    m_region_depth = 1;
}

void Page_Converter::close_region() {
    // Taking the region out of the member first ends rendering whatever follows: if making or
    // emitting the image throws, the region is still freed and rendering() is already false.
    std::unique_ptr<Raster_Region> region = std::move(m_region);
    m_region_depth = 0;
    if (!region->shows_nothing()) draw_image(region->image());
}

void Page_Converter::leave() {
    // Callers forward their end call to the region's device before they come here, because
    // reaching 0 destroys that device along with the region.
    if (--m_region_depth == 0) close_region();
}

// Renders a single drawing call into a region opened and closed around it. It must not be called
// while a region is open, since open_region() would replace that one; the callers have returned by
// then if rendering() is true.
template <class Draw>
void Page_Converter::render_alone(const Dot_Bounds& bounds, Draw&& draw, double pixels_per_dot_x, double pixels_per_dot_y) {
    // Hidden content is dropped before any pixels are counted for it.
    if (m_clips.need(bounds) == Clip_Stack::Need::hidden) return;
    open_region(bounds, pixels_per_dot_x, pixels_per_dot_y);
    fz_device* device = m_region->device();
    mupdf_call(m_ctx, [&] { draw(device); });
    close_region();
}

// --- Primitives ----------------------------------------------------------------------------

HT_RGB32 Page_Converter::rgb(fz_colorspace* cs, const float* color, fz_color_params params) const {
    // Black is the result when there is no colour space or no colour.
    float out[3] = {0, 0, 0};
    if (cs && color) mupdf_call(m_ctx, [&] { fz_convert_color(m_ctx, cs, color, fz_device_rgb(m_ctx), out, nullptr, params); });
    // v == v is false only for NaN, which becomes 0, as lround of NaN has no defined result. Other
    // values are clamped first, so the byte cannot wrap: 0.5 gives 127.5 and rounds to 128, 1.7
    // gives 255.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(v == v ? std::clamp(v, 0.0f, 1.0f) * 255 : 0)); };
    return HT_RGB32::rgb(byte(out[0]), byte(out[1]), byte(out[2]));
}

void Page_Converter::emit(input::Shape shape, HT_Rendition_Attributes attributes, const Dot_Bounds& bounds) {
    // The clip contour is attached only where the bounds call for it. Hidden primitives are
    // neither sent nor counted in m_primitives, though draw_lines() and draw_area() have already
    // counted their points.
    switch (m_clips.need(bounds)) {
        case Clip_Stack::Need::hidden: return;
        case Clip_Stack::Need::contour: attributes.clip = m_clips.contour(); break;
        case Clip_Stack::Need::nothing: break;
    }
    ++m_primitives;
    (*m_context.sink)(input::Primitive{std::move(shape), std::move(attributes), std::nullopt});
}

void Page_Converter::draw_lines(Dot_Paths paths, const Line_Style& style, HT_RGB32 color) {
    // Dashes of the style's own are cut into separate pieces here, and each piece then goes out as
    // a polyline.
    if (!style.own_dashes.empty()) {
        if (!dash_pieces(paths, style.own_dashes, style.dash_phase, points_left(), paths)) over_limit(points_limit_text());
    }
    HT_Rendition_Attributes attributes;
    attributes.color = color;
    apply(style, attributes);
    for (const Dot_Path& path : paths) {
        input::Polyline line;
        line.points.reserve(path.points.size() + 1);
        for (Dot_Point p : path.points) {
            HT_DCI_Point q = whole(p);
            // Points that round to the same dot as the one before are dropped: x values 10.1, 10.3
            // and 11 on one row leave 10 and 11. A subpath that shrinks to one dot keeps that
            // single point.
            if (line.points.empty() || line.points.back().x != q.x || line.points.back().y != q.y) line.points.push_back(q);
        }
        // The start is repeated to close the ring. With two points the closing line would only run
        // back over the first.
        if (path.closed && line.points.size() > 2) line.points.push_back(line.points.front());
        if (line.points.empty()) continue;
        count_points(line.points.size());
        Dot_Bounds bounds;
        for (Dot_Point p : path.points) bounds.add(p);
        // The bounds follow the centre line, so they grow by half the weight and one dot more,
        // which covers the rounding: a weight of 6 adds 4 dots on each side.
        emit(std::move(line), attributes, bounds.expanded(style.weight / 2.0 + 1));
    }
}

// One polygon for the whole area: each further ring is reached from the first ring's start
// and left the same way, so the bridges cancel under the even-odd rule the plotter fills by.
void Page_Converter::draw_area(const Area& area, HT_RGB32 color) {
    if (area.empty()) return;
    input::Polygon polygon;
    // Each ring needs at least one point, since its front() is read unchecked.
    const ClipperLib::IntPoint& start = area.front().front();
    HT_DCI_Point anchor{static_cast<std::int32_t>(start.X), static_cast<std::int32_t>(start.Y), 0};
    for (const ClipperLib::Path& ring : area) {
        for (const ClipperLib::IntPoint& p : ring)
            polygon.points.push_back({static_cast<std::int32_t>(p.X), static_cast<std::int32_t>(p.Y), 0});
        // Each ring is closed on its own start and later rings return to the anchor: rings A B C
        // and D E F give A B C A D E F D A, where the way from A to D is run once in each
        // direction.
        polygon.points.push_back({static_cast<std::int32_t>(ring.front().X), static_cast<std::int32_t>(ring.front().Y), 0});
        if (&ring != &area.front()) polygon.points.push_back(anchor);
    }
    count_points(polygon.points.size());
    HT_Rendition_Attributes attributes;
    attributes.color = color;
    emit(std::move(polygon), attributes, bounds_of(area));
}

void Page_Converter::draw_image(input::Shared_Image image) {
    const HT_Shared_Image& picture = *image.image;
    // The position is the image's corner with the smallest x and the largest y, and both ends are
    // inclusive: at x 10, y 99, an image of 20 by 50 covers x 10 to 29 and y 50 to 99. The bounds
    // are taken before the image is moved away.
    Dot_Bounds bounds{double(image.position.x), double(image.position.y - picture.height + 1),
                      double(image.position.x + picture.width - 1), double(image.position.y)};
    emit(std::move(image), HT_Rendition_Attributes{}, bounds);
}

// --- Paths ---------------------------------------------------------------------------------

void Page_Converter::fill_path(const fz_path* path, bool even_odd, fz_matrix ctm, fz_colorspace* cs, const float* color,
                               float alpha, fz_color_params params) {
    if (rendering()) return mupdf_call(m_ctx, [&] { fz_fill_path(m_ctx, m_region->device(), path, even_odd, ctm, cs, color, alpha, params); });
    if (alpha <= 0) return;
    Dot_Paths paths = paths_of(path, ctm);
    // draw_area() takes a colour without opacity, so a translucent fill goes out as an image; its
    // paths then serve only to find the bounds.
    if (alpha < 1) {
        return render_alone(bounds_of(paths), [&](fz_device* d) { fz_fill_path(m_ctx, d, path, even_odd, ctm, cs, color, alpha, params); });
    }
    Area rings = rings_of(paths);
    // draw_area() fills by even-odd. Under the nonzero rule, two overlapping squares wound the
    // same way are solid, but even-odd would leave a hole where they overlap, so the rings are
    // converted first.
    draw_area(even_odd ? rings : nonzero_as_even_odd(rings), rgb(cs, color, params));
}

void Page_Converter::stroke_path(const fz_path* path, const fz_stroke_state* stroke, fz_matrix ctm, fz_colorspace* cs,
                                 const float* color, float alpha, fz_color_params params) {
    if (rendering()) return mupdf_call(m_ctx, [&] { fz_stroke_path(m_ctx, m_region->device(), path, stroke, ctm, cs, color, alpha, params); });
    if (alpha <= 0) return;
    Dot_Paths paths = paths_of(path, ctm);
    Line_Style style = line_style(*stroke, ctm, m_context.dots_per_hundredth);
    if (alpha < 1) {
        // The path's bounds are those of the centre line; without half the weight added the region
        // would cut off the outer edge of the stroke.
        return render_alone(bounds_of(paths).expanded(style.weight / 2.0 + 1), [&](fz_device* d) {
            fz_stroke_path(m_ctx, d, path, stroke, ctm, cs, color, alpha, params);
        });
    }
    draw_lines(std::move(paths), style, rgb(cs, color, params));
}

void Page_Converter::clip_path(const fz_path* path, bool even_odd, fz_matrix ctm, fz_rect scissor) {
    if (rendering()) {
        // The clip goes to the region's device and not to m_clips. Raising the depth lets the
        // matching pop_clip() end this clip without closing the region.
        enter();
        return mupdf_call(m_ctx, [&] { fz_clip_path(m_ctx, m_region->device(), path, even_odd, ctm, scissor); });
    }
    Area rings = rings_of(paths_of(path, ctm));
    // What goes on the stack is in even-odd form, whichever rule the path came with.
    push_clip(even_odd ? rings : nonzero_as_even_odd(rings));
}

void Page_Converter::clip_stroke_path(const fz_path* path, const fz_stroke_state* stroke, fz_matrix ctm, fz_rect scissor) {
    if (rendering()) {
        enter();
        return mupdf_call(m_ctx, [&] { fz_clip_stroke_path(m_ctx, m_region->device(), path, stroke, ctm, scissor); });
    }
    Line_Style style = line_style(*stroke, ctm, m_context.dots_per_hundredth);
    push_clip(stroke_outline(paths_of(path, ctm), style.weight, style.join == HT_JOIN_ROUND));
}

void Page_Converter::pop_clip() {
    // Ends clips and masks alike. For a mask that opened the region, this is the call that brings
    // the depth to 0 and sends the image; clips pushed before the region opened stay on m_clips
    // until their own pop.
    if (rendering()) {
        mupdf_call(m_ctx, [&] { fz_pop_clip(m_ctx, m_region->device()); });
        return leave();
    }
    m_clips.pop();
}

// --- Text ----------------------------------------------------------------------------------

const fz_path* Page_Converter::glyph_outline(fz_font* font, int gid) const {
    auto key = std::make_pair(static_cast<const fz_font*>(font), gid);
    auto found = m_outlines.find(key);
    if (found != m_outlines.end()) return found->second;
    fz_path* outline = nullptr;
    // Loaded with the identity matrix, so one outline serves each size and position of the glyph;
    // each_glyph() supplies the placement.
    mupdf_call(m_ctx, [&] { outline = fz_outline_glyph(m_ctx, font, gid, fz_identity); });
    try {
        m_outlines.emplace(key, outline);
    } catch (...) {
        // The map does not own the outline until emplace() succeeds, so a failed insertion must
        // drop it here.
        fz_drop_path(m_ctx, outline);
        throw;
    }
    return outline;
}

// Calls `use` with each glyph's outline and its placement; false when a glyph has none
// (Type 3 glyphs).
template <typename Use>
bool Page_Converter::each_glyph(const fz_text* text, fz_matrix ctm, Use use) const {
    bool complete = true;
    for (const fz_text_span* span = text->head; span; span = span->next)
        for (int i = 0; i < span->len; ++i) {
            const fz_text_item& item = span->items[i];
            // Items with a negative glyph number carry text but no glyph to draw, so they do not
            // make the result incomplete.
            if (item.gid < 0) continue;
            fz_matrix trm = span->trm;
            // The span's matrix gives size and slant, the item the position, and ctm comes last:
            // with a scale of 12, an item at (100, 200) and a ctm that doubles, the glyph point
            // (0.5, 0) goes to (106, 200) and then to (212, 400).
            trm.e = item.x;
            trm.f = item.y;
            if (const fz_path* outline = glyph_outline(span->font, item.gid)) use(outline, fz_concat(trm, ctm));
            else complete = false;
        }
    return complete;
}

Dot_Paths Page_Converter::glyph_paths(const fz_text* text, fz_matrix ctm) const {
    Dot_Paths paths;
    each_glyph(text, ctm, [&](const fz_path* outline, fz_matrix placed) {
        for (Dot_Path& p : paths_of(outline, placed)) paths.push_back(std::move(p));
    });
    return paths;
}

Area Page_Converter::glyph_area(const fz_text* text, fz_matrix ctm, bool& complete) const {
    Area area;
    complete = each_glyph(text, ctm, [&](const fz_path* outline, fz_matrix placed) {
        Area glyph = nonzero_as_even_odd(rings_of(paths_of(outline, placed)));
        // The rings are only strung together; overlaps between different glyphs are not merged
        // here.
        area.insert(area.end(), glyph.begin(), glyph.end());
    });
    return area;
}

void Page_Converter::fill_text(const fz_text* text, fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha,
                               fz_color_params params) {
    if (rendering()) return mupdf_call(m_ctx, [&] { fz_fill_text(m_ctx, m_region->device(), text, ctm, cs, color, alpha, params); });
    if (alpha <= 0) return;
    auto render = [&](fz_device* d) { fz_fill_text(m_ctx, d, text, ctm, cs, color, alpha, params); };
    fz_rect box = fz_infinite_rect;
    mupdf_call(m_ctx, [&] { box = fz_bound_text(m_ctx, text, nullptr, ctm); });
    if (alpha < 1) return render_alone(bounds_of(box), render);
    HT_RGB32 ink = rgb(cs, color, params);
    bool complete = true;
    // Each glyph is one area of its own: glyphs do not overlap, and one polygon a glyph keeps
    // polygons short.
    for (const fz_text_span* span = text->head; span; span = span->next) {
        // A text of one glyph, built on the stack so that glyph_area() can be used unchanged. It
        // borrows the span's font and items and is never handed to MuPDF to drop.
        fz_text one{1, nullptr, nullptr};
        fz_text_span single = *span;
        // Without this, each_glyph() would walk on into the following spans for every single
        // glyph.
        single.next = nullptr;
        for (int i = 0; i < span->len; ++i) {
            single.items = span->items + i;
            single.len = 1;
            one.head = one.tail = &single;
            bool glyph_complete = true;
            Area area = glyph_area(&one, ctm, glyph_complete);
            complete = complete && glyph_complete;
            draw_area(area, ink);
        }
    }
    // Glyphs without outlines (Type 3 fonts drawn by their own content) are rendered.
    if (!complete) render_alone(bounds_of(box), render);
}

void Page_Converter::stroke_text(const fz_text* text, const fz_stroke_state* stroke, fz_matrix ctm, fz_colorspace* cs,
                                 const float* color, float alpha, fz_color_params params) {
    if (rendering())
        return mupdf_call(m_ctx, [&] { fz_stroke_text(m_ctx, m_region->device(), text, stroke, ctm, cs, color, alpha, params); });
    if (alpha <= 0) return;
    Line_Style style = line_style(*stroke, ctm, m_context.dots_per_hundredth);
    if (alpha < 1) {
        fz_rect box = fz_infinite_rect;
        // The stroke is passed along so that the box includes the width of the line.
        mupdf_call(m_ctx, [&] { box = fz_bound_text(m_ctx, text, stroke, ctm); });
        return render_alone(bounds_of(box), [&](fz_device* d) { fz_stroke_text(m_ctx, d, text, stroke, ctm, cs, color, alpha, params); });
    }
    draw_lines(glyph_paths(text, ctm), style, rgb(cs, color, params));
}

void Page_Converter::clip_text(const fz_text* text, fz_matrix ctm, fz_rect scissor) {
    if (rendering()) {
        enter();
        return mupdf_call(m_ctx, [&] { fz_clip_text(m_ctx, m_region->device(), text, ctm, scissor); });
    }
    bool complete = true;
    Area area = glyph_area(text, ctm, complete);
    // Where two glyphs overlap, their joined rings would leave a hole under the even-odd rule, so
    // the whole area is converted once more.
    push_clip(nonzero_as_even_odd(area));
}

// The glyphs' outlines stand for the area their strokes cover.
void Page_Converter::clip_stroke_text(const fz_text* text, const fz_stroke_state* stroke, fz_matrix ctm, fz_rect scissor) {
    if (rendering()) {
        enter();
        return mupdf_call(m_ctx, [&] { fz_clip_stroke_text(m_ctx, m_region->device(), text, stroke, ctm, scissor); });
    }
    Line_Style style = line_style(*stroke, ctm, m_context.dots_per_hundredth);
    // The joins are round whatever the style says, unlike in clip_stroke_path().
    push_clip(stroke_outline(glyph_paths(text, ctm), style.weight, true));
}

// --- Images and shadings -------------------------------------------------------------------

void Page_Converter::fill_shade(fz_shade* shade, fz_matrix ctm, float alpha, fz_color_params params) {
    if (rendering()) return mupdf_call(m_ctx, [&] { fz_fill_shade(m_ctx, m_region->device(), shade, ctm, alpha, params); });
    if (alpha <= 0) return;
    fz_rect box = fz_infinite_rect;
    mupdf_call(m_ctx, [&] { box = fz_bound_shade(m_ctx, shade, ctm); });
    // The bounds of a shading may be far larger than the page; open_region() cuts them to the
    // visible clip before the pixels are sized.
    render_alone(bounds_of(box), [&](fz_device* d) { fz_fill_shade(m_ctx, d, shade, ctm, alpha, params); });
}

namespace {

// The image's own pixels per device dot along x and y of the window: its size when drawn
// upright or turned a quarter, the device's own resolution when drawn askew.
std::pair<double, double> image_scales(const fz_image* image, fz_matrix ctm) {
    constexpr double square = 1e-3;
    // The unit square's extent in the window. An image of 100 by 400 pixels with a = 200 and d =
    // -100 has a box of 200 by 100 dots: the x scale is 0.5, and the y scale of 4 is held to 1.
    double box_w = std::abs(ctm.a) + std::abs(ctm.c), box_h = std::abs(ctm.b) + std::abs(ctm.d);
    if (std::abs(ctm.b) < square * box_h && std::abs(ctm.c) < square * box_w)
        return {native_scale(image->w, box_w), native_scale(image->h, box_h)};
    // On a quarter turn the image's height runs along the window's x axis, so the two pixel counts
    // change places. A matrix that flattens the box to zero in one direction fails both strict
    // comparisons and gets the device's resolution.
    if (std::abs(ctm.a) < square * box_w && std::abs(ctm.d) < square * box_h)
        return {native_scale(image->h, box_w), native_scale(image->w, box_h)};
    return {1, 1};
}

}  // namespace

void Page_Converter::fill_image(fz_image* image, fz_matrix ctm, float alpha, fz_color_params params) {
    if (rendering()) return mupdf_call(m_ctx, [&] { fz_fill_image(m_ctx, m_region->device(), image, ctm, alpha, params); });
    if (alpha <= 0) return;
    auto [sx, sy] = image_scales(image, ctm);
    // MuPDF places an image on the unit square, so ctm applied to that square gives its box in the
    // window.
    render_alone(transformed(fz_unit_rect, ctm), [&](fz_device* d) { fz_fill_image(m_ctx, d, image, ctm, alpha, params); }, sx, sy);
}

void Page_Converter::fill_image_mask(fz_image* image, fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha,
                                     fz_color_params params) {
    if (rendering())
        return mupdf_call(m_ctx, [&] { fz_fill_image_mask(m_ctx, m_region->device(), image, ctm, cs, color, alpha, params); });
    if (alpha <= 0) return;
    // No scales are passed, so a mask is rendered at one pixel per dot whatever its own
    // resolution.
    render_alone(transformed(fz_unit_rect, ctm), [&](fz_device* d) { fz_fill_image_mask(m_ctx, d, image, ctm, cs, color, alpha, params); });
}

// An image mask clips to the image's box (the mask's own shape is not a vector clip).
void Page_Converter::clip_image_mask(fz_image* image, fz_matrix ctm, fz_rect scissor) {
    if (rendering()) {
        enter();
        return mupdf_call(m_ctx, [&] { fz_clip_image_mask(m_ctx, m_region->device(), image, ctm, scissor); });
    }
    push_clip(box_area(transformed(fz_unit_rect, ctm)));
}

// --- Masks, groups and tiles: rendered with everything in them ------------------------------

void Page_Converter::begin_mask(fz_rect area, bool luminosity, fz_colorspace* cs, const float* backdrop,
                                fz_color_params params) {
    // The depth taken here is given back by pop_clip(), not by end_mask().
    if (rendering()) enter();
    else open_region(bounds_of(area));
    mupdf_call(m_ctx, [&] { fz_begin_mask(m_ctx, m_region->device(), area, luminosity, cs, backdrop, params); });
}

void Page_Converter::end_mask() {
    // The depth stays as it is: end_mask() ends only the definition of the mask, and the content
    // drawn through it follows until pop_clip().
    if (rendering()) mupdf_call(m_ctx, [&] { fz_end_mask(m_ctx, m_region->device()); });
}

void Page_Converter::begin_group(fz_rect area, fz_colorspace* cs, bool isolated, bool knockout, int blend_mode, float alpha) {
    if (!rendering()) {
        // A plain group draws as its content does.
        if (blend_mode == FZ_BLEND_NORMAL && alpha >= 1) return;
        // Blending and group opacity apply to the content as a whole, so all of it is gathered in
        // one region until end_group().
        open_region(bounds_of(area));
    } else {
        enter();
    }
    mupdf_call(m_ctx, [&] { fz_begin_group(m_ctx, m_region->device(), area, cs, isolated, knockout, blend_mode, alpha); });
}

void Page_Converter::end_group() {
    // With balanced calls, no open region here means that the group was a plain one, for which
    // begin_group() opened nothing.
    if (!rendering()) return;
    mupdf_call(m_ctx, [&] { fz_end_group(m_ctx, m_region->device()); });
    leave();
}

int Page_Converter::begin_tile(fz_rect area, fz_rect view, float xstep, float ystep, fz_matrix ctm, int id) {
    if (rendering()) enter();
    else open_region(bounds_of(area));
    int cached = 0;
    // Nonzero means that the region's device already holds this tile, and MuPDF then skips running
    // its content; the answer has to reach the caller.
    mupdf_call(m_ctx, [&] { cached = fz_begin_tile_id(m_ctx, m_region->device(), area, view, xstep, ystep, ctm, id); });
    return cached;
}

void Page_Converter::end_tile() {
    if (!rendering()) return;
    mupdf_call(m_ctx, [&] { fz_end_tile(m_ctx, m_region->device()); });
    leave();
}

void Page_Converter::set_default_colorspaces(fz_default_colorspaces* colorspaces) {
    if (rendering()) mupdf_call(m_ctx, [&] { fz_set_default_colorspaces(m_ctx, m_region->device(), colorspaces); });
}

}  // namespace trv8::import

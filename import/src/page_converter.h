#pragma once
// The conversion of one page's drawing calls into primitives: what the page device receives,
// as C++ calls. Vectors become polylines and polygons under the clips in force; what vectors
// cannot show is rendered by MuPDF into images of its area.

#include <mupdf/fitz.h>

#include <exception>
#include <map>
#include <memory>
#include <string>

#include "clip_stack.h"
#include "device_paths.h"
#include "import/document.h"
#include "line_style.h"
#include "raster_region.h"

namespace trv8::import {

struct Conversion_Context {
    std::string place;  // "FILE: page N", at the head of every message
    Dot_Bounds window;
    double dots_per_hundredth = 6;  // of an inch: the unit of host line pattern lengths
    input::Drawing_Limits limits;
    const Primitive_Sink* sink = nullptr;
};

class Page_Converter {
public:
    Page_Converter(fz_context* ctx, Conversion_Context context);
    ~Page_Converter();

    // The page device, whose calls come here; owned by the converter.
    fz_device* device() const { return m_device; }
    std::size_t primitives() const { return m_primitives; }
    // What stopped MuPDF's drawing from within a call, if anything did.
    std::exception_ptr failure() const { return m_failure; }
    // Ends what the page left open.
    void finish();

    void fill_path(const fz_path* path, bool even_odd, fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha,
                   fz_color_params params);
    void stroke_path(const fz_path* path, const fz_stroke_state* stroke, fz_matrix ctm, fz_colorspace* cs,
                     const float* color, float alpha, fz_color_params params);
    void clip_path(const fz_path* path, bool even_odd, fz_matrix ctm, fz_rect scissor);
    void clip_stroke_path(const fz_path* path, const fz_stroke_state* stroke, fz_matrix ctm, fz_rect scissor);
    void fill_text(const fz_text* text, fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha,
                   fz_color_params params);
    void stroke_text(const fz_text* text, const fz_stroke_state* stroke, fz_matrix ctm, fz_colorspace* cs,
                     const float* color, float alpha, fz_color_params params);
    void clip_text(const fz_text* text, fz_matrix ctm, fz_rect scissor);
    void clip_stroke_text(const fz_text* text, const fz_stroke_state* stroke, fz_matrix ctm, fz_rect scissor);
    void fill_shade(fz_shade* shade, fz_matrix ctm, float alpha, fz_color_params params);
    void fill_image(fz_image* image, fz_matrix ctm, float alpha, fz_color_params params);
    void fill_image_mask(fz_image* image, fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha,
                         fz_color_params params);
    void clip_image_mask(fz_image* image, fz_matrix ctm, fz_rect scissor);
    void pop_clip();
    void begin_mask(fz_rect area, bool luminosity, fz_colorspace* cs, const float* backdrop, fz_color_params params);
    void end_mask();
    void begin_group(fz_rect area, fz_colorspace* cs, bool isolated, bool knockout, int blend_mode, float alpha);
    void end_group();
    int begin_tile(fz_rect area, fz_rect view, float xstep, float ystep, fz_matrix ctm, int id);
    void end_tile();
    void set_default_colorspaces(fz_default_colorspaces* colorspaces);

private:
    // A region being rendered: calls go to its draw device until the call that closes the one
    // that opened it.
    bool rendering() const { return m_region != nullptr; }
    void open_region(const Dot_Bounds& bounds, double pixels_per_dot_x = 1, double pixels_per_dot_y = 1);
    void close_region();
    void enter() { ++m_region_depth; }
    void leave();
    template <class Draw>
    void render_alone(const Dot_Bounds& bounds, Draw&& draw, double pixels_per_dot_x = 1, double pixels_per_dot_y = 1);

    HT_RGB32 rgb(fz_colorspace* cs, const float* color, fz_color_params params) const;
    // The glyph's outline in glyph space, loaded once a page (FreeType runs a glyph's hinting
    // program each time it loads it); null for a glyph without one.
    const fz_path* glyph_outline(fz_font* font, int gid) const;
    Area glyph_area(const fz_text* text, fz_matrix ctm, bool& complete) const;
    Dot_Paths glyph_paths(const fz_text* text, fz_matrix ctm) const;
    template <typename Use>
    bool each_glyph(const fz_text* text, fz_matrix ctm, Use use) const;
    void draw_lines(Dot_Paths paths, const Line_Style& style, HT_RGB32 color);
    void draw_area(const Area& area, HT_RGB32 color);
    void draw_image(input::Shared_Image image);
    void emit(input::Shape shape, HT_Rendition_Attributes attributes, const Dot_Bounds& bounds);
    void count_points(std::size_t points);
    std::string points_limit_text() const;
    std::size_t points_left() const;
    void push_clip(const Area& area);
    // The path's subpaths in window dots, within what is left of the page's points.
    Dot_Paths paths_of(const fz_path* path, fz_matrix ctm) const;
    void count_pixels(std::uint64_t pixels);
    [[noreturn]] void over_limit(const std::string& what) const;

    fz_context* m_ctx;
    Conversion_Context m_context;
    Clip_Stack m_clips;
    std::exception_ptr m_failure;
    fz_device* m_device = nullptr;
    std::unique_ptr<Raster_Region> m_region;
    int m_region_depth = 0;
    std::size_t m_points = 0, m_primitives = 0;
    std::uint64_t m_pixels = 0;
    mutable std::map<std::pair<const fz_font*, int>, fz_path*> m_outlines;
};

}  // namespace trv8::import

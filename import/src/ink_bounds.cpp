/*
 * Measures where a page puts marks by replaying its display list into a device that draws nothing.
 * Fills, strokes, text, shades and images add their bounding boxes to a running union, each first
 * cut to the clip in force, while clips and masks maintain a stack that pop_clip unwinds. Colour
 * is not looked at, so a white fill counts as ink, but a mark with zero alpha does not.
 */
#include "ink_bounds.h"

#include "mupdf_calls.h"

namespace trv8::import {

namespace {

constexpr int max_depth = 256;  // deeper clips keep the deepest one recorded

// MuPDF calls these back from C; they hold only plain values, so an error MuPDF raises in
// them passes through harmlessly.
struct Ink_Device {
    // Must stay the first member: MuPDF allocates the whole struct and hands back a pointer to
    // this part, which of() casts to the struct.
    fz_device super;
    fz_rect ink;
    fz_rect clips[max_depth];
    int depth;   // clips in force, clips[depth - 1] the innermost
    int hidden;  // > 0 inside a mask's own content or a tile's repeated content
};

Ink_Device& of(fz_device* dev) { return *reinterpret_cast<Ink_Device*>(dev); }

// With 300 clips in force this answers clips[255]. As clips nest, that one encloses the deeper
// ones, so the ink can come out too large but not too small.
fz_rect clip_of(const Ink_Device& d) { return d.depth > 0 ? d.clips[(d.depth > max_depth ? max_depth : d.depth) - 1] : fz_infinite_rect; }

void mark(fz_device* dev, fz_rect r) {
    Ink_Device& d = of(dev);
    if (d.hidden > 0) return;
    r = fz_intersect_rect(r, clip_of(d));
    // A box without width or height counts as empty and adds nothing, which is why stroke_bounds
    // pads even the thinnest line.
    if (!fz_is_empty_rect(r)) d.ink = fz_union_rect(d.ink, r);
}

void push(fz_device* dev, fz_rect r) {
    Ink_Device& d = of(dev);
    // Stored already cut to the clips around it, so mark() needs to intersect with the innermost
    // one alone.
    fz_rect inner = fz_intersect_rect(r, clip_of(d));
    if (d.depth < max_depth) d.clips[d.depth] = inner;
    // Counted even when the stack is full and nothing was stored, so that each later pop still
    // matches its push.
    ++d.depth;
}

fz_rect stroke_bounds(fz_context* ctx, const fz_path* path, const fz_stroke_state* stroke, fz_matrix ctm) {
    // The null stroke asks for the bare path's bounds, without MuPDF's own padding for strokes.
    fz_rect r = fz_bound_path(ctx, path, nullptr, ctm);
    float half = stroke->linewidth * fz_matrix_expansion(ctm) / 2;
    // At least half a point each side, so a hairline keeps an area: a level line at y = 100 with
    // width 0 spans 99.5 to 100.5. A width of 4 at scale 1 gives 2 each side.
    if (half < 0.5f) half = 0.5f;
    return fz_expand_rect(r, half);
}

// MuPDF places an image by mapping the unit square through the matrix; a rotated image yields the
// upright box around it.
fz_rect image_bounds(fz_matrix ctm) { return fz_transform_rect(fz_unit_rect, ctm); }

// The lambdas capture nothing, so they convert to the C function pointers MuPDF expects. Callbacks
// not set here stay null and MuPDF skips them; text it reports as ignored, being invisible, thus
// adds no ink.
void install_calls(fz_device& d) {
    d.fill_path = [](fz_context* ctx, fz_device* dev, const fz_path* path, int, fz_matrix ctm, fz_colorspace*,
                     const float*, float alpha, fz_color_params) {
        if (alpha > 0) mark(dev, fz_bound_path(ctx, path, nullptr, ctm));
    };
    d.stroke_path = [](fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke, fz_matrix ctm,
                       fz_colorspace*, const float*, float alpha, fz_color_params) {
        if (alpha > 0) mark(dev, stroke_bounds(ctx, path, stroke, ctm));
    };
    d.clip_path = [](fz_context* ctx, fz_device* dev, const fz_path* path, int, fz_matrix ctm, fz_rect) {
        // A clip counts as its bounding box, so ink under a slanted or hollow clip may be
        // overstated.
        push(dev, fz_bound_path(ctx, path, nullptr, ctm));
    };
    d.clip_stroke_path = [](fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke,
                            fz_matrix ctm, fz_rect) { push(dev, stroke_bounds(ctx, path, stroke, ctm)); };
    d.fill_text = [](fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_colorspace*, const float*,
                     float alpha, fz_color_params) {
        if (alpha > 0) mark(dev, fz_bound_text(ctx, text, nullptr, ctm));
    };
    d.stroke_text = [](fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state* stroke, fz_matrix ctm,
                       fz_colorspace*, const float*, float alpha, fz_color_params) {
        if (alpha > 0) mark(dev, fz_bound_text(ctx, text, stroke, ctm));
    };
    d.clip_text = [](fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_rect) {
        push(dev, fz_bound_text(ctx, text, nullptr, ctm));
    };
    d.clip_stroke_text = [](fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state* stroke,
                            fz_matrix ctm, fz_rect) { push(dev, fz_bound_text(ctx, text, stroke, ctm)); };
    d.fill_shade = [](fz_context* ctx, fz_device* dev, fz_shade* shade, fz_matrix ctm, float alpha, fz_color_params) {
        if (alpha > 0) mark(dev, fz_bound_shade(ctx, shade, ctm));
    };
    d.fill_image = [](fz_context*, fz_device* dev, fz_image*, fz_matrix ctm, float alpha, fz_color_params) {
        if (alpha > 0) mark(dev, image_bounds(ctm));
    };
    d.fill_image_mask = [](fz_context*, fz_device* dev, fz_image*, fz_matrix ctm, fz_colorspace*, const float*,
                           float alpha, fz_color_params) {
        if (alpha > 0) mark(dev, image_bounds(ctm));
    };
    d.clip_image_mask = [](fz_context*, fz_device* dev, fz_image*, fz_matrix ctm, fz_rect) { push(dev, image_bounds(ctm)); };
    d.pop_clip = [](fz_context*, fz_device* dev) {
        Ink_Device& i = of(dev);
        // The guard keeps a pop without a push from taking the depth below 0.
        if (i.depth > 0) --i.depth;
    };
    // A mask's own content draws nothing; what it masks is clipped to its area until pop_clip.
    d.begin_mask = [](fz_context*, fz_device* dev, fz_rect area, int, fz_colorspace*, const float*, fz_color_params) {
        push(dev, area);
        // A counter rather than a flag, because masks and tiles can nest: marks count again when
        // the outermost one ends.
        ++of(dev).hidden;
    };
    d.end_mask = [](fz_context*, fz_device* dev) { --of(dev).hidden; };
    // A tile's content is repeated over its area: the area counts, the content once drawn does not.
    d.begin_tile = [](fz_context*, fz_device* dev, fz_rect area, fz_rect, float, float, fz_matrix, int) {
        mark(dev, area);
        ++of(dev).hidden;
        // Zero says that no cached tile stands in, so the content is still sent, followed by
        // end_tile.
        return 0;
    };
    d.end_tile = [](fz_context*, fz_device* dev) { --of(dev).hidden; };
}

}  // namespace

fz_rect ink_bounds(fz_context* ctx, fz_display_list* list) {
    Ink_Device* device = nullptr;
    mupdf_call(ctx, [&] { device = fz_new_derived_device(ctx, Ink_Device); });
    // The device's memory starts zeroed, which suits depth and hidden, but the union has to start
    // from nothing rather than from a rectangle at the origin.
    device->ink = fz_empty_rect;
    install_calls(device->super);
    fz_device* dev = &device->super;
    try {
        mupdf_call(ctx, [&] {
            // The identity matrix leaves the marks in the page's own points, and the infinite area
            // keeps the player from skipping any of them.
            fz_run_display_list(ctx, list, dev, fz_identity, fz_infinite_rect, nullptr);
            fz_close_device(ctx, dev);
        });
    } catch (...) {
        fz_drop_device(ctx, dev);
        throw;
    }
    // Copied out first, as dropping the device frees the struct that holds it.
    fz_rect ink = device->ink;
    fz_drop_device(ctx, dev);
    return ink;
}

}  // namespace trv8::import

/*
 * Connects MuPDF's C device interface to a Page_Converter. MuPDF calls the function pointers set
 * by install_calls(); each passes its arguments to the converter through guarded(), which keeps
 * C++ exceptions from crossing MuPDF's C code. The first exception is stored in the slot given to
 * new_page_device() and MuPDF is stopped with an error of its own; from then on calls fail at once
 * without reaching the converter. The device only points to the converter and the slot, so both
 * must outlive its use.
 */
#include "page_device.h"

#include "mupdf_calls.h"
#include "page_converter.h"

namespace trv8::import {

namespace {

struct Page_Device {
    // At offset 0 an fz_device pointer and a Page_Device pointer hold the same address, which the
    // cast in guarded() relies on.
    fz_device super;  // first, as MuPDF's derived devices are laid out
    Page_Converter* converter;
    // A pointer and not an exception_ptr held by value: MuPDF allocates and frees this struct as
    // plain memory, so no C++ constructor or destructor runs for its members.
    std::exception_ptr* failure;
};

// Runs the converter's handling of one call. Its exception is kept; MuPDF is then stopped by
// fz_throw, after every C++ object of the handling is gone. The error is an abort: the display
// list's player carries on past any other error.
template <class Call>
void guarded(fz_context* ctx, fz_device* dev, Call&& call) {
    auto* device = reinterpret_cast<Page_Device*>(dev);
    // An earlier failure makes this call fail too, and the first exception is not overwritten.
    bool failed = static_cast<bool>(*device->failure);
    if (!failed) {
        try {
            call(*device->converter);
        } catch (...) {
            *device->failure = std::current_exception();
            // Only noted here. fz_throw leaves by longjmp, and jumping out of the catch block
            // would skip the end of the exception's handling.
            failed = true;
        }
    }
    if (failed) fz_throw(ctx, FZ_ERROR_ABORT, "the page's conversion stopped");
}

// The lambdas capture nothing, which is what lets them convert to C function pointers; what
// belongs to the page is reached through dev. Entries not set here stay null, and MuPDF skips such
// calls.
void install_calls(fz_device& d) {
    d.fill_path = [](fz_context* ctx, fz_device* dev, const fz_path* path, int even_odd, fz_matrix ctm, fz_colorspace* cs,
                     const float* color, float alpha, fz_color_params params) {
        // MuPDF passes its flags as int, the converter takes bool. The inner lambda captures by
        // reference only, so there is nothing to destroy when guarded() jumps away.
        guarded(ctx, dev, [&](Page_Converter& c) { c.fill_path(path, even_odd != 0, ctm, cs, color, alpha, params); });
    };
    d.stroke_path = [](fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke, fz_matrix ctm,
                       fz_colorspace* cs, const float* color, float alpha, fz_color_params params) {
        guarded(ctx, dev, [&](Page_Converter& c) { c.stroke_path(path, stroke, ctm, cs, color, alpha, params); });
    };
    d.clip_path = [](fz_context* ctx, fz_device* dev, const fz_path* path, int even_odd, fz_matrix ctm, fz_rect scissor) {
        guarded(ctx, dev, [&](Page_Converter& c) { c.clip_path(path, even_odd != 0, ctm, scissor); });
    };
    d.clip_stroke_path = [](fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke,
                            fz_matrix ctm, fz_rect scissor) {
        guarded(ctx, dev, [&](Page_Converter& c) { c.clip_stroke_path(path, stroke, ctm, scissor); });
    };
    d.fill_text = [](fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_colorspace* cs,
                     const float* color, float alpha, fz_color_params params) {
        guarded(ctx, dev, [&](Page_Converter& c) { c.fill_text(text, ctm, cs, color, alpha, params); });
    };
    d.stroke_text = [](fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state* stroke, fz_matrix ctm,
                       fz_colorspace* cs, const float* color, float alpha, fz_color_params params) {
        guarded(ctx, dev, [&](Page_Converter& c) { c.stroke_text(text, stroke, ctm, cs, color, alpha, params); });
    };
    d.clip_text = [](fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_rect scissor) {
        guarded(ctx, dev, [&](Page_Converter& c) { c.clip_text(text, ctm, scissor); });
    };
    d.clip_stroke_text = [](fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state* stroke,
                            fz_matrix ctm, fz_rect scissor) {
        guarded(ctx, dev, [&](Page_Converter& c) { c.clip_stroke_text(text, stroke, ctm, scissor); });
    };
    // Invisible text (render mode 3) is left out: ignore_text stays unset.
    d.fill_shade = [](fz_context* ctx, fz_device* dev, fz_shade* shade, fz_matrix ctm, float alpha,
                      fz_color_params params) {
        guarded(ctx, dev, [&](Page_Converter& c) { c.fill_shade(shade, ctm, alpha, params); });
    };
    d.fill_image = [](fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, float alpha,
                      fz_color_params params) {
        guarded(ctx, dev, [&](Page_Converter& c) { c.fill_image(image, ctm, alpha, params); });
    };
    d.fill_image_mask = [](fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, fz_colorspace* cs,
                           const float* color, float alpha, fz_color_params params) {
        guarded(ctx, dev, [&](Page_Converter& c) { c.fill_image_mask(image, ctm, cs, color, alpha, params); });
    };
    d.clip_image_mask = [](fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, fz_rect scissor) {
        guarded(ctx, dev, [&](Page_Converter& c) { c.clip_image_mask(image, ctm, scissor); });
    };
    // One entry ends each kind of clip, whether set by path, stroke, text or image mask, and masks
    // as well.
    d.pop_clip = [](fz_context* ctx, fz_device* dev) { guarded(ctx, dev, [&](Page_Converter& c) { c.pop_clip(); }); };
    d.begin_mask = [](fz_context* ctx, fz_device* dev, fz_rect area, int luminosity, fz_colorspace* cs,
                      const float* backdrop, fz_color_params params) {
        guarded(ctx, dev, [&](Page_Converter& c) { c.begin_mask(area, luminosity != 0, cs, backdrop, params); });
    };
    d.end_mask = [](fz_context* ctx, fz_device* dev) { guarded(ctx, dev, [&](Page_Converter& c) { c.end_mask(); }); };
    d.begin_group = [](fz_context* ctx, fz_device* dev, fz_rect area, fz_colorspace* cs, int isolated, int knockout,
                       int blend_mode, float alpha) {
        guarded(ctx, dev, [&](Page_Converter& c) { c.begin_group(area, cs, isolated != 0, knockout != 0, blend_mode, alpha); });
    };
    d.end_group = [](fz_context* ctx, fz_device* dev) { guarded(ctx, dev, [&](Page_Converter& c) { c.end_group(); }); };
    d.begin_tile = [](fz_context* ctx, fz_device* dev, fz_rect area, fz_rect view, float xstep, float ystep,
                      fz_matrix ctm, int id) {
        // Declared outside the lambda so that the result outlives it. If the handling fails,
        // guarded() does not return, so the value goes back only after begin_tile() has finished;
        // 0 asks MuPDF to run the tile's content.
        int cached = 0;
        guarded(ctx, dev, [&](Page_Converter& c) { cached = c.begin_tile(area, view, xstep, ystep, ctm, id); });
        return cached;
    };
    d.end_tile = [](fz_context* ctx, fz_device* dev) { guarded(ctx, dev, [&](Page_Converter& c) { c.end_tile(); }); };
    d.set_default_colorspaces = [](fz_context* ctx, fz_device* dev, fz_default_colorspaces* colorspaces) {
        guarded(ctx, dev, [&](Page_Converter& c) { c.set_default_colorspaces(colorspaces); });
    };
}

}  // namespace

// Called from the converter's constructor, so it only stores the converter's address and calls
// nothing on it.
fz_device* new_page_device(fz_context* ctx, Page_Converter& converter, std::exception_ptr& failure) {
    Page_Device* device = nullptr;
    // Reserves room for the whole Page_Device, zero-filled, with its fz_device part set up by
    // MuPDF.
    mupdf_call(ctx, [&] { device = fz_new_derived_device(ctx, Page_Device); });
    // guarded() follows both pointers without a check, so they must be set before the device gets
    // its first call.
    device->converter = &converter;
    device->failure = &failure;
    install_calls(device->super);
    // The caller owns the result and releases it with fz_drop_device; the converter and the slot
    // are not freed with it.
    return &device->super;
}

}  // namespace trv8::import

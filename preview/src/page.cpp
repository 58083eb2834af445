/*
 * Brackets one painting step between cairo_save and cairo_restore, so the window clip ends with
 * the scope; a null context skips both.
 */
#include "page.h"

namespace trv8::preview {

PaintScope::PaintScope(Page& page, bool clip_to_window) : cr_(page.canvas.paint_context(page.frame))
{
    if (!cr_) return;
    cairo_save(cr_);
    if (clip_to_window) {
        if (const auto w = page.frame.window()) {
            cairo_rectangle(cr_, w->x0, w->y0, w->x1 - w->x0, w->y1 - w->y0);
            cairo_clip(cr_);
        }
    }
}

PaintScope::~PaintScope()
{
    if (cr_) cairo_restore(cr_);
}

}  // namespace trv8::preview

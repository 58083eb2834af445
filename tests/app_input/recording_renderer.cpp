/*
 * Builds a renderer that draws nothing and keeps a list of the actions played on it. The
 * constructor installs one function for each action; each calls record(), which appends an entry
 * with the facts common to all actions, and then fills in the arguments of its own. Entries stand
 * in the order of the calls. Points and rows are copied into the entry, while a shared image is
 * kept by address only.
 */
#include "recording_renderer.h"

namespace trv8::input::testing {

namespace {

// Appends an entry and returns it for the caller to complete. The reference points into the
// `calls` vector, so it must not be used after another action is recorded, which may move the
// entries. `self` has to be the Recording_Renderer the action was installed on.
Action_Call& record(void* self, int action, HT_Renderer_Data& renderer, const HT_Rendition& rendition,
                    const HT_RGB32* color = nullptr) {
    auto& calls = static_cast<Recording_Renderer*>(self)->calls;
    Action_Call& call = calls.emplace_back();
    call.action = action;
    // True only if the rendition's renderer, the renderer passed in and the object the action was
    // installed on are one and the same.
    call.rendition_on_renderer = rendition.renderer() == &renderer && &renderer == self;
    call.attributes = rendition.attributes();
    // A null colour leaves the optional empty, so a test can tell no colour given from black.
    if (color) call.color = *color;
    return call;
}

// Copies the rows of an image whose first corner has the larger y; both corners count. With
// first.y 10, second.y 7 and 3 bytes a row, 4 rows or 12 bytes are copied. second.y must not
// exceed first.y by more than 1, or the negative row count would become a huge size.
void rows_of(Action_Call& call, const HT_DCI_Point& first, const HT_DCI_Point& second, int row_bytes,
             const void* rows) {
    call.first = first, call.second = second, call.row_bytes = row_bytes;
    auto* bytes = static_cast<const std::uint8_t*>(rows);
    call.rows.assign(bytes, bytes + std::size_t(row_bytes) * std::size_t(first.y - second.y + 1));
}

}  // namespace

Recording_Renderer::Recording_Renderer() {
    // The functions capture nothing and reach the object through `self`, which is the `this`
    // passed here.
    install_action<HT_ACTION_DCI_POLYLINE>(this, [](void* self, HT_Renderer_Data& r, const HT_Rendition& rendition,
                                                    int count, const HT_DCI_Point* points) {
        // The array is copied, so the entry stays usable after the caller's points are gone; a
        // count of 0 leaves the list empty.
        record(self, HT_ACTION_DCI_POLYLINE, r, rendition).points.assign(points, points + count);
    });
    install_action<HT_ACTION_DCI_POLYTRIANGLE>(this, [](void* self, HT_Renderer_Data& r,
                                                        const HT_Rendition& rendition, int count,
                                                        const HT_DCI_Point* points) {
        // Neither this action nor the polyline is handed a colour, so `color` stays empty in their
        // entries.
        record(self, HT_ACTION_DCI_POLYTRIANGLE, r, rendition).points.assign(points, points + count);
    });
    install_action<HT_ACTION_DCI_POLYGON>(this, [](void* self, HT_Renderer_Data& r, const HT_Rendition& rendition,
                                                   int count, const HT_DCI_Point* points, const HT_RGB32* color) {
        record(self, HT_ACTION_DCI_POLYGON, r, rendition, color).points.assign(points, points + count);
    });
    install_action<HT_ACTION_DC_POLYGON>(this, [](void* self, HT_Renderer_Data& r, const HT_Rendition& rendition,
                                                  int count, const HT_Point* points, const HT_RGB32* color) {
        // This action delivers HT_Point instead of HT_DCI_Point, so its corners go to float_points
        // and `points` stays empty.
        record(self, HT_ACTION_DC_POLYGON, r, rendition, color).float_points.assign(points, points + count);
    });
    install_action<HT_ACTION_DCI_ELLIPTICAL_ARC>(
        this, [](void* self, HT_Renderer_Data& r, const HT_Rendition& rendition, const HT_DCI_Point& center,
                 const HT_DCI_Point& radii, double start, double end, double rotation, const HT_RGB32* color) {
            Action_Call& call = record(self, HT_ACTION_DCI_ELLIPTICAL_ARC, r, rendition, color);
            call.first = center, call.second = radii;
            // The angles are stored as received, without conversion or normalising.
            call.start = start, call.end = end, call.rotation = rotation;
        });
    install_action<HT_ACTION_DCI_DOT>(this, [](void* self, HT_Renderer_Data& r, const HT_Rendition& rendition,
                                               const HT_DCI_Point& position, const HT_RGB32* color) {
        record(self, HT_ACTION_DCI_DOT, r, rendition, color).first = position;
    });
    install_action<HT_ACTION_DCI_IMAGE>(this, [](void* self, HT_Renderer_Data& r, const HT_Rendition& rendition,
                                                 const HT_DCI_Point& position, const HT_Shared_Image& image) {
        Action_Call& call = record(self, HT_ACTION_DCI_IMAGE, r, rendition);
        call.first = position;
        // Only the address is kept: a test can check which image was passed, but may read through
        // it only while that image exists.
        call.image = &image;
    });
    install_action<HT_ACTION_DCI_INDEXED_IMAGE>(
        this, [](void* self, HT_Renderer_Data& r, const HT_Rendition& rendition, const HT_DCI_Point& first,
                 const HT_DCI_Point& second, int row_bytes, const void* rows) {
            rows_of(record(self, HT_ACTION_DCI_INDEXED_IMAGE, r, rendition), first, second, row_bytes, rows);
        });
    install_action<HT_ACTION_DCI_RGB_IMAGE>(this, [](void* self, HT_Renderer_Data& r, const HT_Rendition& rendition,
                                                     const HT_DCI_Point& first, const HT_DCI_Point& second,
                                                     int row_bytes, const void* rows) {
        rows_of(record(self, HT_ACTION_DCI_RGB_IMAGE, r, rendition), first, second, row_bytes, rows);
    });
    install_action<HT_ACTION_DCI_BITONAL_IMAGE>(
        this, [](void* self, HT_Renderer_Data& r, const HT_Rendition& rendition, const HT_DCI_Point& first,
                 const HT_DCI_Point& second, int row_bytes, const void* rows, HT_Bitonal_Format format) {
            Action_Call& call = record(self, HT_ACTION_DCI_BITONAL_IMAGE, r, rendition);
            rows_of(call, first, second, row_bytes, rows);
            // This is the only action that sets `format`; in the entries of the others it stays
            // empty.
            call.format = format;
        });
}

}  // namespace trv8::input::testing

// Plays a drawing through a renderer's drawing actions.
#include <string>

#include "host/standard_draw.h"
#include "index_colors.h"
#include "input/drawing.h"

namespace trv8::input {

namespace {

// One primitive's call of its action.
struct Action_Call {
    // Holds references and a plain pointer because it lives only for the one std::visit call in
    // play_primitive, which keeps the rendition and the colour alive around it.
    HT_Renderer_Data& renderer;
    const HT_Rendition& rendition;
    const HT_RGB32* color;  // the explicit colour, or null

    // This action is called without the explicit colour, as are those for triangle strips and
    // images.
    void operator()(const Polyline& s) const { renderer.draw<HT_ACTION_DCI_POLYLINE>(rendition, count(s.points), s.points.data()); }
    void operator()(const Polygon& s) const {
        renderer.draw<HT_ACTION_DCI_POLYGON>(rendition, count(s.points), s.points.data(), color);
    }
    void operator()(const Polygon_Float& s) const {
        renderer.draw<HT_ACTION_DC_POLYGON>(rendition, count(s.points), s.points.data(), color);
    }
    void operator()(const Triangle_Strip& s) const {
        renderer.draw<HT_ACTION_DCI_POLYTRIANGLE>(rendition, count(s.points), s.points.data());
    }
    void operator()(const Elliptical_Arc& s) const {
        renderer.draw<HT_ACTION_DCI_ELLIPTICAL_ARC>(rendition, s.center, s.radii, s.start, s.end, s.rotation, color);
    }
    void operator()(const Dot& s) const { renderer.draw<HT_ACTION_DCI_DOT>(rendition, s.position, color); }
    void operator()(const Shared_Image& s) const {
        renderer.draw<HT_ACTION_DCI_IMAGE>(rendition, s.position, static_cast<const HT_Shared_Image&>(*s.image));
    }
    // The file's values become the renderer's indices; colours no index can carry go as RGB rows.
    void operator()(const Index_Image& s) const {
        // The map depends on the palette the renderer has now, so it is worked out for each call
        // and not kept with the image.
        if (auto map = renderer_indices(*s.colors, renderer.current_renderer_options().palette())) {
            // Held in a local so that the bytes outlive the draw call, which gets only a bare
            // pointer. The mapping swaps values one for one, so the row length stays as it was.
            const std::vector<std::uint8_t> rows = mapped_rows(s, *map);
            renderer.draw<HT_ACTION_DCI_INDEXED_IMAGE>(rendition, s.first, s.second, s.row_bytes,
                                                       static_cast<const void*>(rows.data()));
            return;
        }
        const std::vector<HT_RGB32> rows = colored_rows(s);
        // An index row has one byte for each pixel, and here every pixel becomes a whole HT_RGB32,
        // so the row length grows by that size: with four-byte colours, 100 bytes become 400.
        renderer.draw<HT_ACTION_DCI_RGB_IMAGE>(rendition, s.first, s.second, s.row_bytes * int(sizeof(HT_RGB32)),
                                               static_cast<const void*>(rows.data()));
    }
    void operator()(const RGB_Image& s) const {
        renderer.draw<HT_ACTION_DCI_RGB_IMAGE>(rendition, s.first, s.second, s.row_bytes,
                                               static_cast<const void*>(s.rows.data()));
    }
    void operator()(const Bitonal_Image& s) const {
        renderer.draw<HT_ACTION_DCI_BITONAL_IMAGE>(rendition, s.first, s.second, s.row_bytes,
                                                   static_cast<const void*>(s.rows.data()), HT_Bitonal_Format{2});
    }

    template <class P>
    static int count(const std::vector<P>& points) {
        // The actions take the number of points as an int, so the vector's size is narrowed here
        // in one place.
        return static_cast<int>(points.size());
    }
};

}  // namespace

void play_primitive(const Primitive& primitive, HT_Renderer_Data& renderer) {
    // Each primitive gets a fresh rendition, so settings of one cannot carry over to the next.
    HT_Rendition rendition(&renderer);
    rendition.modify() = primitive.rendition;
    // Points into the primitive itself, which outlives the visit; null tells the action that no
    // explicit colour was given.
    const HT_RGB32* color = primitive.explicit_color ? &*primitive.explicit_color : nullptr;
    std::visit(Action_Call{renderer, rendition, color}, primitive.shape);
}

// Plays the primitives in their stored order and stops at the first one the host does not support;
// those before it have already been drawn.
void play_drawing(const Drawing& drawing, HT_Renderer_Data& renderer) {
    for (std::size_t i = 0; i < drawing.primitives.size(); ++i) {
        const Primitive& primitive = drawing.primitives[i];
        try {
            // Only HT_Not_Supported is turned into an Input_Error, which adds the source name, the
            // position counted from 0 and the shape's type name. Other exceptions pass through
            // unchanged.
            play_primitive(primitive, renderer);
        } catch (const HT_Not_Supported& unsupported) {
            throw Input_Error(drawing.source_name + ": primitives[" + std::to_string(i) + "] (" +
                              std::string(type_name(primitive.shape)) + "): " + unsupported.routine() +
                              ": this primitive is not supported by the host");
        }
    }
}

}  // namespace trv8::input

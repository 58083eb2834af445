#pragma once
// Renditions: the drawing attributes of a primitive, shared copy-on-write, and an optional clip
// contour.

#include <cstdint>
#include <vector>

#include "host/geometry.h"
#include "host/object.h"

class HT_Renderer_Data;

// A set of closed contours in device coordinates; a point is inside by the even-odd rule.
class HT_Contour_Set_Data : public HT_Counted {
public:
    using Contour = std::vector<HT_DCI_Point>;
    explicit HT_Contour_Set_Data(std::vector<Contour> contours) : m_contours(std::move(contours)) {}
    const std::vector<Contour>& contours() const { return m_contours; }
    bool point_inside(std::int32_t x, std::int32_t y) const;

private:
    std::vector<Contour> m_contours;
};

// Cap and join codes of the host.
enum HT_Line_End : std::int32_t { HT_CAP_BUTT = 0, HT_CAP_SQUARE = 1, HT_CAP_ROUND = 2, HT_CAP_TRIANGLE = 3 };
enum HT_Line_Join : std::int32_t { HT_JOIN_MITRE = 0, HT_JOIN_BEVEL = 1, HT_JOIN_ROUND = 2, HT_JOIN_TRIANGLE = 3 };

struct HT_Rendition_Attributes {
    HT_RGB32 color = HT_RGB32::rgb(0, 0, 0);
    std::int32_t color_index = 7;
    std::int32_t line_weight = 0;     // dots
    std::int32_t line_pattern = 0;    // host pattern number, 0 solid
    float pattern_scale = 0;          // multiplies the pattern length when above 0
    bool adaptive_pattern = false;
    std::int32_t start_cap = HT_CAP_ROUND;
    std::int32_t end_cap = HT_CAP_ROUND;
    std::int32_t line_join = HT_JOIN_ROUND;
    std::int32_t fill_pattern = 64;   // host pattern number, 64 solid
    std::int32_t fill_flags = 0;
    HT_Smart_Pointer<HT_Contour_Set_Data> clip;  // null: no clip contour
};

class HT_Rendition {
public:
    explicit HT_Rendition(HT_Renderer_Data* renderer = nullptr);

    HT_Renderer_Data* renderer() const { return m_renderer; }
    const HT_Rendition_Attributes& attributes() const { return m_attributes->value; }
    // Writable attributes; a rendition sharing its attributes gets its own copy first.
    HT_Rendition_Attributes& modify();

    HT_RGB32 color() const { return attributes().color; }
    void set_color(HT_RGB32 color, bool by_index);
    std::int32_t color_index() const { return attributes().color_index; }
    std::int32_t line_weight() const { return attributes().line_weight; }
    std::int32_t line_pattern() const { return attributes().line_pattern; }
    float pattern_scale() const { return attributes().pattern_scale; }
    bool adaptive_pattern() const { return attributes().adaptive_pattern; }
    std::int32_t start_cap() const { return attributes().start_cap; }
    std::int32_t end_cap() const { return attributes().end_cap; }
    std::int32_t line_join() const { return attributes().line_join; }
    std::int32_t fill_pattern() const { return attributes().fill_pattern; }
    std::int32_t fill_flags() const { return attributes().fill_flags; }
    const HT_Contour_Set_Data* clip_contour() const { return attributes().clip.get(); }
    bool shares_attributes_with(const HT_Rendition& other) const { return m_attributes == other.m_attributes; }

private:
    struct Shared : HT_Counted {
        HT_Rendition_Attributes value;
    };
    HT_Renderer_Data* m_renderer;
    HT_Smart_Pointer<Shared> m_attributes;
};

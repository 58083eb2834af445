#include "label_layout.h"

#include <algorithm>
#include <cmath>

#include "stroke_font.h"

namespace trv8::preview {

namespace {

constexpr char kBackspace = 0x08;
constexpr char kLineFeed = 0x0A;
constexpr char kCarriageReturn = 0x0D;

double dot(Point a, Point b)
{
    return a.x * b.x + a.y * b.y;
}

void add_glyph(LabelMarks& marks, const Glyph& glyph, const LabelMetrics& m, Point cell)
{
    const double sx = m.width / StrokeFont::kBodyWidth;
    const double sy = m.height / StrokeFont::kCapHeight;
    for (const std::vector<Point>& stroke : glyph.strokes) {
        std::vector<Point>& out = marks.strokes.emplace_back();
        for (const Point g : stroke) {
            const double v = g.y * sy;
            const double u = m.width / 2 + g.x * sx + v * m.slant;
            out.push_back(cell + m.along * u + m.up * v);
        }
    }
}

// Where the label origin puts the label, as a move of everything laid out from the pen.
// `extent` is the widest line's length and `lines` the count of lines below the first.
Point origin_offset(const LabelMetrics& m, double extent, int lines_below)
{
    int n = m.origin == 21 ? 1 : m.origin;
    // The default origin starts the first line at the pen, and lines run on down from it.
    if (n == 1) return {0, 0};
    const bool offset = n >= 11;
    if (offset) n -= 10;
    const int column = (n - 1) / 3;  // 0 left, 1 centre, 2 right
    const int row = (n - 1) % 3;     // 0 bottom, 1 centre, 2 top
    const double top = m.height;
    const double bottom = -m.line * lines_below;
    double u = column == 0 ? 0 : column == 1 ? -extent / 2 : -extent;
    double v = row == 0 ? -bottom : row == 1 ? -(top + bottom) / 2 : -top;
    if (offset) {
        // The offset origins keep half a character clear of the point, outward.
        if (column == 0) u += m.width / 2;
        if (column == 2) u -= m.width / 2;
        if (row == 0) v += m.height / 2;
        if (row == 2) v -= m.height / 2;
    }
    return m.along * u + m.up * v;
}

}  // namespace

LabelMarks lay_out_label(std::string_view text, const LabelMetrics& m, Point start, Point carriage_return)
{
    LabelMarks marks;
    const StrokeFont& font = StrokeFont::simplex();
    Point pen = start;
    Point line_start = carriage_return;
    double extent = 0;
    int lines_below = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (ch == kCarriageReturn) {
            pen = line_start;
        } else if (ch == kLineFeed) {
            pen = pen - m.up * m.line;
            line_start = line_start - m.up * m.line;
            ++lines_below;
        } else if (ch == kBackspace) {
            pen = pen - m.along * m.advance;
        } else if (c >= 0x20) {
            const Glyph* glyph = font.glyph(c);
            if (glyph) {
                add_glyph(marks, *glyph, m, pen);
            } else {
                marks.unknown_characters = true;
            }
            extent = std::max(extent, dot(pen - start, m.along) + m.width);
            pen = pen + m.along * m.advance;
        }
    }
    const Point shift = origin_offset(m, extent, lines_below);
    for (std::vector<Point>& stroke : marks.strokes)
        for (Point& p : stroke) p = p + shift;
    marks.end = pen + shift;
    marks.carriage_return = line_start + shift;
    return marks;
}

Point character_move(const LabelMetrics& m, double spaces, double lines)
{
    return m.along * (spaces * m.advance) - m.up * (lines * m.line);
}

}  // namespace trv8::preview

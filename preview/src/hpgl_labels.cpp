// Labels (LB) and the commands that shape them: character size (SI, SR), direction (DI, DR),
// slant (SL), origin (LO), extra space (ES), character moves (CP) and fonts (SD, AD, SS, SA).
#include <cmath>

#include "hpgl_interpreter.h"
#include "label_layout.h"

namespace trv8::preview {

using decoder::Piece;

namespace {

// Takes the matrix by value, so the caller's copy keeps the forward direction and both can be used
// side by side.
cairo_matrix_t inverted(cairo_matrix_t m)
{
    cairo_matrix_invert(&m);
    return m;
}

}  // namespace

Point HpglInterpreter::carriage_return_point()
{
    // A move other than a label's own starts a new line of text at the pen.
    if (!label_end_ || label_end_->x != page_.pen.x || label_end_->y != page_.pen.y)
        carriage_return_ = page_.pen;
    // The comparison above may be exact because label_end_ is a plain copy of the pen: a pen
    // nobody moved matches to the last bit, and two labels in a row share one return point.
    return carriage_return_;
}

void HpglInterpreter::label(std::span<const double>, const Piece& piece)
{
    if (piece.params.empty()) return;
    // The text is laid out in frame coordinates and only the results are mapped to the sheet, so
    // the frame's rotation turns the characters along with everything else.
    const cairo_matrix_t to_sheet = page_.frame.frame_to_sheet();
    const cairo_matrix_t to_frame = inverted(to_sheet);
    const Point start = apply(to_frame, page_.pen);
    const Point line_start = apply(to_frame, carriage_return_point());
    const LabelMarks marks = lay_out_label(piece.params.front().text, labels_.metrics(page_.frame), start, line_start);
    if (marks.unknown_characters) page_.log.note("label characters outside ASCII are left as spaces");

    Path path;
    for (const std::vector<Point>& stroke : marks.strokes) {
        // An empty stroke has no front point to read.
        if (stroke.empty()) continue;
        path.move_to(apply(to_sheet, stroke.front()));
        for (std::size_t k = 1; k < stroke.size(); ++k) path.line_to(apply(to_sheet, stroke[k]));
    }
    if (path.draws()) {
        // The stick font is drawn in solid lines whatever the line type.
        StrokeStyle style = stroke_style();
        // Replaces the pattern that stroke_style resolved from the line type. This is also why the
        // text does not go through stroke(), which would apply that pattern together with the
        // current caps and joins.
        style.dash = LineDash{};
        style.dash.solid = true;
        style.cap = CAIRO_LINE_CAP_ROUND;
        style.join = CAIRO_LINE_JOIN_ROUND;
        PaintScope scope(page_, true);
        if (scope.cr()) stroke_path(scope.cr(), path, style, page_.ink);
    }
    // The pen advances even if nothing was drawn, so a label made of spaces still moves what
    // follows.
    page_.pen = apply(to_sheet, marks.end);
    carriage_return_ = apply(to_sheet, marks.carriage_return);
    // Remembering the end lets the next LB or CP tell whether the text goes on from here.
    label_end_ = page_.pen;
}

void HpglInterpreter::character_plot(std::span<const double> v, const Piece&)
{
    const cairo_matrix_t to_sheet = page_.frame.frame_to_sheet();
    const cairo_matrix_t to_frame = inverted(to_sheet);
    const LabelMetrics m = labels_.metrics(page_.frame);
    // Must be read while the pen is still where the previous command left it, since it compares
    // the pen with the last label's end.
    const Point line_start = apply(to_frame, carriage_return_point());
    Point at = apply(to_frame, page_.pen);
    if (v.empty()) {  // carriage return and line feed
        // Starts from the beginning of the line, not from the pen, and steps one line against the
        // up direction. The new point is also the next line's start.
        at = line_start - m.up * m.line;
        carriage_return_ = apply(to_sheet, at);
    } else {
        at = at + character_move(m, v[0], v.size() >= 2 ? v[1] : 0);
        // Only the line part moves the return point. After "CP3,-1" the pen has shifted by three
        // columns and one line, but the return point by the line alone, so a later carriage return
        // keeps the left margin.
        if (v.size() >= 2 && v[1] != 0) carriage_return_ = apply(to_sheet, line_start + character_move(m, 0, v[1]));
    }
    page_.pen = apply(to_sheet, at);
    label_end_ = page_.pen;
}

void HpglInterpreter::absolute_size(std::span<const double> v, const Piece&)
{
    labels_.set_absolute_size(v);
}

void HpglInterpreter::relative_size(std::span<const double> v, const Piece&)
{
    labels_.set_relative_size(v);
}

void HpglInterpreter::absolute_direction(std::span<const double> v, const Piece& piece)
{
    // The flag separates the two forms: false for DI, true for DR. A refused direction is only
    // noted.
    if (!labels_.set_direction(v, false)) page_.log.note("DI" + piece.param_text() + ": no direction; ignored");
}

void HpglInterpreter::relative_direction(std::span<const double> v, const Piece& piece)
{
    if (!labels_.set_direction(v, true)) page_.log.note("DR" + piece.param_text() + ": no direction; ignored");
}

void HpglInterpreter::slant(std::span<const double> v, const Piece&)
{
    labels_.set_slant(v);
}

void HpglInterpreter::label_origin(std::span<const double> v, const Piece& piece)
{
    if (!labels_.set_origin(v)) page_.log.note("LO" + piece.param_text() + ": origin out of range is ignored");
}

void HpglInterpreter::extra_space(std::span<const double> v, const Piece&)
{
    labels_.set_extra_space(v);
}

void HpglInterpreter::standard_font(std::span<const double> v, const Piece&)
{
    // The flag picks the font that is described: false for the standard one, true for the
    // alternate. Describing a font does not select it; SS and SA do that.
    labels_.define_font(v, false);
}

void HpglInterpreter::alternate_font(std::span<const double> v, const Piece&)
{
    labels_.define_font(v, true);
}

void HpglInterpreter::select_standard(std::span<const double>, const Piece&)
{
    labels_.select_font(false);
}

void HpglInterpreter::select_alternate(std::span<const double>, const Piece&)
{
    labels_.select_font(true);
}

}  // namespace trv8::preview

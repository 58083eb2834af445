/*
 * Turns HP-GL/2 commands into marks by looking up each mnemonic in a table of member functions,
 * which either change the graphics state or paint on the shared page. Pen-down motion is not
 * painted at once: it gathers in a run that flush strokes as one path. The style is worked out
 * only when the run is painted, so the run has to be flushed before any command that could change
 * pen, width, pattern or frame. Painting goes through a PaintScope, and where that gives no cairo
 * context the mark is skipped while the state still advances.
 */
#include "hpgl_interpreter.h"

#include <cmath>
#include <numeric>
#include <vector>

namespace trv8::preview {

using decoder::Piece;

HpglInterpreter::HpglInterpreter(Page& page) : page_(page)
{
    // The run is empty and no dot is pending at this point, so the flush inside initialize paints
    // nothing.
    initialize();
}

const std::unordered_map<std::string, HpglInterpreter::Handler>& HpglInterpreter::handlers()
{
    using H = HpglInterpreter;
    // Built once, on the first call, and shared by every interpreter. The entries are member
    // function pointers, so the object is supplied at the call in execute.
    static const std::unordered_map<std::string, Handler> table = {
        {"PS", &H::plot_size},
        {"IP", &H::scaling_points},
        {"IR", &H::scaling_points_relative},
        {"SC", &H::scale},
        {"IW", &H::input_window},
        {"RO", &H::rotate},
        {"IN", &H::initialize_command},
        {"DF", &H::defaults},
        {"PG", &H::page_advance},
        {"BP", &H::leaves_no_mark},
        {"RP", &H::leaves_no_mark},
        {"QL", &H::leaves_no_mark},
        {"MT", &H::leaves_no_mark},
        {"EC", &H::leaves_no_mark},
        {"VS", &H::leaves_no_mark},
        {"CT", &H::leaves_no_mark},
        {"NP", &H::number_of_pens},
        {"CR", &H::colour_range},
        {"PC", &H::pen_colour},
        {"SP", &H::select_pen},
        {"PW", &H::pen_width},
        {"WU", &H::width_unit},
        {"LA", &H::line_attributes},
        {"LT", &H::line_type},
        {"UL", &H::user_line_type},
        {"FT", &H::fill_type},
        {"AC", &H::anchor_corner},
        {"MC", &H::merge_control},
        {"TR", &H::transparency},
        {"PU", &H::pen_up},
        {"PD", &H::pen_down},
        {"PA", &H::plot_absolute},
        {"PR", &H::plot_relative},
        {"PE", &H::polyline_encoded},
        {"CI", &H::circle},
        {"AA", &H::arc_absolute},
        {"AR", &H::arc_relative},
        {"PM", &H::polygon_mode},
        {"FP", &H::fill_polygon},
        {"EP", &H::edge_polygon},
        {"RA", &H::fill_rectangle_absolute},
        {"RR", &H::fill_rectangle_relative},
        {"EA", &H::edge_rectangle_absolute},
        {"ER", &H::edge_rectangle_relative},
        {"WG", &H::fill_wedge},
        {"EW", &H::edge_wedge},
        {"LB", &H::label},
        {"CP", &H::character_plot},
        {"SI", &H::absolute_size},
        {"SR", &H::relative_size},
        {"DI", &H::absolute_direction},
        {"DR", &H::relative_direction},
        {"SL", &H::slant},
        {"LO", &H::label_origin},
        {"ES", &H::extra_space},
        {"SD", &H::standard_font},
        {"AD", &H::alternate_font},
        {"SS", &H::select_standard},
        {"SA", &H::select_alternate},
        {"DT", &H::leaves_no_mark},  // the decoder reads the terminator
    };
    return table;
}

// PU is listed although it ends the run, because pen_up flushes by itself once it has raised the
// pen.
bool HpglInterpreter::extends_the_run(const std::string& m)
{
    // Moves and arcs continue the pen-down run, so that its joins and line pattern carry on.
    return m == "PD" || m == "PA" || m == "PR" || m == "PE" || m == "AA" || m == "AR" || m == "PU";
}

void HpglInterpreter::execute(const Piece& command)
{
    const auto found = handlers().find(command.mnemonic);
    if (found == handlers().end()) {
        page_.log.unknown(command.mnemonic);
        return;
    }
    // The held run takes its style from the state at the time of painting. In "PD;PA100,0;SP2;"
    // the line must be stroked before SP changes the pen, or it would come out in pen 2.
    if (!extends_the_run(command.mnemonic)) flush();
    const std::vector<double> values = command.reals();
    (this->*found->second)(values, command);
}

void HpglInterpreter::initialize()
{
    // This must come first: the run in progress belongs to the old pens, pattern and frame, and
    // the lines below replace them all.
    flush();
    pens_.initialize();
    pattern_.initialize();
    joints_.initialize();
    fill_.initialize();
    labels_.initialize();
    // With no remembered label end, the next label or character move starts its line of text at
    // the pen.
    label_end_.reset();
    page_.frame.initialize();
    page_.ink = Ink{};
    pen_ = 1;
    pen_down_ = false;
    relative_ = false;
    polygon_.reset();
    // The origin is computed from the frame, so this and the anchor below have to follow the
    // frame's own reset.
    page_.pen = frame_origin();
    fill_.set_anchor(frame_origin());
}

// Maps the point (0, 0) of the plot frame to sheet coordinates. The result depends on the current
// frame, so callers ask for it again rather than keep it.
Point HpglInterpreter::frame_origin() const
{
    return apply(page_.frame.frame_to_sheet(), {0, 0});
}

// ---- page frame and job control

void HpglInterpreter::plot_size(std::span<const double> v, const Piece&)
{
    // Once the canvas has started, its marks were placed with the present frame, so a new size is
    // refused with a note.
    if (page_.canvas.started()) {
        page_.log.note("PS after the first marks of the page is ignored");
        return;
    }
    if (v.empty()) {
        page_.frame = PlotFrame{};
    } else {
        // A single value changes only the first dimension; the second is taken from the frame's
        // current width.
        page_.frame.set_plot_size(v[0], v.size() >= 2 ? v[1] : page_.frame.plot_width());
    }
}

void HpglInterpreter::scaling_points(std::span<const double> v, const Piece&)
{
    page_.frame.set_scaling_points(v);
}

void HpglInterpreter::scaling_points_relative(std::span<const double> v, const Piece&)
{
    page_.frame.set_scaling_points_relative(v);
}

void HpglInterpreter::scale(std::span<const double> v, const Piece&)
{
    if (!page_.frame.set_scaling(v)) page_.log.note("SC with unusable values is ignored");
}

void HpglInterpreter::input_window(std::span<const double> v, const Piece&)
{
    page_.frame.set_window(v);
}

void HpglInterpreter::rotate(std::span<const double> v, const Piece&)
{
    // Rounding comes before the check, so 89.7 counts as 90. No value means 0, which takes the
    // rotation back.
    const long degrees = v.empty() ? 0 : std::lround(v[0]);
    if (!page_.frame.set_rotation(static_cast<int>(degrees)))
        page_.log.note("RO " + std::to_string(degrees) + " is not a quarter turn and is ignored");
}

void HpglInterpreter::initialize_command(std::span<const double>, const Piece&)
{
    initialize();
}

// A smaller reset than initialize: the pen palette, the selected pen, the pen's position and its
// up or down state all stay as they are.
void HpglInterpreter::defaults(std::span<const double>, const Piece&)
{
    pattern_.initialize();
    joints_.initialize();
    fill_.initialize();
    fill_.set_anchor(frame_origin());
    labels_.initialize();
    page_.frame.defaults();
    page_.ink = Ink{};
    relative_ = false;
    polygon_.reset();
}

void HpglInterpreter::page_advance(std::span<const double>, const Piece&)
{
    // PG does not extend a run, so execute has already painted the pending line on the page that
    // ends here.
    page_.canvas.end_page();
}

// Accepts commands that have no effect on the picture, which keeps them out of the log of unknown
// ones. They still end a pen-down run, since execute flushes before calling this.
void HpglInterpreter::leaves_no_mark(std::span<const double>, const Piece&) {}

// ---- pens, lines and fills

void HpglInterpreter::number_of_pens(std::span<const double> v, const Piece&)
{
    pens_.set_count(v);
}

void HpglInterpreter::colour_range(std::span<const double> v, const Piece&)
{
    pens_.set_colour_range(v);
}

void HpglInterpreter::pen_colour(std::span<const double> v, const Piece&)
{
    pens_.set_colour(v);
}

void HpglInterpreter::select_pen(std::span<const double> v, const Piece&)
{
    // SP without a value asks the palette for pen 0. The palette turns the requested number into
    // the one stored, so pen_ holds its answer and not the raw parameter.
    pen_ = pens_.pen(v.empty() ? 0 : std::lround(v[0]));
}

void HpglInterpreter::pen_width(std::span<const double> v, const Piece&)
{
    pens_.set_width(v);
}

void HpglInterpreter::width_unit(std::span<const double> v, const Piece&)
{
    pens_.set_width_unit(v);
}

void HpglInterpreter::line_attributes(std::span<const double> v, const Piece& piece)
{
    if (!joints_.set(v)) page_.log.note("LA" + piece.param_text() + ": values out of range are ignored");
}

void HpglInterpreter::line_type(std::span<const double> v, const Piece& piece)
{
    if (!pattern_.set_type(v)) page_.log.note("LT" + piece.param_text() + ": line type out of range is ignored");
}

void HpglInterpreter::user_line_type(std::span<const double> v, const Piece& piece)
{
    if (!pattern_.define(v)) page_.log.note("UL" + piece.param_text() + ": definition out of range is ignored");
}

void HpglInterpreter::fill_type(std::span<const double> v, const Piece&)
{
    // This number serves the log messages only; set_type reads the parameters itself.
    const int type = v.empty() ? 1 : static_cast<int>(std::lround(v[0]));
    switch (fill_.set_type(v)) {
    case FillStyle::Outcome::Known: break;
    case FillStyle::Outcome::Approximated:
        page_.log.note("fill type " + std::to_string(type) + " is drawn solid");
        break;
    case FillStyle::Outcome::Unknown:
        page_.log.note("fill type " + std::to_string(type) + " is not known; the fill type stays");
        break;
    }
}

void HpglInterpreter::anchor_corner(std::span<const double> v, const Piece&)
{
    // The two values are user coordinates and are converted now, so the anchor stays where it is
    // on the sheet if the scaling changes later. Fewer than two values put it at the frame origin.
    fill_.set_anchor(v.size() >= 2 ? page_.frame.to_sheet({v[0], v[1]}) : frame_origin());
}

void HpglInterpreter::merge_control(std::span<const double> v, const Piece&)
{
    const long mode = v.empty() ? 0 : std::lround(v[0]);
    // The default operation depends on the mode. "MC1" gives 168 and merges, "MC1,252" does not
    // merge, "MC0,168" does not either because the mode is not 1, and "MC1,90" merges with a note.
    const long operation = v.size() >= 2 ? std::lround(v[1]) : (mode == 1 ? 168 : 252);
    // 252 paints the source over the page; every other operation is drawn as the merge 168.
    page_.ink.merge = mode == 1 && operation != 252;
    if (page_.ink.merge && operation != 168)
        page_.log.note("merge operation " + std::to_string(operation) + " is drawn as operation 168");
}

void HpglInterpreter::transparency(std::span<const double> v, const Piece&)
{
    // No value and any value that rounds to something other than 0 both make white transparent;
    // only 0 lets white cover the page.
    page_.ink.white_transparent = v.empty() || std::lround(v[0]) != 0;
}

// ---- painting

StrokeStyle HpglInterpreter::stroke_style() const
{
    StrokeStyle s;
    s.colour = pens_.colour(pen_);
    // The pen's width may depend on the frame's diagonal. It is never allowed below the canvas's
    // thinnest line.
    s.width = std::max(pens_.width(pen_, page_.frame.diagonal()), page_.canvas.thinnest_line());
    s.cap = joints_.cap();
    s.join = joints_.join();
    s.miter_limit = joints_.miter_limit();
    // The width must be settled first, because the pattern is resolved against it.
    s.dash = pattern_.resolve(page_.frame.diagonal(), s.width);
    // A pattern finer than the picture's pixels would only cost time: it is kept two pixels long.
    const double period = std::accumulate(s.dash.segments.begin(), s.dash.segments.end(), 0.0);
    const double shortest = 2 * page_.canvas.thinnest_line();
    // With a thinnest line of 1, segments of 0.5 and 0.5 add up to 1, below the shortest period of
    // 2, so each is doubled to 1 and their proportions hold. The test for a positive period keeps
    // lines without segments away from the division.
    if (period > 0 && period < shortest)
        for (double& segment : s.dash.segments) segment *= shortest / period;
    return s;
}

void HpglInterpreter::stroke(const Path& path)
{
    PaintScope scope(page_, true);
    if (scope.cr()) stroke_path(scope.cr(), path, stroke_style(), page_.ink);
}

void HpglInterpreter::fill(const Path& path, cairo_fill_rule_t rule)
{
    // The fill is given the current pen's colour and width, so a filled shape follows the selected
    // pen just as a line does.
    const StrokeStyle line = stroke_style();
    PaintScope scope(page_, true);
    if (scope.cr()) fill_path(scope.cr(), path, rule, fill_.paint(line.colour, line.width, page_.frame), page_.ink);
}

void HpglInterpreter::flush()
{
    // A run that draws takes precedence over a dot. The dot is painted at page_.pen, so callers
    // must flush before they move the pen.
    if (run_.draws()) {
        stroke(run_);
    } else if (dot_pending_) {
        PaintScope scope(page_, true);
        if (scope.cr()) paint_dot(scope.cr(), page_.pen, stroke_style(), page_.ink);
    }
    // Clearing both in every case makes a second flush harmless: it finds nothing to paint.
    run_ = Path{};
    dot_pending_ = false;
}

}  // namespace trv8::preview

// The HP-GL/2 interpreter: keeps the graphics state the commands set and paints the marks they
// make on the page.
#pragma once

#include <cairo.h>

#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "decoder/piece.h"
#include "fill_style.h"
#include "label_style.h"
#include "line_joints.h"
#include "line_pattern.h"
#include "page.h"
#include "path.h"
#include "pen_palette.h"
#include "vector_painter.h"

namespace trv8::preview {

// Holds the state of one HP-GL/2 stream and paints on a page that it shares with its owner. The
// handlers are spread over several source files by subject but work on the same members. The pen's
// position and the ink live in the page, not here, so whoever else uses the page can see or change
// them.
class HpglInterpreter {
public:
    // Keeps a reference to the page, which therefore has to outlive the interpreter.
    explicit HpglInterpreter(Page& page);

    // One HP-GL/2 command; a command it does not know goes to the log.
    void execute(const decoder::Piece& command);
    // Paints the pen-down run in progress; called before anything else paints.
    void flush();
    // IN, and the printer reset.
    void initialize();

private:
    using Handler = void (HpglInterpreter::*)(std::span<const double>, const decoder::Piece&);
    // Maps each two-letter mnemonic to its handler; a mnemonic that is absent is logged as
    // unknown.
    static const std::unordered_map<std::string, Handler>& handlers();
    // True for the commands that may run without a flush beforehand. A command added here must
    // itself flush before it changes anything the stroke style depends on, as PE does when it
    // selects a pen.
    static bool extends_the_run(const std::string& mnemonic);

    // Page frame and job control.
    void plot_size(std::span<const double> v, const decoder::Piece&);
    void scaling_points(std::span<const double> v, const decoder::Piece&);
    void scaling_points_relative(std::span<const double> v, const decoder::Piece&);
    void scale(std::span<const double> v, const decoder::Piece&);
    void input_window(std::span<const double> v, const decoder::Piece&);
    void rotate(std::span<const double> v, const decoder::Piece&);
    void initialize_command(std::span<const double> v, const decoder::Piece&);
    void defaults(std::span<const double> v, const decoder::Piece&);
    void page_advance(std::span<const double> v, const decoder::Piece&);
    void leaves_no_mark(std::span<const double> v, const decoder::Piece&);

    // Pens, lines and fills.
    void number_of_pens(std::span<const double> v, const decoder::Piece&);
    void colour_range(std::span<const double> v, const decoder::Piece&);
    void pen_colour(std::span<const double> v, const decoder::Piece&);
    void select_pen(std::span<const double> v, const decoder::Piece&);
    void pen_width(std::span<const double> v, const decoder::Piece&);
    void width_unit(std::span<const double> v, const decoder::Piece&);
    void line_attributes(std::span<const double> v, const decoder::Piece&);
    void line_type(std::span<const double> v, const decoder::Piece&);
    void user_line_type(std::span<const double> v, const decoder::Piece&);
    void fill_type(std::span<const double> v, const decoder::Piece&);
    void anchor_corner(std::span<const double> v, const decoder::Piece&);
    void merge_control(std::span<const double> v, const decoder::Piece&);
    void transparency(std::span<const double> v, const decoder::Piece&);

    // Pen motion, arcs and circles.
    void pen_up(std::span<const double> v, const decoder::Piece&);
    void pen_down(std::span<const double> v, const decoder::Piece&);
    void plot_absolute(std::span<const double> v, const decoder::Piece&);
    void plot_relative(std::span<const double> v, const decoder::Piece&);
    // Works from the decoded items in piece.pe and ignores the values.
    void polyline_encoded(std::span<const double> v, const decoder::Piece& piece);
    void circle(std::span<const double> v, const decoder::Piece&);
    void arc_absolute(std::span<const double> v, const decoder::Piece&);
    void arc_relative(std::span<const double> v, const decoder::Piece&);

    // Polygons and rectangles.
    void polygon_mode(std::span<const double> v, const decoder::Piece&);
    void fill_polygon(std::span<const double> v, const decoder::Piece&);
    void edge_polygon(std::span<const double> v, const decoder::Piece&);
    void fill_rectangle_absolute(std::span<const double> v, const decoder::Piece&);
    void fill_rectangle_relative(std::span<const double> v, const decoder::Piece&);
    void edge_rectangle_absolute(std::span<const double> v, const decoder::Piece&);
    void edge_rectangle_relative(std::span<const double> v, const decoder::Piece&);

    // Wedges.
    std::optional<Path> wedge_path(std::span<const double> v) const;
    void fill_wedge(std::span<const double> v, const decoder::Piece& piece);
    void edge_wedge(std::span<const double> v, const decoder::Piece& piece);

    // Labels.
    void label(std::span<const double> v, const decoder::Piece& piece);
    void character_plot(std::span<const double> v, const decoder::Piece&);
    void absolute_size(std::span<const double> v, const decoder::Piece&);
    void relative_size(std::span<const double> v, const decoder::Piece&);
    void absolute_direction(std::span<const double> v, const decoder::Piece& piece);
    void relative_direction(std::span<const double> v, const decoder::Piece& piece);
    void slant(std::span<const double> v, const decoder::Piece&);
    void label_origin(std::span<const double> v, const decoder::Piece& piece);
    void extra_space(std::span<const double> v, const decoder::Piece&);
    void standard_font(std::span<const double> v, const decoder::Piece&);
    void alternate_font(std::span<const double> v, const decoder::Piece&);
    void select_standard(std::span<const double> v, const decoder::Piece&);
    void select_alternate(std::span<const double> v, const decoder::Piece&);
    // Returns where the current line of text began, in sheet coordinates, and first updates it if
    // the pen has moved since the last label.
    Point carriage_return_point();

    // Takes the values as coordinate pairs and moves to each in turn with the pen as it stands;
    // the mnemonic is used only in the log message.
    void move_through(std::span<const double> v, bool relative, const std::string& mnemonic);
    // The common path for straight moves. The target is already in sheet coordinates, and the move
    // goes into the polygon buffer, the run, or nowhere but the pen's position.
    void move(Point sheet, bool down);
    // The centre is in user coordinates, and the sweep is added to the pen's own angle around that
    // centre.
    void arc(Point centre, double sweep_degrees);
    void rectangle(Point far_corner, bool fill);
    // Gathers pen, joints and pattern into one style from the state at the time of the call.
    StrokeStyle stroke_style() const;
    // Paints at once, without touching the run, so a pending run must have been flushed before.
    void stroke(const Path& path);
    void fill(const Path& path, cairo_fill_rule_t rule);
    Point frame_origin() const;

    // Also carries the pen's position, the frame, the ink, the canvas and the log.
    Page& page_;
    PenPalette pens_;
    LinePattern pattern_;
    LineJoints joints_;
    FillStyle fill_;
    LabelStyle labels_;
    // Start of the current line of text, to which a carriage return goes back. It is meaningful
    // only while the pen still stands at label_end_.
    Point carriage_return_;  // sheet coordinates
    std::optional<Point> label_end_;  // where the last label or character move left the pen
    // The palette's answer to the last pen selection, used as the key for colour and width.
    int pen_ = 1;
    bool pen_down_ = false;
    // Set by PR and cleared by PA, it decides how the coordinates of later PU and PD commands are
    // read. PE leaves it alone and marks absolute pairs one by one.
    bool relative_ = false;

    // Collected in sheet coordinates, so a later change of frame does not shift points already
    // recorded.
    Path run_;  // the pen-down run not yet painted
    bool dot_pending_ = false;  // the pen went down and has not moved

    // The polygon buffer. It stays after recording stops, so having a polygon and being in polygon
    // mode are different things.
    struct Polygon {
        Path path;
        Point start;
        bool recording = true;  // polygon mode is on
        // The next pen-down line or arc must then open a new subpolygon at the pen before it adds
        // itself.
        bool needs_start = false;  // the last subpolygon was closed
    };
    // Empty after IN and DF, which both discard the buffer.
    std::optional<Polygon> polygon_;
    // While this holds, moves and arcs go to the polygon buffer and leave no mark of their own.
    bool in_polygon_mode() const { return polygon_ && polygon_->recording; }
};

}  // namespace trv8::preview

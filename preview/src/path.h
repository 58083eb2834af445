// A recorded outline in sheet coordinates: lines, and arcs kept in the user space they were
// drawn in (so that scaling turns a circle into the ellipse the printer draws), replayed onto
// cairo when it is stroked or filled.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "geometry.h"

namespace trv8::preview {

class Path {
public:
    void move_to(Point sheet);
    void line_to(Point sheet);
    // An arc of a circle in user space from angle `from` to `to` (radians; to < from turns
    // clockwise), mapped to the sheet by `user_to_sheet`, which must be invertible.
    void arc(Point centre, double radius, double from, double to, const cairo_matrix_t& user_to_sheet);
    void close();

    bool empty() const { return ops_.empty(); }
    bool draws() const;  // holds a line or an arc
    std::size_t size() const { return ops_.size(); }
    std::optional<Point> current() const;

    void replay(cairo_t* cr) const;
    // Each line and arc as a path of its own, for line types fitted to every vector.
    std::vector<Path> vectors() const;
    // The ends of every line and arc, for the line type that marks only the points.
    std::vector<Point> vertices() const;

private:
    struct Op {
        enum class Type { Move, Line, Arc, Close } type = Type::Move;
        Point point;  // Move, Line: the point; Arc: where it ends; Close: where the outline began
        Point centre;
        double radius = 0, from = 0, to = 0;
        cairo_matrix_t user{};
    };
    void replay_op(cairo_t* cr, const Op& op) const;
    // An arc too large for cairo to divide, as chords (in the arc's user space).
    static void arc_by_chords(cairo_t* cr, const Op& op);

    std::vector<Op> ops_;
    Point start_;  // of the outline being recorded
};

// Length of the current cairo path in the context's user space.
double current_path_length(cairo_t* cr);

}  // namespace trv8::preview

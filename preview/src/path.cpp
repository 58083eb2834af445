#include "path.h"

#include <algorithm>
#include <cmath>

namespace trv8::preview {

namespace {

Point on_circle(Point centre, double radius, double angle)
{
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

// cairo divides an arc into pieces by its radius on the device, so a radius of millions of
// pixels (a job may give any) would take it hours; such an arc is far larger than any sheet and
// is drawn as a fixed number of chords instead.
constexpr double max_exact_arc_radius = 1 << 20;
constexpr double chords_per_turn = 4096;

// Chords for an arc of `sweep` radians, at most 1 024 turns' worth.
int chord_count(double sweep)
{
    const double turns = std::min(std::fabs(sweep) / (2 * M_PI), 1.0 * (1 << 10));
    return std::max(1, static_cast<int>(std::ceil(turns * chords_per_turn)));
}

// The larger of the radius's two lengths on the device, for the current transformation.
double device_radius(cairo_t* cr, double radius)
{
    double x = radius, y = 0;
    cairo_user_to_device_distance(cr, &x, &y);
    double u = 0, v = radius;
    cairo_user_to_device_distance(cr, &u, &v);
    return std::max(std::hypot(x, y), std::hypot(u, v));
}

// cairo's fixed-point coordinates reach about 8 million pixels, and past them its tessellator
// and stroker can take hours; a job may give any coordinate. Points are kept within 5 million
// plotter units (127 m) of the sheet's origin, which at the highest preview resolution is 6 million
// pixels: far beyond any sheet, so only what lies far off the sheet moves.
constexpr double max_sheet_coordinate = 5e6;

// A point farther off is moved towards the origin along its ray, so that a line from the sheet
// to it keeps its direction on the sheet.
Point within_reach(Point p)
{
    if (std::isnan(p.x) || std::isnan(p.y)) return {0, 0};
    const double distance = std::hypot(p.x, p.y);
    if (distance <= max_sheet_coordinate) return p;
    if (std::isinf(distance)) {
        const auto sign = [](double v) { return std::isinf(v) ? std::copysign(1.0, v) : 0.0; };
        const double k = max_sheet_coordinate / std::hypot(sign(p.x), sign(p.y));
        return {sign(p.x) * k, sign(p.y) * k};
    }
    const double k = max_sheet_coordinate / distance;
    return {p.x * k, p.y * k};
}

// The largest length the radius has on the sheet.
double sheet_radius(const cairo_matrix_t& m, double radius)
{
    return std::fabs(radius) * std::max(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy));
}

}  // namespace

void Path::arc_by_chords(cairo_t* cr, const Op& op)
{
    const double sweep = op.to - op.from;
    const int chords = chord_count(sweep);
    for (int i = 0; i <= chords; ++i) {
        const Point p = on_circle(op.centre, op.radius, op.from + sweep * i / chords);
        cairo_line_to(cr, p.x, p.y);
    }
}

void Path::move_to(Point sheet)
{
    sheet = within_reach(sheet);
    ops_.push_back({Op::Type::Move, sheet, {}, 0, 0, 0, {}});
    start_ = sheet;
}

void Path::line_to(Point sheet)
{
    sheet = within_reach(sheet);
    if (ops_.empty()) move_to(sheet);
    ops_.push_back({Op::Type::Line, sheet, {}, 0, 0, 0, {}});
}

void Path::arc(Point centre, double radius, double from, double to, const cairo_matrix_t& user_to_sheet)
{
    const Point begin = apply(user_to_sheet, on_circle(centre, radius, from));
    if (!(sheet_radius(user_to_sheet, radius) <= max_sheet_coordinate)) {
        // Too large to hand to cairo as an arc: chords on the sheet, each end within reach.
        const double sweep = to - from;
        const int chords = chord_count(sweep);
        for (int i = 0; i <= chords; ++i) line_to(apply(user_to_sheet, on_circle(centre, radius, from + sweep * i / chords)));
        return;
    }
    if (ops_.empty()) move_to(begin);
    ops_.push_back({Op::Type::Arc, apply(user_to_sheet, on_circle(centre, radius, to)), centre, std::fabs(radius), from,
                    to, user_to_sheet});
}

void Path::close()
{
    // Closing an empty or just closed outline adds nothing.
    if (ops_.empty() || ops_.back().type == Op::Type::Close) return;
    ops_.push_back({Op::Type::Close, start_, {}, 0, 0, 0, {}});
}

bool Path::draws() const
{
    for (const Op& op : ops_)
        if (op.type == Op::Type::Line || op.type == Op::Type::Arc) return true;
    return false;
}

std::optional<Point> Path::current() const
{
    if (ops_.empty()) return std::nullopt;
    return ops_.back().point;
}

void Path::replay_op(cairo_t* cr, const Op& op) const
{
    switch (op.type) {
    case Op::Type::Move: cairo_move_to(cr, op.point.x, op.point.y); break;
    case Op::Type::Line: cairo_line_to(cr, op.point.x, op.point.y); break;
    case Op::Type::Close: cairo_close_path(cr); break;
    case Op::Type::Arc:
        cairo_save(cr);
        cairo_transform(cr, &op.user);
        if (device_radius(cr, op.radius) > max_exact_arc_radius)
            arc_by_chords(cr, op);
        else if (op.to >= op.from)
            cairo_arc(cr, op.centre.x, op.centre.y, op.radius, op.from, op.to);
        else
            cairo_arc_negative(cr, op.centre.x, op.centre.y, op.radius, op.from, op.to);
        cairo_restore(cr);
        break;
    }
}

void Path::replay(cairo_t* cr) const
{
    for (const Op& op : ops_) replay_op(cr, op);
}

std::vector<Path> Path::vectors() const
{
    std::vector<Path> out;
    Point at;
    for (const Op& op : ops_) {
        if (op.type == Op::Type::Move) {
            at = op.point;
            continue;
        }
        Path one;
        one.move_to(at);
        // A close becomes an explicit line back to the start, so a closed triangle yields three
        // paths.
        if (op.type == Op::Type::Close)
            one.line_to(op.point);
        else
            one.ops_.push_back(op);
        out.push_back(std::move(one));
        at = op.point;
    }
    return out;
}

std::vector<Point> Path::vertices() const
{
    std::vector<Point> out;
    for (const Op& op : ops_) out.push_back(op.point);
    return out;
}

double current_path_length(cairo_t* cr)
{
    cairo_path_t* flat = cairo_copy_path_flat(cr);
    double length = 0;
    Point at, start;
    // The header's length counts the header and its points, so adding it lands on the next header.
    for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
        const cairo_path_data_t* d = &flat->data[i];
        switch (d->header.type) {
        case CAIRO_PATH_MOVE_TO: at = start = {d[1].point.x, d[1].point.y}; break;
        case CAIRO_PATH_LINE_TO: {
            const Point to{d[1].point.x, d[1].point.y};
            length += std::hypot(to.x - at.x, to.y - at.y);
            at = to;
            break;
        }
        case CAIRO_PATH_CLOSE_PATH:
            length += std::hypot(start.x - at.x, start.y - at.y);
            at = start;
            break;
        case CAIRO_PATH_CURVE_TO:  // a flattened path has none
            break;
        }
    }
    cairo_path_destroy(flat);
    return length;
}

}  // namespace trv8::preview

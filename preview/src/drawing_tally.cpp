/*
 * Follows just enough pen state to count what is drawn without working out any coordinates. add()
 * takes the commands in job order, since the current pen, pen up or down and polygon mode carry
 * over from one to the next. A lowered pen stays pending until the next command shows whether it
 * left a dot or began a line, so finish() must follow the last command.
 */
#include "drawing_tally.h"

namespace trv8::preview {

using decoder::PeItem;
using decoder::Piece;

// Pens are recorded here and not when selected, so a pen that draws nothing is not listed.
void DrawingTally::drew()
{
    pens_used.insert(pen_);
}

// Also called by add() in mid-job; with no dot pending it does nothing.
void DrawingTally::finish()
{
    if (!point_pending_) return;
    ++points;
    drew();
    point_pending_ = false;
}

// Each coordinate pair is one segment from the position before it. A command without pairs leaves
// a pending dot pending.
void DrawingTally::moves(std::size_t pairs)
{
    if (pairs == 0 || !pen_down_) return;
    point_pending_ = false;
    if (in_polygon_) return;  // edges of a polygon are counted with the polygon
    vectors += static_cast<long long>(pairs);
    drew();
}

void DrawingTally::polyline_encoded(const Piece& command)
{
    if (!command.pe) return;
    // Pen-up holds for the next pair only: pen-up, pair, pair counts one vector. The pen then
    // stays as the last pair left it.
    bool up_next = false;
    for (const PeItem& item : command.pe->items) {
        if (item.type == PeItem::Type::SelectPen) pen_ = item.a;
        if (item.type == PeItem::Type::PenUp) up_next = true;
        if (item.type != PeItem::Type::Pair) continue;
        pen_down_ = !up_next;
        up_next = false;
        moves(1);
    }
}

void DrawingTally::add(const Piece& c)
{
    const std::string& m = c.mnemonic;
    const std::vector<double> v = c.reals();
    // A lowered pen that any command but a move follows has left a dot.
    const bool motion = m == "PD" || m == "PA" || m == "PR" || m == "AA" || m == "AR";
    if (point_pending_ && !motion) finish();
    if (m == "PS" && !v.empty()) {
        // A single value stands for both sides, giving a square.
        plot_size = {v[0], v.size() >= 2 ? v[1] : v[0]};
    } else if (m == "RO") {
        rotation = v.empty() ? 0 : static_cast<int>(v[0]);
    } else if (m == "IP") {
        if (v.size() >= 4)
            scaling_points = {v[0], v[1], v[2], v[3]};
        else
            scaling_points.reset();
    } else if (m == "SC") {
        if (v.size() >= 4)
            scaling = {v[0], v[1], v[2], v[3]};
        else
            scaling.reset();
    } else if (m == "SP") {
        pen_ = v.empty() ? 0 : static_cast<long>(v[0]);
    } else if (m == "PC") {
        if (v.size() >= 4)
            pen_colours[static_cast<long>(v[0])] = {static_cast<long>(v[1]), static_cast<long>(v[2]),
                                                    static_cast<long>(v[3])};
    } else if (m == "PU") {
        pen_down_ = false;
    } else if (m == "PD") {
        // Tested before pen_down_ is set, as only a pen that was up can leave a new dot. "PD" then
        // "PU" counts one point; "PD" then "PD10,10" counts one vector and no point.
        if (v.empty() && !pen_down_ && !in_polygon_) point_pending_ = true;
        pen_down_ = true;
        // Integer division drops an odd last value.
        moves(v.size() / 2);
    } else if (m == "PA" || m == "PR") {
        moves(v.size() / 2);
    } else if (m == "PE") {
        polyline_encoded(c);
    } else if (m == "CI") {
        ++circles;
        drew();
    } else if (m == "AA" || m == "AR") {
        if (pen_down_) {
            ++arcs;
            point_pending_ = false;
            drew();
        }
    } else if (m == "PM") {
        // Mode 0 opens a polygon and 2 ends it; any other mode leaves the state alone, so moves
        // after it still belong to the polygon.
        const long mode = v.empty() ? 0 : static_cast<long>(v[0]);
        if (mode == 0) {
            ++polygons;
            in_polygon_ = true;
        } else if (mode == 2) {
            in_polygon_ = false;
        }
    } else if (m == "FP") {
        ++filled_polygons;
        drew();
    } else if (m == "EP") {
        ++edged_polygons;
        drew();
    } else if (m == "RA" || m == "RR") {
        ++filled_rectangles;
        drew();
    } else if (m == "EA" || m == "ER") {
        ++edged_rectangles;
        drew();
    } else if (m == "PG") {
        ++pages;
    } else if (m == "RP") {
        replots += v.empty() ? 1 : static_cast<long long>(v[0]);
    }
}

}  // namespace trv8::preview

// Counts what a job's HP-GL/2 draws, and notes its page frame, for the job summary.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "decoder/piece.h"

namespace trv8::preview {

struct DrawingTally {
    void add(const decoder::Piece& command);
    void finish();  // after the last command

    // The page frame as last written.
    std::optional<std::array<double, 2>> plot_size;  // PS length, width (plotter units)
    int rotation = 0;
    std::optional<std::array<double, 4>> scaling_points;  // IP
    std::optional<std::array<double, 4>> scaling;  // SC xmin, xmax, ymin, ymax

    long long vectors = 0;  // line segments drawn with the pen down
    long long polygons = 0;
    long long filled_polygons = 0;
    long long edged_polygons = 0;
    long long circles = 0;
    long long arcs = 0;
    long long filled_rectangles = 0;
    long long edged_rectangles = 0;
    long long points = 0;  // the pen lowered without moving
    long long pages = 0;  // page advances
    long long replots = 0;

    std::set<long> pens_used;
    std::map<long, std::vector<long>> pen_colours;  // PC values by pen, as last written

private:
    void moves(std::size_t pairs);
    void drew();
    void polyline_encoded(const decoder::Piece& command);

    long pen_ = 1;
    bool pen_down_ = false;
    bool in_polygon_ = false;
    bool point_pending_ = false;
};

}  // namespace trv8::preview

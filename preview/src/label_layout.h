// Lays a label's text out in the stroke font: its characters' strokes in frame plotter units,
// moved for the label origin, and where the pen and the carriage-return point end.
#pragma once

#include <string_view>
#include <vector>

#include "geometry.h"
#include "label_style.h"

namespace trv8::preview {

struct LabelMarks {
    std::vector<std::vector<Point>> strokes;  // frame plotter units
    Point end;               // the next character's place
    Point carriage_return;   // where a carriage return goes, on the last line
    bool unknown_characters = false;  // characters the font does not hold, left as spaces
};

// `start` is the pen, `carriage_return` the start of its line (frame plotter units). Carriage
// return, line feed and backspace move as on a typewriter; other control characters are skipped.
LabelMarks lay_out_label(std::string_view text, const LabelMetrics& metrics, Point start, Point carriage_return);

// The move of CP: `spaces` character cells along the label and `lines` lines down.
Point character_move(const LabelMetrics& metrics, double spaces, double lines);

}  // namespace trv8::preview

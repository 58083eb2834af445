#pragma once
// Line patterns realised as solid dash pieces.

#include <vector>

#include "host/line_patterns.h"
#include "plane_geometry.h"

// The drawn and blank parts of one period, in dots, drawn first: the definition's percentages
// of its length, the length taken at `dots_per_hundredth` dots per hundredth of an inch and
// multiplied by `scale` when that is above 0. Empty when the pattern draws as a solid line: no
// definition, or a period shorter than a dot.
std::vector<double> pattern_parts(HT_Line_Pattern_Definition definition, double dots_per_hundredth, float scale);

// The drawn pieces of the line under the parts, from the line's start on; a drawn part of 0
// length is a piece of one point. Adaptive: the period is fitted so that whole periods span
// the line. No parts: the line itself.
Plane_Paths dash_pieces(const Plane_Path& line, std::vector<double> parts, bool adaptive);

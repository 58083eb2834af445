// Job summary: what a job asks of the printer, in words.
#pragma once

#include <string>
#include <vector>

#include "decoder/decoder.h"
#include "decoder/piece.h"

namespace trv8::preview {

// Several lines, each ended by '\n': PJL settings, device commands with their meaning, the page
// frame, pens used, counts of vectors, polygons, circles, arcs and rectangles, raster images
// and the total bytes.
std::string describe_job(const std::vector<decoder::Piece>& pieces);
// The same, a piece at a time, so that a job of any size needs no memory for its pieces.
std::string describe_job(decoder::PieceReader& job);

}  // namespace trv8::preview

// What a PJL line of a plotter job sets, in words.
#pragma once

#include <string>

#include "decoder/piece.h"

namespace trv8::preview {

// "user code 1234", "output tray: lower tray", "folding: zigzag fold" ...
std::string pjl_meaning(const decoder::Piece& line);

}  // namespace trv8::preview

// What the device's own escapes and "MS-1," commands ask for, in words.
#pragma once

#include <string>
#include <string_view>

#include "decoder/piece.h"

namespace trv8::preview {

// A device escape's payload: emulation switches, paper sizes, feed and tray choices.
std::string device_escape_meaning(std::string_view payload, bool short_form);
// An "MS-1,..." command: paper source, feed, media, mirror, margins, plot position, red printing.
std::string device_command_meaning(const decoder::Piece& command);

}  // namespace trv8::preview

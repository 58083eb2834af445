#pragma once
// Device escapes: ESC DC2, a payload text, ESC and a space. One output-tray entry uses the short
// form, which closes with the space alone. Each escape is written as one command.

#include <span>
#include <string>
#include <string_view>

#include "jobticket/command_sink.h"

namespace jobticket {

std::u16string device_escape(std::u16string_view payload);
std::u16string short_device_escape(std::u16string_view payload);

void write_device_escape(Command_Sink& sink, std::u16string_view payload);

// The payload composed from a printf-style format ("?5%ld,%ld,R", "51@%s%s").
void write_device_escape_formatted(Command_Sink& sink, std::u16string_view payload_format,
                                   std::span<const HT_Format_Arg> args);
template <class... A>
void write_device_escape_format(Command_Sink& sink, std::u16string_view payload_format, const A&... args) {
    const HT_Format_Arg list[] = {HT_Format_Arg(args)..., HT_Format_Arg(0)};
    write_device_escape_formatted(sink, payload_format, std::span<const HT_Format_Arg>(list, sizeof...(A)));
}

}  // namespace jobticket

/*
 * Frames payloads as device escapes, either as returned strings or written straight to a sink. The
 * formatted variant composes the payload first and then passes it on to be framed.
 */
#include "jobticket/device_escape.h"

namespace jobticket {

namespace {
constexpr std::u16string_view escape_open = u"\x1b\x12";
constexpr std::u16string_view escape_close = u"\x1b ";
constexpr std::u16string_view short_close = u" ";
}  // namespace

std::u16string device_escape(std::u16string_view payload) {
    std::u16string text(escape_open);
    text.append(payload).append(escape_close);
    return text;
}

std::u16string short_device_escape(std::u16string_view payload) {
    std::u16string text(escape_open);
    text.append(payload).append(short_close);
    return text;
}

void write_device_escape(Command_Sink& sink, std::u16string_view payload) {
    // Repeats escape_open and escape_close as literals, so the three must change together. The
    // payload is an argument, so a percent sign in it is not read as a format.
    sink.write_format(u"\x1b\x12%s\x1b ", payload);
}

void write_device_escape_formatted(Command_Sink& sink, std::u16string_view payload_format,
                                   std::span<const HT_Format_Arg> args) {
    char16_t payload[Command_Sink::inline_units];
    std::size_t length = HT_Format_Into(payload, Command_Sink::inline_units, payload_format, args);
    // Only the payload is measured here; one of 126 units fits, but its four framing units make
    // 130, and write_formatted then takes its own long path.
    if (length < Command_Sink::inline_units) {
        write_device_escape(sink, std::u16string_view(payload, length));
        return;
    }
    HT_String long_payload;
    long_payload.format_args(payload_format, args);
    write_device_escape(sink, long_payload);
}

}  // namespace jobticket

/*
 * Composes a command in a stack buffer and, if the reported length does not fit, formats it again
 * into an HT_String, so the sink still gets it whole.
 */
#include "jobticket/command_sink.h"

void Command_Sink::write_formatted(std::u16string_view format, std::span<const HT_Format_Arg> args) {
    char16_t text[inline_units];
    std::size_t length = HT_Format_Into(text, inline_units, format, args);
    if (length < inline_units) {
        write_command(std::u16string_view(text, length));
        return;
    }
    HT_String long_text;
    long_text.format_args(format, args);
    write_command(long_text);
}

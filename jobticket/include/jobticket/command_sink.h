#pragma once
// Where command text goes: each command is composed as wide text and written as one piece
// (converted to code page 1252 by the sink). Ordinary commands are composed in a fixed buffer.

#include <cstdint>
#include <span>
#include <string_view>

#include "host/ht_string.h"

class Command_Sink {
public:
    virtual ~Command_Sink() = default;

    // Writes one command: its text converted to code page 1252, in one piece.
    virtual void write_command(std::u16string_view text) = 0;
    // Writes binary data unconverted; 0 when written or suppressed, 1 when this write failed.
    virtual int write_bytes(const void* bytes, std::uint32_t count) = 0;

    template <class... A>
    void write_format(std::u16string_view format, const A&... args) {
        const HT_Format_Arg list[] = {HT_Format_Arg(args)..., HT_Format_Arg(0)};
        write_formatted(format, std::span<const HT_Format_Arg>(list, sizeof...(A)));
    }
    void write_formatted(std::u16string_view format, std::span<const HT_Format_Arg> args);

    static constexpr std::size_t inline_units = 128;
};

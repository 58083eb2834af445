#pragma once
// Command text built from several parts in a fixed buffer, for commands whose parts depend on
// state (a pen-up before a move, an opening before encoded pairs). Never touches the heap; a
// text that would not fit is cut, which the short commands built here never reach.

#include <cstddef>
#include <span>
#include <string_view>

#include "host/ht_string.h"
#include "jobticket/command_sink.h"

class Command_Text {
public:
    void append(std::u16string_view part) {
        std::size_t n = part.size() < room() ? part.size() : room();
        part.copy(m_text + m_length, n);
        m_length += n;
    }
    template <class... A>
    void append_format(std::u16string_view format, const A&... args) {
        const HT_Format_Arg list[] = {HT_Format_Arg(args)..., HT_Format_Arg(0)};
        std::size_t needed = HT_Format_Into(m_text + m_length, room() + 1, format,
                                            std::span<const HT_Format_Arg>(list, sizeof...(A)));
        m_length += needed < room() ? needed : room();
    }
    std::u16string_view view() const { return {m_text, m_length}; }
    bool empty() const { return m_length == 0; }

private:
    static constexpr std::size_t capacity = Command_Sink::inline_units;  // terminator included
    std::size_t room() const { return capacity - 1 - m_length; }

    char16_t m_text[capacity];
    std::size_t m_length = 0;
};

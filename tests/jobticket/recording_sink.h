#pragma once
// A command sink that keeps each command as the bytes the driver would write: one piece per
// command, converted to code page 1252.

#include <string>
#include <string_view>
#include <vector>

#include "decoder/decoder.h"
#include "jobticket/command_sink.h"

namespace trv8::test {

class Recording_Sink : public Command_Sink {
public:
    void write_command(std::u16string_view text) override;
    int write_bytes(const void* bytes, std::uint32_t count) override;

    std::string bytes() const;
    std::vector<decoder::Piece> pieces() const;

    std::vector<std::string> writes;
};

// Expected bytes, spelled with separate constants so "\x1b" never takes the digits after it.
inline const std::string ESC = "\x1b";
inline const std::string DC2 = "\x12";
inline std::string device_escape(std::string_view payload) { return ESC + DC2 + std::string(payload) + ESC + " "; }
inline const std::string enter_hpgl2 = ESC + "%0B;BP;IN;";

// The pieces of the given kind, as their text.
std::vector<std::string> texts_of(const std::vector<decoder::Piece>& pieces, decoder::Kind kind);

}  // namespace trv8::test

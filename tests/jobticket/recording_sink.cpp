/*
 * Keeps what the driver writes as a list of strings in call order and turns it back into one job
 * for checking. bytes() joins the writes and pieces() decodes the joined bytes, so a sequence
 * spread over several writes is still decoded as one.
 */
#include "recording_sink.h"

#include <stdexcept>

#include "host/win.h"

namespace trv8::test {

void Recording_Sink::write_command(std::u16string_view text) {
    std::string converted(text.size(), '\0');
    // Empty text skips the conversion, because WideCharToMultiByte fails on a length of zero, and
    // is still recorded as an empty write.
    if (!text.empty() &&
        WideCharToMultiByte(CP_1252, 0, text.data(), static_cast<int>(text.size()), converted.data(),
                            static_cast<int>(converted.size()), nullptr, nullptr) != static_cast<int>(text.size()))
        throw std::runtime_error("code page 1252 conversion failed");
    writes.push_back(std::move(converted));
}

int Recording_Sink::write_bytes(const void* bytes, std::uint32_t count) {
    writes.emplace_back(static_cast<const char*>(bytes), count);
    return 0;
}

std::string Recording_Sink::bytes() const {
    std::string all;
    for (const std::string& w : writes) all += w;
    return all;
}

std::vector<decoder::Piece> Recording_Sink::pieces() const {
    std::string all = bytes();
    std::vector<std::uint8_t> job(all.begin(), all.end());
    return decoder::decode(job);
}

std::vector<std::string> texts_of(const std::vector<decoder::Piece>& pieces, decoder::Kind kind) {
    std::vector<std::string> texts;
    for (const decoder::Piece& p : pieces)
        if (p.kind == kind) texts.push_back(p.text);
    return texts;
}

}  // namespace trv8::test

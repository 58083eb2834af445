// Unknown commands and rendering notes, each kept once in the order first met.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace trv8::preview {

class CommandLog {
public:
    void unknown(const std::string& command);
    void note(const std::string& text);

    const std::vector<std::string>& unknown_commands() const { return unknown_; }
    const std::vector<std::string>& notes() const { return notes_; }

private:
    std::vector<std::string> unknown_;
    std::vector<std::string> notes_;
    std::unordered_set<std::string> seen_unknown_;
    std::unordered_set<std::string> seen_notes_;
};

}  // namespace trv8::preview

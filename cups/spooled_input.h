#pragma once
// The job's document as a file: the file CUPS names, or standard input copied into the job's
// temporary folder ($TMPDIR) and removed again when the job ends.

#include <filesystem>
#include <optional>
#include <string>

namespace trv8::cups {

class Spooled_Input {
public:
    // Throws std::runtime_error naming what could not be read or written.
    explicit Spooled_Input(const std::optional<std::string>& file);
    ~Spooled_Input();
    Spooled_Input(const Spooled_Input&) = delete;
    Spooled_Input& operator=(const Spooled_Input&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
    bool m_owned = false;
};

}  // namespace trv8::cups

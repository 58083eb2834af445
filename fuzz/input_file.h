#pragma once
// The fuzz input as a file, for loaders that read files: they get it the way the program
// gives it to them, by path.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace trv8::fuzz {

class Input_File {
public:
    // A file named `name` in a fresh folder of this process's own, removed with the object.
    explicit Input_File(const std::string& name);
    ~Input_File();
    Input_File(const Input_File&) = delete;
    Input_File& operator=(const Input_File&) = delete;

    // Replaces the file's contents; aborts when it cannot, since every later run would test
    // nothing.
    void write(const std::uint8_t* data, std::size_t size) const;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_folder, m_path;
};

}  // namespace trv8::fuzz

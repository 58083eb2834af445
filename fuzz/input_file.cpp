/*
 * Holds one fuzz input on disk: the constructor makes a uniquely named folder under the system's
 * temporary directory, write() refills the same file there on each call, and the destructor
 * deletes the folder.
 */
#include "input_file.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace trv8::fuzz {

namespace {

[[noreturn]] void give_up(const char* what, const std::filesystem::path& path) {
    std::perror((std::string(what) + " " + path.string()).c_str());
    std::abort();
}

}  // namespace

Input_File::Input_File(const std::string& name) {
    std::string pattern = (std::filesystem::temp_directory_path() / "trv8-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) give_up("cannot make a folder like", pattern);
    m_folder = pattern;
    m_path = m_folder / name;
}

Input_File::~Input_File() {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void Input_File::write(const std::uint8_t* data, std::size_t size) const {
    std::FILE* file = std::fopen(m_path.c_str(), "wb");
    if (!file) give_up("cannot write", m_path);
    bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    // fclose runs first, so the file is closed even after a short write, and buffered bytes that
    // fail to flush count too.
    if (std::fclose(file) != 0 || !written) give_up("cannot write", m_path);
}

}  // namespace trv8::fuzz

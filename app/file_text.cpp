#include "file_text.h"

#include <stdexcept>

#include "host/regular_file.h"

namespace trv8::app {

std::string read_file(const std::filesystem::path& path, std::uintmax_t max_bytes) {
    std::string text, reason;
    switch (HT_Read_Regular_File(path.string(), max_bytes, text, reason)) {
        case HT_File_Read::read: return text;
        case HT_File_Read::cannot_be_read: throw std::runtime_error(path.string() + ": cannot be read: " + reason);
        case HT_File_Read::too_large: break;
    }
    throw std::runtime_error(path.string() + ": " + reason);
}

}  // namespace trv8::app

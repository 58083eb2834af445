#include "image_files.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "embedded_data.h"
#include "host/regular_file.h"
#include "image_file.h"

namespace trv8::input {

Open_File Folder_Image_Files::open(const std::string& name) const {
    std::string reason;
    const int fd = HT_Open_Regular_File((m_folder / name).string(), reason);
    if (fd < 0) throw Image_Error("cannot be read: " + reason);
    Open_File file(::fdopen(fd, "rb"));
    if (!file) {
        const int error_number = errno;
        ::close(fd);
        throw Image_Error(std::string("cannot be read: ") + std::strerror(error_number));
    }
    return file;
}

std::string Folder_Image_Files::shown_name(const std::string& name) const {
    const std::string shown = (m_folder / name).string();
    // A name with control characters (a NUL, an escape) is shown quoted and escaped, so that it
    // neither cuts the message short nor reaches the terminal raw.
    const bool plain = std::none_of(shown.begin(), shown.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
    return plain ? shown : nlohmann::json(shown).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Open_File Built_In_Image_Files::open(const std::string& name) const {
    for (const Embedded_File& file : embedded_sample_files()) {
        if (file.name != name) continue;
        // Opened for reading only, so the stream never writes into the constant bytes.
        void* bytes = const_cast<unsigned char*>(file.bytes.data());
        Open_File stream(fmemopen(bytes, file.bytes.size(), "rb"));
        if (!stream) throw Image_Error(std::string("cannot be read: ") + std::strerror(errno));
        return stream;
    }
    throw Image_Error("not among the files built into the program");
}

}  // namespace trv8::input

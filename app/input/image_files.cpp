#include "image_files.h"

#include <cerrno>
#include <cstring>

#include "embedded_data.h"
#include "image_file.h"

namespace trv8::input {

Open_File Folder_Image_Files::open(const std::string& name) const {
    Open_File file(std::fopen((m_folder / name).c_str(), "rb"));
    if (!file) throw Image_Error(std::string("cannot be read: ") + std::strerror(errno));
    return file;
}

std::string Folder_Image_Files::shown_name(const std::string& name) const { return (m_folder / name).string(); }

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

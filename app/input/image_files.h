#pragma once
// Where the image files a drawing names are found: in the drawing file's folder, or among the
// files the program carries for its built-in sample drawing.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace trv8::input {

struct File_Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using Open_File = std::unique_ptr<std::FILE, File_Closer>;

class Image_Files {
public:
    virtual ~Image_Files() = default;
    // The file the drawing calls `name`, open for reading at its start. Throws Image_Error.
    virtual Open_File open(const std::string& name) const = 0;
    // The file as messages name it.
    virtual std::string shown_name(const std::string& name) const = 0;
};

// Names relative to a folder on disk.
class Folder_Image_Files final : public Image_Files {
public:
    explicit Folder_Image_Files(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    Open_File open(const std::string& name) const override;
    std::string shown_name(const std::string& name) const override;

private:
    std::filesystem::path m_folder;
};

// The files built into the program beside its sample drawing, by their names there; a name that
// is not among them is not looked for on disk.
class Built_In_Image_Files final : public Image_Files {
public:
    Open_File open(const std::string& name) const override;
    std::string shown_name(const std::string& name) const override { return name; }
};

}  // namespace trv8::input

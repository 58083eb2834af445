// trv8-ppdgen MODEL_DATA OUTPUT_DIR: writes the PPD of every model of the model data file.
// Each PPD is written beside its place and renamed into it when whole.

#include <filesystem>
#include <fstream>
#include <iostream>

#include "host/errors.h"
#include "host/ht_string.h"
#include "ppd_writer.h"
#include "printing/model_data.h"

namespace fs = std::filesystem;

namespace {

void write_whole(const fs::path& path, const std::string& text) {
    fs::path partial = path;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) throw std::runtime_error(partial.string() + ": cannot be written");
    }
    fs::rename(partial, path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: trv8-ppdgen MODEL_DATA OUTPUT_DIR VERSION\n";
        return 2;
    }
    try {
        fs::create_directories(argv[2]);
        for (const auto& model : trv8::printing::load_model_descriptions(argv[1]))
            write_whole(fs::path(argv[2]) / trv8::cups::ppd_file_name(model), trv8::cups::ppd_text(model, argv[3]));
    } catch (const HT_Exception& error) {
        std::cerr << "trv8-ppdgen: " << HT_Utf8(error.message()) << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "trv8-ppdgen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}

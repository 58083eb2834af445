#include "preview_command.h"

#include <cstdint>
#include <span>
#include <string>

#include "file_text.h"
#include "preview/preview.h"

namespace trv8::app {

int run_preview(const std::filesystem::path& job, const std::filesystem::path& png, int dpi, std::ostream& out,
                std::ostream& err) {
    try {
        const std::string bytes = read_file(job);
        trv8::preview::PreviewOptions options;
        options.dpi = dpi;
        const trv8::preview::Preview preview = trv8::preview::render_preview(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), options);
        for (const std::string& command : preview.report.unknown_commands)
            err << "trv8plot: " << job.string() << ": not drawn, command not known: " << command << "\n";
        for (const std::string& note : preview.report.notes)
            err << "trv8plot: " << job.string() << ": " << note << "\n";
        preview.picture.write_png(png);
        out << png.string() << ": " << preview.picture.width() << " x " << preview.picture.height() << " pixels at "
            << dpi << " dpi\n";
        return 0;
    } catch (const std::exception& error) {
        err << "trv8plot: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace trv8::app

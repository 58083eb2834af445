// The preview commands, drawn by the preview module (program_modules.h).
#include "preview_command.h"

#include "program_modules.h"

namespace trv8::app {

// The module's own run_preview reports its failures itself; the catch here serves
// preview_module(), which throws when the library or its entry cannot be found, so that too ends
// as a message and status 1.
int run_preview(const std::filesystem::path& job, const std::filesystem::path& output, int dpi,
                std::optional<int> page, std::ostream& out, std::ostream& err) {
    try {
        return preview_module().run_preview(job, output, dpi, page, out, err);
    } catch (const std::exception& error) {
        err << "trv8plot: " << error.what() << "\n";
        return 1;
    }
}

int run_preview(const std::filesystem::path& job, const std::filesystem::path& png, int dpi, std::ostream& out,
                std::ostream& err) {
    // Without a page number the module takes page 1 of a plain PNG name.
    return run_preview(job, png, dpi, std::nullopt, out, err);
}

}  // namespace trv8::app

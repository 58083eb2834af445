// The preview module: the job previewed with cairo behind the module's entry (program_modules.h).
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "job_file.h"
#include "preview/preview.h"
#include "program_modules.h"

namespace trv8::app {

namespace {

using trv8::preview::PreviewOptions;
using trv8::preview::RenderReport;

// Case does not matter, so job.PDF counts too. The cast to unsigned char keeps tolower defined for
// bytes above 127, which a UTF-8 name may hold.
bool is_pdf(const std::filesystem::path& output) {
    std::string extension = output.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".pdf";
}

// "page-%d.png" names one picture per page; any other '%' is a mistake in the name.
bool is_page_pattern(const std::string& output) {
    const std::size_t at = output.find("%d");
    if (at == std::string::npos) {
        if (output.find('%') != std::string::npos)
            throw std::runtime_error(output + ": a picture name may hold %d for the page number and no other %");
        return false;
    }
    // The %d found must hold the first '%' and none may follow: "%d-%d.png" fails the first test,
    // "50%-%d.png" the second, its first '%' being at 2 and %d at 4.
    if (output.find('%', at + 2) != std::string::npos || output.find('%') != at)
        throw std::runtime_error(output + ": a picture name may hold %d once and no other %");
    return true;
}

// Needs a pattern that is_page_pattern accepted, as `at` is used unchecked. "page-%d.png" with 12
// gives "page-12.png"; numbers are not padded.
std::string page_file(const std::string& pattern, int number) {
    const std::size_t at = pattern.find("%d");
    return pattern.substr(0, at) + std::to_string(number) + pattern.substr(at + 2);
}

void report_pixels(std::ostream& out, const trv8::preview::PageFile& file, int dpi) {
    out << file.file.string() << ": " << file.width << " x " << file.height << " pixels at " << dpi << " dpi\n";
}

void report_findings(std::ostream& err, const std::string& name, const RenderReport& report) {
    for (const std::string& command : report.unknown_commands)
        err << "trv8plot: " << name << ": not drawn, command not known: " << command << "\n";
    for (const std::string& note : report.notes) err << "trv8plot: " << name << ": " << note << "\n";
}

// The output name alone picks the form: a PDF, a PNG per page or one PNG. Name and page are
// checked before the job is opened, and exceptions end here as status 1.
int run_preview(const std::filesystem::path& job, const std::filesystem::path& output, int dpi,
                std::optional<int> page, std::ostream& out, std::ostream& err) {
    try {
        const std::string text = output.string();
        const bool pdf = is_pdf(output);
        const bool every_page = is_page_pattern(text);
        if (page && (pdf || every_page))
            throw std::runtime_error("--page picks one page for a PNG picture; " + text + " takes every page");
        // Page 0 has to be refused here, since options.page = 0 stands for every page below.
        if (page && *page < 1) throw std::runtime_error("--page " + std::to_string(*page) + ": pages count from 1");
        const JobFile file(job);
        PreviewOptions options;
        options.dpi = dpi;
        options.page = page.value_or(1);
        const std::string& name = file.name();
        if (pdf) {
            const auto source = file.open();
            const RenderReport report = trv8::preview::render_pdf(*source, options, output);
            report_findings(err, name, report);
            out << text << ": " << report.pages << " page" << (report.pages == 1 ? "" : "s") << " (PDF)\n";
        } else {
            // Every page through the pattern, or the one page asked for.
            if (every_page) options.page = 0;
            // The callbacks open the job, name each page's picture and report it once written. For
            // a single page the number is ignored and the name is used as typed.
            const RenderReport report = trv8::preview::write_png_pages(
                [&]() { return file.open(); }, options,
                [&](int number) { return std::filesystem::path(every_page ? page_file(text, number) : text); },
                [&](const trv8::preview::PageFile& file) { report_pixels(out, file, dpi); });
            report_findings(err, name, report);
        }
        return 0;
    } catch (const std::exception& error) {
        err << "trv8plot: " << error.what() << "\n";
        return 1;
    }
}

// The table has static storage, so the pointer handed to the loader stays valid while the module
// is loaded.
constexpr Preview_Module entry{run_preview};

}  // namespace

}  // namespace trv8::app

// C linkage keeps the name unmangled for dlsym, which looks it up as the string in
// program_modules.cpp; default visibility exports it even when the build hides symbols.
extern "C" __attribute__((visibility("default"))) const trv8::app::Preview_Module* trv8_preview_module() {
    return &trv8::app::entry;
}

// Job preview: renders a plotter job (PJL, device commands, HP-GL/2, RTL) as the printer would
// print it, page by page (PG ends a page; several jobs in one file follow one another), into
// pictures of the plot size at a chosen resolution or into a PDF document.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "decoder/decoder.h"
#include "decoder/piece.h"
#include "preview/picture.h"

namespace trv8::preview {

inline constexpr double kDefaultDpi = 50;
inline constexpr double kMinDpi = 1;
inline constexpr double kMaxDpi = 1200;
// The largest picture made: an A0 sheet (1189 x 841 mm) at 300 dpi, and cairo's side limit.
inline constexpr long long kMaxPicturePixels = 140'000'000;
inline constexpr int kMaxPictureSide = 32767;

struct PreviewOptions {
    double dpi = kDefaultDpi;  // for a PDF: the printer dot, the thinnest line
    int page = 1;  // the page a single picture shows, from 1
    long long band_pixels = 8'000'000;  // the most a band of a PNG file holds
};

// A job that cannot be previewed: a resolution or plot size out of range.
class PreviewError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RenderReport {
    // Commands the preview does not know, once each, in the order they first appear
    // ("LB", "ESC*v#S", ...).
    std::vector<std::string> unknown_commands;
    // What was drawn approximately or left out, once each.
    std::vector<std::string> notes;
    int pages = 0;  // pages the job printed; a job without marks prints one blank sheet
};

struct Preview {
    Picture picture;
    RenderReport report;
};

// The page options.page. Throws PreviewError for a resolution outside kMinDpi..kMaxDpi, a page
// too large, or a page the job does not have.
Preview render_preview(const std::vector<decoder::Piece>& pieces, const PreviewOptions& options = {});
// The same, decoding one piece at a time so that a large job needs no memory for its pieces.
Preview render_preview(std::span<const std::uint8_t> job, const PreviewOptions& options = {});

// Every page, each handed to the sink as it ends, so that only one is held at a time.
using PageSink = std::function<void(int number, const Picture& picture)>;
RenderReport render_pages(std::span<const std::uint8_t> job, const PreviewOptions& options, const PageSink& sink);

// Pictures as PNG files, painted in bands of rows so that memory stays bounded whatever the sheet
// and resolution (the job is read again for each band). options.page 0 writes every page, each
// to file_for_page(number), else that page alone; `written` hears of each file as it is done.
// Each file is written beside its destination and renamed into place when complete. Throws
// PreviewError as render_preview does, std::runtime_error naming a file that cannot be written.
// A job read from its start as often as needed, a stream each time (once per band of a picture).
using JobReader = std::function<std::unique_ptr<decoder::ByteSource>()>;

struct PageFile {
    std::filesystem::path file;
    int width = 0;
    int height = 0;
};
RenderReport write_png_pages(const JobReader& job, const PreviewOptions& options,
                             const std::function<std::filesystem::path(int number)>& file_for_page,
                             const std::function<void(const PageFile&)>& written);
RenderReport write_png_pages(std::span<const std::uint8_t> job, const PreviewOptions& options,
                             const std::function<std::filesystem::path(int number)>& file_for_page,
                             const std::function<void(const PageFile&)>& written);

// A PDF document of every page, vectors kept as vectors, written beside `pdf` and renamed into
// place when complete. Throws std::runtime_error naming the file when it cannot be written.
RenderReport render_pdf(std::span<const std::uint8_t> job, const PreviewOptions& options,
                        const std::filesystem::path& pdf);
RenderReport render_pdf(decoder::ByteSource& job, const PreviewOptions& options, const std::filesystem::path& pdf);

}  // namespace trv8::preview

#include "job_renderer.h"

#include "decoder/decoder.h"
#include "png_writer.h"

#include <memory>

namespace trv8::preview {

using decoder::Kind;
using decoder::Piece;

JobRenderer::JobRenderer(const PreviewOptions& options, PageTarget& target)
    : page_(options.dpi, target), hpgl_(page_), rtl_(page_)
{
}

void JobRenderer::feed(const Piece& piece)
{
    if (piece.truncated) page_.log.note("the job ends inside a command");
    if (piece.malformed) page_.log.note("a command is malformed: " + piece.note);
    switch (piece.kind) {
    case Kind::Hpgl: hpgl_.execute(piece); break;
    case Kind::Escape:
    case Kind::RasterTransfer:
    case Kind::ImageConfig:
        hpgl_.flush();
        rtl_.execute(piece);
        // The printer reset starts both languages afresh; RTL has painted what it held first.
        if (piece.esc_char == 'E' && piece.esc_params.empty()) hpgl_.initialize();
        break;
    case Kind::Uel:
        hpgl_.flush();
        rtl_.end_raster();
        break;
    case Kind::DeviceCommand: device_command(piece); break;
    case Kind::Unknown: page_.log.note("bytes that start no command are skipped"); break;
    case Kind::Pjl:
    case Kind::DeviceEscape:
    case Kind::Separator: break;
    }
}

void JobRenderer::device_command(const Piece& piece)
{
    // Of the device's own commands only mirrored printing changes the picture.
    const std::vector<long> v = piece.ints();
    if (v.size() < 3 || v[0] != -1 || v[1] != 42) return;
    if (!page_.canvas.set_mirror(v[2] == 1)) page_.log.note("a mirror command after the first marks is ignored");
}

RenderReport JobRenderer::finish()
{
    hpgl_.flush();
    rtl_.end_raster();
    RenderReport report;
    report.pages = page_.canvas.finish(page_.frame);
    if (const std::string problem = page_.canvas.problem(); !problem.empty())
        page_.log.note("painting stopped early: " + problem);
    report.unknown_commands = page_.log.unknown_commands();
    report.notes = page_.log.notes();
    return report;
}

namespace {

template <typename Feed>
RenderReport render_into(PageTarget& target, const PreviewOptions& options, Feed feed)
{
    JobRenderer renderer(options, target);
    feed(renderer);
    return renderer.finish();
}

void feed_bytes(JobRenderer& renderer, std::span<const std::uint8_t> job)
{
    decoder::PieceReader reader(job);
    while (auto piece = reader.next()) renderer.feed(*piece);
}

Preview single_page(const PreviewOptions& options, const std::function<void(JobRenderer&)>& feed)
{
    PictureTarget target(options.page, nullptr);
    Preview preview;
    preview.report = render_into(target, options, feed);
    preview.picture = target.take_kept();
    if (preview.picture.empty())
        throw PreviewError("the job has " + std::to_string(preview.report.pages) + " page" +
                           (preview.report.pages == 1 ? "" : "s") + "; there is no page " +
                           std::to_string(options.page));
    return preview;
}

}  // namespace

Preview render_preview(const std::vector<Piece>& pieces, const PreviewOptions& options)
{
    return single_page(options, [&](JobRenderer& r) {
        for (const Piece& piece : pieces) r.feed(piece);
    });
}

Preview render_preview(std::span<const std::uint8_t> job, const PreviewOptions& options)
{
    return single_page(options, [&](JobRenderer& r) { feed_bytes(r, job); });
}

RenderReport render_pages(std::span<const std::uint8_t> job, const PreviewOptions& options, const PageSink& sink)
{
    PictureTarget target(0, sink);
    return render_into(target, options, [&](JobRenderer& r) { feed_bytes(r, job); });
}

namespace {

struct PageBands {
    RenderReport report;
    PageFile file;
};

// One page, band after band, each from a pass over the whole job.
PageBands write_banded_page(std::span<const std::uint8_t> job, const PreviewOptions& options, int page,
                            const std::function<std::filesystem::path(int)>& file_for_page)
{
    PageBands out;
    std::unique_ptr<PngWriter> png;
    for (int first_row = 0;;) {
        BandTarget band(page, first_row, options.band_pixels);
        out.report = render_into(band, options, [&](JobRenderer& r) { feed_bytes(r, job); });
        if (!band.found()) return out;  // the job has fewer pages
        if (!png) {
            out.file = {file_for_page(page), band.width(), band.height()};
            png = std::make_unique<PngWriter>(out.file.file, band.width(), band.height());
        }
        png->write_rows(band.band(), band.band_rows());
        first_row += band.band_rows();
        if (first_row >= band.height()) break;
    }
    png->finish();
    return out;
}

}  // namespace

RenderReport write_png_pages(std::span<const std::uint8_t> job, const PreviewOptions& options,
                             const std::function<std::filesystem::path(int)>& file_for_page,
                             const std::function<void(const PageFile&)>& written)
{
    RenderReport report;
    for (int page = options.page > 0 ? options.page : 1;; ++page) {
        const PageBands bands = write_banded_page(job, options, page, file_for_page);
        report = bands.report;
        if (bands.file.width == 0) {
            if (options.page > 0 || page == 1)
                throw PreviewError("the job has " + std::to_string(report.pages) + " page" +
                                   (report.pages == 1 ? "" : "s") + "; there is no page " + std::to_string(page));
            break;
        }
        written(bands.file);
        if (options.page > 0 || page >= report.pages) break;
    }
    return report;
}

RenderReport render_pdf(std::span<const std::uint8_t> job, const PreviewOptions& options,
                        const std::filesystem::path& pdf)
{
    PdfTarget target(pdf);
    RenderReport report = render_into(target, options, [&](JobRenderer& r) { feed_bytes(r, job); });
    target.finish();
    return report;
}

}  // namespace trv8::preview

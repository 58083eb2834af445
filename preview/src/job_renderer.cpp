/*
 * Plays a decoded job through an HP-GL/2 and an RTL interpreter that draw on one shared page, and
 * delivers the result as a picture, a series of pages, PNG files or a PDF. Each form of output
 * sets up its own target and then runs the same pass: a fresh renderer, the pieces in job order,
 * and finish to paint what is still held. Whenever control passes between the languages, the
 * pending HP-GL/2 run is painted first, so marks overlap in job order. PNG pages too tall for one
 * band are made by repeating the whole pass for each further band.
 */
#include "job_renderer.h"

#include "decoder/decoder.h"
#include "png_writer.h"

#include <algorithm>
#include <memory>

namespace trv8::preview {

using decoder::Kind;
using decoder::Piece;

// Both interpreters are given the same page, so they share its canvas, frame and log.
JobRenderer::JobRenderer(const PreviewOptions& options, PageTarget& target)
    : page_(options.dpi, target), hpgl_(page_), rtl_(page_)
{
}

void JobRenderer::feed(const Piece& piece)
{
    // These two only add a note; the piece is still carried out below as far as it was decoded.
    if (piece.truncated) page_.log.note("the job ends inside a command");
    if (piece.malformed) page_.log.note("a command is malformed: " + piece.note);
    switch (piece.kind) {
    case Kind::Hpgl: hpgl_.execute(piece); break;
    case Kind::Escape:
    case Kind::RasterTransfer:
    case Kind::ImageConfig:
        // The pen-down run came earlier in the job than this piece, so it must be on the page
        // before RTL paints over or beside it.
        hpgl_.flush();
        rtl_.execute(piece);
        // The printer reset starts both languages afresh; RTL has painted what it held first.
        if (piece.esc_char == 'E' && piece.esc_params.empty()) hpgl_.initialize();
        break;
    case Kind::Uel:
        // Leaving the language paints the pending line and closes the raster but resets no state.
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
    // Only the values -1, 42 and a third one are acted on: a third value of 1 turns mirroring on
    // and any other turns it off.
    if (v.size() < 3 || v[0] != -1 || v[1] != 42) return;
    if (!page_.canvas.set_mirror(v[2] == 1)) page_.log.note("a mirror command after the first marks is ignored");
}

// Ends the pass, and has to run after the last piece: the final line or raster may still be held.
RenderReport JobRenderer::finish()
{
    hpgl_.flush();
    rtl_.end_raster();
    RenderReport report;
    // Follows the two calls above, so that their marks still belong to the last page.
    report.pages = page_.canvas.finish(page_.frame);
    if (const std::string problem = page_.canvas.problem(); !problem.empty())
        page_.log.note("painting stopped early: " + problem);
    report.unknown_commands = page_.log.unknown_commands();
    // Read last, so that the note about painting that stopped early is in the report.
    report.notes = page_.log.notes();
    return report;
}

namespace {

// Runs one complete pass. The renderer and all its state last only for this call, so repeated
// passes start alike; what is to be kept must be in the target or the report.
template <typename Feed>
RenderReport render_into(PageTarget& target, const PreviewOptions& options, Feed feed)
{
    JobRenderer renderer(options, target);
    feed(renderer);
    return renderer.finish();
}

// Reads and renders piece by piece, so the decoded job is never held as a whole. Job may be a span
// of bytes or a byte source.
template <typename Job>
void feed_bytes(JobRenderer& renderer, Job& job)
{
    decoder::PieceReader reader(job);
    while (auto piece = reader.next()) renderer.feed(*piece);
}

// The bytes of a job held in memory, as a stream.
class SpanSource : public decoder::ByteSource {
public:
    // Keeps a view, not a copy: the bytes must stay alive as long as the source is read.
    explicit SpanSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::size_t read(std::uint8_t* into, std::size_t most) override
    {
        // Never reads past the end, and returns 0 from there on. Ten bytes read four at a time
        // give 4, 4, 2 and then 0.
        const std::size_t n = std::min(most, bytes_.size() - at_);
        std::copy_n(bytes_.data() + at_, n, into);
        at_ += n;
        return n;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

Preview single_page(const PreviewOptions& options, const std::function<void(JobRenderer&)>& feed)
{
    PictureTarget target(options.page, nullptr);
    Preview preview;
    preview.report = render_into(target, options, feed);
    preview.picture = target.take_kept();
    // An empty picture means that the pass never reached the page asked for. The report is already
    // complete, so the message can give the real number of pages.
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
    // Pictures go to the sink here, and options.page plays no part.
    PictureTarget target(0, sink);
    return render_into(target, options, [&](JobRenderer& r) { feed_bytes(r, job); });
}

namespace {

// The rest of a page taller than one band, band after band, each from a pass over the whole job.
void write_banded_page(const JobReader& job, const PreviewOptions& options, const Band& first,
                       const PageFile& file)
{
    PngWriter png(file.file, first.width, first.height);
    png.write_rows(first.rows, first.row_count);
    // Each round is one pass over the job, and the band callback moves row forward. With 2500 rows
    // and bands of 1000, the first band is already written and two passes follow, from row 1000
    // and from row 2000.
    for (int row = first.row_count; row < first.height;) {
        BandTarget target(first.page, row, options.band_pixels, [&](const Band& band) {
            png.write_rows(band.rows, band.row_count);
            row += band.row_count;
        });
        // Remembered to detect a pass that delivered no band; without the check below, the loop
        // would repeat for ever.
        const int before = row;
        // Every pass needs a source that starts at the beginning. This runs from inside the first
        // pass, whose own source is only partly read, so the sources must not share a reading
        // position.
        const std::unique_ptr<decoder::ByteSource> source = job();
        render_into(target, options, [&](JobRenderer& r) { feed_bytes(r, *source); });
        // A job reads the same every time; one that did not would leave the picture unfinished.
        if (row == before) throw PreviewError("the job did not read the same twice: page " + std::to_string(first.page));
    }
    png.finish();
}

}  // namespace

RenderReport write_png_pages(std::span<const std::uint8_t> job, const PreviewOptions& options,
                             const std::function<std::filesystem::path(int)>& file_for_page,
                             const std::function<void(const PageFile&)>& written)
{
    // The lambda copies the span but not the bytes, and hands out a new source over them for each
    // pass.
    return write_png_pages([job]() { return std::make_unique<SpanSource>(job); }, options, file_for_page, written);
}

RenderReport write_png_pages(const JobReader& job, const PreviewOptions& options,
                             const std::function<std::filesystem::path(int)>& file_for_page,
                             const std::function<void(const PageFile&)>& written)
{
    // One pass paints the first band of every page wanted: a page that fits in it is written
    // then and there, a taller one goes on band by band in passes of its own.
    bool found = false;
    BandTarget first_bands(options.page, 0, options.band_pixels, [&](const Band& band) {
        found = true;
        const PageFile file{file_for_page(band.page), band.width, band.height};
        // Fewer rows than the page's height means that the page goes on below this band. It is
        // completed here before the first pass continues with the next page.
        if (band.row_count < band.height) {
            write_banded_page(job, options, band, file);
        } else {
            PngWriter png(file.file, band.width, band.height);
            png.write_rows(band.rows, band.row_count);
            png.finish();
        }
        // Called once the file is complete, whichever branch wrote it.
        written(file);
    });
    const std::unique_ptr<decoder::ByteSource> source = job();
    const RenderReport report = render_into(first_bands, options, [&](JobRenderer& r) { feed_bytes(r, *source); });
    // Can be decided only after the whole pass, when the number of pages is known as well.
    if (!found)
        throw PreviewError("the job has " + std::to_string(report.pages) + " page" + (report.pages == 1 ? "" : "s") +
                           "; there is no page " + std::to_string(options.page));
    return report;
}

RenderReport render_pdf(std::span<const std::uint8_t> job, const PreviewOptions& options,
                        const std::filesystem::path& pdf)
{
    SpanSource source(job);
    return render_pdf(source, options, pdf);
}

RenderReport render_pdf(decoder::ByteSource& job, const PreviewOptions& options, const std::filesystem::path& pdf)
{
    PdfTarget target(pdf);
    RenderReport report = render_into(target, options, [&](JobRenderer& r) { feed_bytes(r, job); });
    // Closes the document after the last page has been painted; if rendering throws, this is not
    // reached.
    target.finish();
    return report;
}

}  // namespace trv8::preview

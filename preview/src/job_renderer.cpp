#include "job_renderer.h"

#include "decoder/decoder.h"

namespace trv8::preview {

using decoder::Kind;
using decoder::Piece;

JobRenderer::JobRenderer(const PreviewOptions& options) : page_(options.dpi), hpgl_(page_), rtl_(page_) {}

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

Preview JobRenderer::finish()
{
    hpgl_.flush();
    rtl_.end_raster();
    if (page_.canvas.marks_after_end()) page_.log.note("the job has more than one page; the preview shows the first");
    if (const std::string problem = page_.canvas.problem(); !problem.empty())
        page_.log.note("painting stopped early: " + problem);
    Preview preview;
    preview.picture = page_.canvas.take_picture(page_.frame);
    preview.report.unknown_commands = page_.log.unknown_commands();
    preview.report.notes = page_.log.notes();
    return preview;
}

Preview render_preview(const std::vector<Piece>& pieces, const PreviewOptions& options)
{
    JobRenderer renderer(options);
    for (const Piece& piece : pieces) renderer.feed(piece);
    return renderer.finish();
}

Preview render_preview(std::span<const std::uint8_t> job, const PreviewOptions& options)
{
    JobRenderer renderer(options);
    decoder::PieceReader reader(job);
    while (auto piece = reader.next()) renderer.feed(*piece);
    return renderer.finish();
}

}  // namespace trv8::preview

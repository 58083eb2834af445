/*
 * Turns a print job, already split into pieces, into a plain-text report for a person to read.
 * Both public functions wrap their source as a callable that yields the next piece or null, and
 * one template walks it in a single pass. PJL and device lines are written as their pieces arrive,
 * while drawing and raster pieces only feed two tallies. The tallies are closed after the last
 * piece and then rendered by the section functions, so the report keeps a fixed order of sections
 * whatever the order in the job.
 */
#include "preview/summary.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "decoder/decoder.h"
#include "device_meaning.h"
#include "drawing_tally.h"
#include "pjl_meaning.h"
#include "raster_tally.h"
#include "text_format.h"

namespace trv8::preview {

using decoder::Kind;
using decoder::Piece;

namespace {

constexpr int kCommandColumn = 36;

// "  <command as written>   meaning"
std::string item(const std::string& written, const std::string& meaning)
{
    std::string s = "  " + written;
    // The indent counts towards the column: a 10-character command makes 12, so 24 spaces follow.
    // A command of 34 characters or more gets just two spaces and pushes its meaning right.
    s += s.size() < kCommandColumn ? std::string(kCommandColumn - s.size(), ' ') : std::string("  ");
    return s + meaning + "\n";
}

std::string page_frame(const DrawingTally& d)
{
    std::string s = "Page frame\n";
    // Without a plot size the section ends here, so rotation and user units go unreported too.
    if (!d.plot_size) return s + "  no plot size (PS): the printer's own page\n";
    // The first PS value is the length and the second the width. Signs are dropped for the
    // millimetres but kept in the parentheses, which show the values as tallied.
    const double length = std::fabs((*d.plot_size)[0]);
    const double width = std::fabs((*d.plot_size)[1]);
    s += "  plot size: " + mm_text(length) + " mm long x " + mm_text(width) + " mm wide (PS" +
         decimal((*d.plot_size)[0], 0) + "," + decimal((*d.plot_size)[1], 0) + ")\n";
    s += "  rotation: " + std::to_string(d.rotation) + " degrees" +
         (d.rotation == 0 ? std::string(", not rotated") : std::string()) + "\n";
    if (d.scaling_points && d.scaling) {
        // One user unit in plotter units, along X, gives the resolution the drawing was made at.
        const auto& p = *d.scaling_points;
        const auto& sc = *d.scaling;
        // Plotter units per user unit: the X distance between the scaling points over the X range
        // of the scale. With points 1016 apart and a scale of 0 to 300 this is about 3.39, and
        // 1016 / 3.39 gives 300 to the inch. Scaling points with the same X give 0, which the test
        // below keeps out of the division.
        const double unit = std::fabs(p[2] - p[0]) / std::fabs(sc[1] - sc[0]);
        if (unit > 0) s += "  user units: " + decimal(1016 / unit, 0) + " to the inch\n";
    }
    return s;
}

std::string pen_list(const DrawingTally& d)
{
    std::vector<std::string> pens;
    for (long pen : d.pens_used) {
        std::string text = std::to_string(pen);
        const auto colour = d.pen_colours.find(pen);
        // A colour is shown only when it has exactly three components, as in "1 (255,0,0)";
        // otherwise the pen's number stands alone.
        if (colour != d.pen_colours.end() && colour->second.size() == 3)
            text += " (" + std::to_string(colour->second[0]) + "," + std::to_string(colour->second[1]) + "," +
                    std::to_string(colour->second[2]) + ")";
        pens.push_back(text);
    }
    return pens.empty() ? std::string("none") : joined(pens);
}

std::string drawing(const DrawingTally& d)
{
    std::string s = "Drawing\n";
    s += "  pens used: " + pen_list(d) + "\n";
    s += "  vectors: " + std::to_string(d.vectors) + "\n";
    s += "  polygons: " + std::to_string(d.polygons) + " (" + std::to_string(d.filled_polygons) + " filled, " +
         std::to_string(d.edged_polygons) + " edged)\n";
    s += "  circles: " + std::to_string(d.circles) + "\n";
    s += "  arcs: " + std::to_string(d.arcs) + "\n";
    s += "  rectangles: " + std::to_string(d.filled_rectangles) + " filled, " + std::to_string(d.edged_rectangles) +
         " edged\n";
    s += "  points: " + std::to_string(d.points) + "\n";
    return s;
}

// Describes one image over three lines; `number` is its position in the report, counted from 1.
// Facts the job did not give are either worded as missing or left out.
std::string raster_image(std::size_t number, const RasterFacts& r)
{
    std::string s = "  image " + std::to_string(number) + ": ";
    if (r.source_width && r.source_height)
        s += std::to_string(*r.source_width) + " x " + std::to_string(*r.source_height) + " pixels";
    else
        s += "size not given";
    s += ", " + r.layout;
    if (r.palette_entries > 0) s += ", palette of " + plural(r.palette_entries, "entry", "entries");
    s += "\n    " + plural(r.rows, "row", "rows") + " sent";
    if (r.skipped_rows > 0) s += ", " + std::to_string(r.skipped_rows) + " rows skipped (zero data)";
    std::vector<std::string> methods;
    // Indexed by the compression method's number. Method 4 has an empty entry to keep 5 in its
    // place, and numbers outside 0 to 5 must not reach the table, so those print bare.
    static const char* const kNames[] = {" (none)", " (run length)", " (PackBits)", " (delta row)", "", " (adaptive)"};
    for (int m : r.methods) methods.push_back(std::to_string(m) + (m >= 0 && m <= 5 ? kNames[m] : ""));
    if (!methods.empty()) s += ", compression method " + joined(methods, " and ");
    s += ", " + plural(r.bytes, "byte", "bytes") + " of raster data\n    ";
    // Destination sizes are in decipoints, 720 to the inch: 7200 comes out as 254.0 mm. Unless the
    // image is scaled and both sizes are known, the resolution is given instead.
    if (r.scaled && r.destination_width && r.destination_height)
        s += "printed " + decimal(*r.destination_width / 720 * 25.4) + " x " +
             decimal(*r.destination_height / 720 * 25.4) + " mm";
    else
        s += "printed at " + decimal(r.resolution, 0) + " dpi";
    s += ", " + decimal(r.resolution, 0) + " dpi data";
    s += r.white_transparent ? ", white transparent\n" : ", white opaque\n";
    return s;
}

}  // namespace

namespace {

// `next` hands out a pointer to the next piece, or null at the end. The pointer need only hold
// until the following call, so nothing in the loop may keep it; what the report needs is copied
// into strings or tallied at once.
template <typename NextPiece>
std::string describe_pieces(NextPiece next)
{
    std::string pjl = "PJL job settings\n";
    std::string device = "Device commands\n";
    DrawingTally drawing_tally;
    RasterTally raster_tally;
    std::size_t total = 0;
    bool after_job_end = false;  // the trailer's emulation switch follows the job's end
    while (const Piece* piece = next()) {
        const Piece& p = *piece;
        // Counted before the switch, so separators and unknown pieces, which add nothing else to
        // the report, still count in the total.
        total += p.length;
        switch (p.kind) {
        case Kind::Pjl:
            pjl += item(p.pjl_text(), pjl_meaning(p));
            if (p.pjl_command() == "EOJ") after_job_end = true;
            break;
        case Kind::DeviceEscape: {
            std::string meaning = device_escape_meaning(p.payload, p.short_form);
            // Once EOJ has been seen the flag stays set, so each later emulation switch is marked
            // as following the job. Other device escapes keep their plain meaning.
            if (after_job_end && meaning.starts_with("emulation: ")) meaning = "after the job, " + meaning;
            device += item(decoder::visible(p.text, true), meaning);
            break;
        }
        case Kind::DeviceCommand: device += item(p.text, device_command_meaning(p)); break;
        case Kind::Hpgl: drawing_tally.add(p); break;
        case Kind::Uel:
        case Kind::Escape:
        case Kind::RasterTransfer:
        case Kind::ImageConfig: raster_tally.add(p); break;
        case Kind::Separator:
        case Kind::Unknown: break;
        }
    }
    // Both tallies must be finished before the sections below read them.
    drawing_tally.finish();
    raster_tally.finish();

    std::string s;
    s += pjl;
    s += device;
    s += page_frame(drawing_tally);
    s += drawing(drawing_tally);
    s += "Raster images: " + std::to_string(raster_tally.images().size()) + "\n";
    for (std::size_t i = 0; i < raster_tally.images().size(); ++i) s += raster_image(i + 1, raster_tally.images()[i]);
    // A drawing with no page counted is still reported as one page. Replots come on top of the
    // first copy, so 2 replots read as 3 copies.
    s += "Pages: " + std::to_string(std::max<long long>(1, drawing_tally.pages)) +
         ", copies: " + std::to_string(1 + drawing_tally.replots) + "\n";
    s += "Total: " + plural(static_cast<long long>(total), "byte", "bytes") + "\n";
    return s;
}

}  // namespace

std::string describe_job(const std::vector<Piece>& pieces)
{
    // Lives outside the lambda, which captures it by reference, so the position carries over from
    // one call to the next.
    std::size_t at = 0;
    return describe_pieces([&]() { return at < pieces.size() ? &pieces[at++] : nullptr; });
}

std::string describe_job(decoder::PieceReader& job)
{
    // Holds the one current piece, so the job is never gathered in memory here. It is declared
    // outside the lambda because the returned pointer refers to it, and each call overwrites it.
    std::optional<Piece> piece;
    return describe_pieces([&]() {
        piece = job.next();
        return piece ? &*piece : nullptr;
    });
}

}  // namespace trv8::preview

/*
 * Carries raster pages from PAPPL to the plotter, one driver picture a page. A Raster_Job attached
 * to the PAPPL job links the callbacks: job start allocates it, page start fills in its picture
 * and page, lines are fed to the page, page end finishes both and clears them, and job end frees
 * it. Exceptions from starting, feeding or finishing a page are caught in the callbacks, reported
 * on the job and turned into false, so that they do not unwind into PAPPL's C code.
 */
#include "raster_job.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>

#include "job_definition.h"
#include "job_printer.h"
#include "raster_page.h"

namespace trv8::printer_app {

namespace {

// The client rendered the page at the printer's resolution: the driver keeps every row.
constexpr int raster_image_quality = 6;

struct Raster_Job {
    std::unique_ptr<Picture> picture;
    // Holds a reference to the picture. Declared after it, so it is destroyed first.
    std::optional<Raster_Page> page;
    // Set when a line cannot be drawn and not cleared afterwards: later lines of the job are
    // refused and page end delivers nothing.
    bool failed = false;
};

Raster_Job* raster_job(pappl_job_t* job) { return static_cast<Raster_Job*>(papplJobGetData(job)); }

// Depth alone decides 24-bit pages; at 8 bits the colour space separates black from gray, and 1
// bit is accepted for black alone. Other depths, such as 16, give nullopt, which start_page
// reports as a Setting_Error.
std::optional<Line_Format> line_format(const cups_page_header2_t& header) {
    const bool black = header.cupsColorSpace == CUPS_CSPACE_K;
    if (header.cupsBitsPerPixel == 24) return Line_Format::rgb_24;
    if (header.cupsBitsPerPixel == 8) return black ? Line_Format::black_8 : Line_Format::gray_8;
    if (header.cupsBitsPerPixel == 1 && black) return Line_Format::black_1;
    return std::nullopt;
}

bool start_page(pappl_job_t* job, const pappl_pr_options_t& options, Raster_Job& state, unsigned page) {
    const Job_Printer printer(job);
    const cups_page_header2_t& header = options.header;
    std::optional<Line_Format> format = line_format(header);
    if (!format) throw Setting_Error("the raster page has " + std::to_string(header.cupsBitsPerPixel) +
                                     " bits a pixel, which this printer does not take");
    // The page is what the client rendered: its size and resolution, whatever the job's defaults say.
    pappl_pr_options_t page_options = options;
    page_options.printer_resolution[0] = static_cast<int>(header.HWResolution[0]);
    std::snprintf(page_options.media.size_name, sizeof page_options.media.size_name, "%s", header.cupsPageSizeName);
    // PageSize is in points, 72 to the inch, and media sizes are in hundredths of a millimetre,
    // 2540 to the inch: 1684 points become 59407, about 594 mm. The division drops the fraction.
    page_options.media.size_width = static_cast<int>(header.PageSize[0] * 2540 / 72);
    page_options.media.size_length = static_cast<int>(header.PageSize[1] * 2540 / 72);
    // The client made the copies; the driver sends each page once.
    Job_Setup setup = job_setup(printer.model(), printer.defaults(), printer.ready_media(), page_options, printer.named(),
                                *format == Line_Format::rgb_24, 1);
    const std::filesystem::path spool = spool_file_name(job, page);
    // Taken after the settings are worked out, so a bad setting fails without waiting for another
    // picture. The definition is built under the lock, which then moves into the picture; if
    // building throws, unwinding releases it.
    std::unique_lock lock(printer.context().driver_lock());
    auto definition = job_definition(printer.context().module(), setup, raster_image_quality, spool);
    state.picture = std::make_unique<Picture>(printer.context().module(), definition, spool, job, std::move(lock));
    const Model& model = *setup.printer_model->model;
    state.page.emplace(*state.picture,
                       page_geometry(static_cast<int>(header.cupsWidth), static_cast<int>(header.cupsHeight),
                                     model.side_margin_mm, model.end_margin_mm, setup.size->width_mm,
                                     setup.size->length_mm, setup.dpi),
                       *format);
    return true;
}

}  // namespace

bool raster_start_job(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*) {
    papplJobSetData(job, new Raster_Job);
    return true;
}

bool raster_start_page(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t*, unsigned page) {
    Raster_Job* state = raster_job(job);
    try {
        return start_page(job, *options, *state, page);
    } catch (const std::exception& error) {
        // The page goes before the picture it refers to. Dropping the picture also gives up the
        // driver lock.
        state->page.reset();
        state->picture.reset();
        report_job_error(job, error);
        return false;
    }
}

bool raster_write_line(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*, unsigned y, const unsigned char* line) {
    Raster_Job* state = raster_job(job);
    if (state->failed || !state->page) return false;
    try {
        state->page->add_line(y, line);
    } catch (const std::exception& error) {
        state->failed = true;
        report_job_error(job, error);
    }
    // The guard above stops later lines, so a failure is reported once rather than for each
    // remaining row.
    return !state->failed;
}

bool raster_end_page(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t* device, unsigned) {
    Raster_Job* state = raster_job(job);
    bool delivered = false;
    try {
        if (!state->failed && state->page) {
            // Draws the rows still held in the last strip, so it has to come before the picture is
            // ended and copied to the device.
            state->page->finish();
            delivered = state->picture->finish(device);
        }
    } catch (const std::exception& error) {
        report_job_error(job, error);
    }
    // Done after failures too: a picture left here would still hold the driver lock when the next
    // page tries to take it.
    state->page.reset();
    state->picture.reset();
    return delivered;
}

bool raster_end_job(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*) {
    delete raster_job(job);
    papplJobSetData(job, nullptr);
    return true;
}

}  // namespace trv8::printer_app

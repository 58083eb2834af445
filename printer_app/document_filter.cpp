/*
 * Plots a document job page by page. The importer opens the file, the pages in range that have ink
 * are picked, and one copies plan and one Job_Setup are worked out for the whole job; then each
 * page of each set gets a Picture of its own, which is played and finished on the device. A cancel
 * in mid-page leaves the importer as an exception, and filter_document turns it, like a
 * std::exception, into a log entry and a false result. The driver lock is taken anew for each page
 * and handed to its Picture.
 */
#include "document_filter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "host/standard_draw.h"
#include "import/document.h"
#include "job_definition.h"
#include "job_printer.h"
#include "picture.h"
#include "printing/copies.h"

namespace trv8::printer_app {

namespace {

// Thrown out of the primitive callback to leave the importer in mid-page. It does not derive from
// std::exception, so filter_document logs it as a cancel and not as a job error.
struct Job_Cancelled {};

// IPP print-quality as the image quality of the plot configuration (1 to 6; 4 is the models').
int image_quality(ipp_quality_t quality) {
    // The default covers normal quality and a value outside the three named ones.
    switch (quality) {
        case IPP_QUALITY_DRAFT: return 2;
        case IPP_QUALITY_HIGH: return 6;
        default: return 4;
    }
}

std::string file_bytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read the job's document ") + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The printable area of the job's size at its resolution, as the driver sizes its window.
import::Window window_of(const Job_Setup& setup) {
    // The margin comes off both sides before scaling, and + 0.5 rounds to the nearest dot: 594 mm
    // with 5 mm margins at 600 dpi is 584 * 600 / 25.4 = 13795.28, so 13795 dots.
    const Model& model = *setup.printer_model->model;
    const double width_mm = setup.size->width_mm - 2 * model.side_margin_mm;
    const double length_mm = setup.size->length_mm - 2 * model.end_margin_mm;
    const int dpi = setup.dpi;
    import::Window window{static_cast<int>(width_mm * dpi / 25.4 + 0.5), static_cast<int>(length_mm * dpi / 25.4 + 0.5)};
    // Taken from the rounded window and not from dpi / 25.4, so that the printable area maps onto
    // exactly that many dots: 13795 / 584 is 23.6216, against 23.6220.
    window.dots_per_mm_x = window.width / width_mm;
    window.dots_per_mm_y = window.height / length_mm;
    return window;
}

// One page: a picture of its own, its primitives played as the importer makes them.
bool plot_page(pappl_job_t* job, pappl_device_t* device, const Job_Printer& printer, const Job_Setup& setup,
               const import::Page& page, const pappl_pr_options_t& options) {
    const import::Window window = window_of(setup);
    // Fill is treated like fit; any other scaling, auto included, passes false.
    const bool fit = options.print_scaling == PAPPL_SCALING_FIT || options.print_scaling == PAPPL_SCALING_FILL;
    const import::Page_Placement placement = import::place_page(page.geometry(), window, {fit, true});
    const std::filesystem::path spool = spool_file_name(job, static_cast<unsigned>(page.number()));
    // Locked before the Picture's arguments are evaluated, because job_definition already works on
    // the driver module.
    std::unique_lock lock(printer.context().driver_lock());
    Picture picture(printer.context().module(),
                    job_definition(printer.context().module(), setup, image_quality(options.print_quality), spool), spool,
                    job, std::move(lock));
    page.convert(placement, window, input::Drawing_Limits{}, [&](input::Primitive&& primitive) {
        // Asked at each primitive, so that a long page stops soon after a cancel; the throw
        // destroys the Picture before finish is reached.
        if (papplJobIsCanceled(job)) throw Job_Cancelled{};
        picture.play(primitive);
    });
    return picture.finish(device);
}

// The job's multiple-document-handling; null when it gives none (PAPPL's default is collated).
const char* document_handling(pappl_job_t* job) {
    ipp_attribute_t* attr = papplJobGetAttribute(job, "multiple-document-handling");
    return attr ? ippGetString(attr, 0, nullptr) : nullptr;
}

// The pages of the job's range that have something to plot; a page with nothing is no job.
std::vector<int> inked_pages(pappl_job_t* job, const import::Document& document, const pappl_pr_options_t& options) {
    // The range is clamped to the document: pages 3 to 1000 of a five-page file are 3, 4 and 5. A
    // first page past the end leaves the list empty.
    const int first = std::max(1, static_cast<int>(options.first_page));
    const int last = std::min(document.page_count(), static_cast<int>(options.last_page));
    std::vector<int> pages;
    for (int number = first; number <= last && !papplJobIsCanceled(job); ++number) {
        if (document.page(number).geometry().ink) pages.push_back(number);
        else papplLogJob(job, PAPPL_LOGLEVEL_INFO, "Page %d has nothing to plot; no job for it.", number);
    }
    return pages;
}

bool plot_document(pappl_job_t* job, pappl_device_t* device) {
    const Job_Printer printer(job);
    const import::Document document = import::Document::open(file_bytes(papplJobGetFilename(job)),
                                                             papplJobGetFilename(job));
    pappl_pr_options_t* options = papplJobCreatePrintOptions(job, static_cast<unsigned>(document.page_count()), false);
    std::unique_ptr<pappl_pr_options_t, void (*)(pappl_pr_options_t*)> hold(options, papplJobDeletePrintOptions);
    const std::vector<int> pages = inked_pages(job, document, *options);
    // A cancel during the scan can also leave the list empty, and that is not an error of the
    // document.
    if (pages.empty() && !papplJobIsCanceled(job)) throw std::runtime_error("no page of the document has anything to plot");
    // The plan splits the copies into sets, which the loop below plays, and replots, which go to
    // the driver through job_setup. Impressions count only the sets: 3 pages in 2 sets announce 6.
    const printing::Copies_Plan copies = printing::copies_plan(
        options->copies, static_cast<int>(pages.size()), printing::collated_copies(document_handling(job), nullptr, true));
    const Job_Setup setup = job_setup(printer.model(), printer.defaults(), printer.ready_media(), *options, printer.named(),
                                      document_color(*printer.model().model, *options), copies.replots);
    papplJobSetImpressions(job, static_cast<int>(pages.size()) * copies.sets);
    for (int set = 0; set < copies.sets; ++set) {
        for (int number : pages) {
            // A cancel seen between pages is a normal end; a page that fails stops the remaining
            // pages and sets.
            if (papplJobIsCanceled(job)) return true;
            if (!plot_page(job, device, printer, setup, document.page(number), *options)) return false;
            papplJobSetImpressionsCompleted(job, 1);
        }
    }
    return true;
}

}  // namespace

std::vector<const char*> document_formats() {
    return {"application/pdf", "image/svg+xml", "application/oxps", "application/vnd.ms-xpsdocument"};
}

// The last argument is not used: Job_Printer finds the context in the printer's driver data.
bool filter_document(pappl_job_t* job, pappl_device_t* device, void*) {
    try {
        return plot_document(job, device);
    } catch (const Job_Cancelled&) {
        papplLogJob(job, PAPPL_LOGLEVEL_INFO, "The job was cancelled.");
    } catch (const std::exception& error) {
        report_job_error(job, error);
    }
    return false;
}

}  // namespace trv8::printer_app

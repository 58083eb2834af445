/*
 * Plots the chosen pages of a document as one driver job per page, all into one output session.
 * run_document_plot opens the document, settles the page list and the destination, opens the
 * session and hands each page that has ink to Page_Job. For each page that class builds a fresh
 * definition and device, and draw streams the converted primitives into the device. The jobs share
 * one Job_Status and one session, so a cancelled or failed page ends the whole run, and each
 * return after the session opens finishes it first.
 */
#include "document_plot.h"

#include <cmath>
#include <numeric>
#include <sstream>
#include <vector>

#include "driver_error_text.h"
#include "host/errors.h"
#include "host/output_session.h"
#include "host/standard_draw.h"
#include "import/document.h"
#include "import/page_ranges.h"
#include "input/paper_size.h"
#include "paper_choice.h"

namespace trv8::app {

namespace {

// The number of primitives between two progress reports, which are also the points where draw asks
// whether the job was cancelled. A smaller step reacts sooner but calls back more often.
constexpr std::size_t progress_step = 4096;
constexpr int cancelled_status = 130;  // report_outcome's status for a cancelled job

// Thrown from the page's primitives once the user has cancelled the job.
struct Page_Cancelled {};

// Page numbers count from 1, so a document of three pages without --pages gives 1, 2, 3. One
// number beyond the end refuses the whole request, before the session is opened and anything is
// written.
std::vector<int> chosen_pages(const Plot_Options& options, const import::Document& document) {
    std::vector<int> pages;
    if (options.document.pages) {
        pages = import::parse_page_ranges(*options.document.pages);
        for (int n : pages)
            if (n > document.page_count())
                throw input::Input_Error(document.source_name() + ": page " + std::to_string(n) +
                                         " is out of range; the document has " + std::to_string(document.page_count()) +
                                         (document.page_count() == 1 ? " page" : " pages"));
    } else {
        pages.resize(static_cast<std::size_t>(document.page_count()));
        std::iota(pages.begin(), pages.end(), 1);
    }
    return pages;
}

// Rounds to whole millimetres for messages: 209.9 by 297.04 reads "210 x 297 mm".
std::string millimetres(double width, double height) {
    std::ostringstream text;
    text << std::lround(width) << " x " << std::lround(height) << " mm";
    return text.str();
}

import::Window window_of(const HT_Plotter_Device_Data& device, const HT_Media_Configuration& media) {
    const HT_Renderer_Options& options = device.current_renderer_options();
    import::Window window{options.window_width(), options.window_height(), 0, 0};
    const auto& area = media.printable_area;
    // The printable area holds its x limits in elements 0 and 1 and its y limits in 2 and 3, in
    // millimetres. A window 8000 dots wide over limits 5 and 205 gives 8000 / 200 = 40 dots per
    // millimetre.
    window.dots_per_mm_x = window.width / double(area[1] - area[0]);
    window.dots_per_mm_y = window.height / double(area[3] - area[2]);
    return window;
}

// What one page's job came to.
struct Page_Result {
    int status = 0;
    std::size_t primitives = 0;
    std::uint64_t bytes = 0;
    std::string placement;  // "actual size, turned"
};

// Only a scale of exactly 1 reads "actual size". A scale of 0.707 reads "71 %", and 0.999 reads
// "100 %" because the percentage is rounded.
std::string placement_text(const import::Page_Placement& p) {
    std::string text = p.scale == 1 ? "actual size" : std::to_string(std::lround(p.scale * 100)) + " %";
    if (p.rotated) text += ", turned";
    return text;
}

// One page through the driver, from definition to trailer.
class Page_Job {
public:
    // Keeps references only, so everything passed in must outlive the object. One Page_Job serves
    // all pages; what belongs to a single page is local to run.
    Page_Job(const Driver_Module& module, const Plot_Options& options, const Configuration_Text& configuration,
             Job_Status& status, HT_Output_Session& session, std::ostream& err)
        : m_module(module), m_options(options), m_configuration(configuration), m_status(status), m_session(session),
          m_err(err) {}

    Page_Result run(const import::Page& page, const std::string& source_name, int place, int count);

private:
    void choose_paper(HT_Std_Plotter_Definition& definition, const import::Page& page) const;
    std::size_t draw(const import::Page& page, const std::string& source_name, const import::Window& window,
                     HT_Plotter_Device_Data& device, int place, Page_Result& result);

    const Driver_Module& m_module;
    const Plot_Options& m_options;
    const Configuration_Text& m_configuration;
    Job_Status& m_status;
    HT_Output_Session& m_session;
    std::ostream& m_err;
};

void Page_Job::choose_paper(HT_Std_Plotter_Definition& definition, const import::Page& page) const {
    // With any other size setting the configured paper stands. It also stands when the definition
    // has no media data or when no listed size holds the page; draw then reports a page that had
    // to be shrunk.
    if (m_options.size != "auto") return;
    HT_Media_Configuration* media = definition.get_plotter_configuration()->get_media_configuration();
    HT_Media_Capabilities* sizes = definition.get_plotter_capabilities()->get_media_capabilities();
    if (!media || !sizes) return;
    const import::Page_Box& box = page.geometry().box;
    if (auto size = smallest_holding_size(*sizes, box.width(), box.height(), m_options.document.rotate))
        input::use_paper_size(*media, *sizes, *size);
}

// Plays the page's primitives into the device as they are converted and answers the count that
// convert reports. Page_Cancelled leaves through convert, so the caller's assignment is skipped
// and the page's primitive count stays 0.
std::size_t Page_Job::draw(const import::Page& page, const std::string& source_name, const import::Window& window,
                           HT_Plotter_Device_Data& device, int place, Page_Result& result) {
    import::Page_Placement placement = import::place_page(page.geometry(), window, {m_options.document.fit, m_options.document.rotate});
    result.placement = placement_text(placement);
    if (placement.shrunk) {
        const import::Page_Box& box = page.geometry().box;
        m_err << source_name << ": page " << page.number() << ": " << millimetres(box.width(), box.height())
              << " does not fit the printable area of "
              << millimetres(window.width / window.dots_per_mm_x, window.height / window.dots_per_mm_y) << "; shrunk to "
              << std::lround(placement.scale * 100) << " %\n";
    }
    std::size_t played = 0;
    auto play = [&](input::Primitive&& primitive) {
        try {
            input::play_primitive(primitive, device);
        } catch (const HT_Not_Supported& unsupported) {
            // `played` has not been raised for this primitive yet, so the message counts from 0:
            // the first primitive of the page is number 0.
            throw input::Input_Error(source_name + ": page " + std::to_string(page.number()) + ": primitive " +
                                     std::to_string(played) + " (" + std::string(input::type_name(primitive.shape)) +
                                     "): " + unsupported.routine() + ": this primitive is not supported by the host");
        }
        // Primitives 1 to 4095 return here; the 4096th goes on to the report and the cancel check.
        if (++played % progress_step != 0) return;
        if (m_options.on_progress) m_options.on_progress(place, played);
        // A cancelled job stops converting; the driver ends the job as cancelled.
        if (m_status.status(HT_Job_Status::query_cancelled) != 0) throw Page_Cancelled();
    };
    std::size_t made = page.convert(placement, window, input::Drawing_Limits{}, play);
    // Reports the final count, which the steps usually miss: 5000 primitives are reported at 4096
    // and again at 5000.
    if (m_options.on_progress) m_options.on_progress(place, played);
    return made;
}

Page_Result Page_Job::run(const import::Page& page, const std::string& source_name, int place, int count) {
    Page_Result result;
    try {
        // The definition is loaded anew for each page because choose_paper changes its media, and
        // one page's paper must not carry over to the next.
        auto definition = plot_definition(m_module, m_options, m_configuration);
        choose_paper(*definition, page);
        definition->get_shoebox()->set_job_status(&m_status);
        definition->get_shoebox()->set_output_session(&m_session);
        HT_Document_Info info{HT_Utf16(source_name + " page " + std::to_string(page.number()))};

        Device_Hold hold{m_module.create_device()()};
        if (!hold.device) {
            m_err << "trv8plot: the driver could not be created: out of memory\n";
            result.status = 1;
            return result;
        }
        hold.device->reference();
        HT_Plotter_Device_Data& device = *hold.device;
        device.set_error_handler(HT_Make<HT_Error_Handler>());
        device.set_plotter_definition(definition);
        device.establish_all();
        import::Window window = window_of(device, *definition->get_plotter_configuration()->get_media_configuration());
        if (m_options.on_page) m_options.on_page(place, count);
        device.begin_picture_all(info);
        // The cancellation is caught inside the picture so that end_picture_all still runs and the
        // page gets its trailer. report_outcome then turns the cancelled status into the exit
        // status.
        try {
            result.primitives = draw(page, source_name, window, device, place, result);
        } catch (const Page_Cancelled&) {
        }
        device.end_picture_all();
    } catch (const HT_Error& error) {
        m_err << "trv8plot: " << describe_driver_error(error, m_module);
        if (!m_status.error().empty()) m_err << ": " << m_status.error();
        m_err << "\n";
        result.status = 1;
        return result;
    }
    // The outcome's normal output is thrown away, since run_document_plot prints its own page
    // lines and summary; messages still reach `m_err`.
    std::ostringstream ignored;
    result.status = report_outcome(m_status, "", ignored, m_err);
    result.bytes = m_status.bytes();
    return result;
}

// Where the pages go: the destination of the configuration with the options applied.
std::string destination_of(const Driver_Module& module, const Plot_Options& options,
                           const Configuration_Text& configuration) {
    // Loads a definition just to resolve the destination, which must be known before the first
    // page's job exists.
    return job_destination(*plot_definition(module, options, configuration));
}

}  // namespace

int run_document_plot(const Plot_Options& options, const Configuration_Text& configuration, std::string bytes,
                      Job_Status& status, std::ostream& out, std::ostream& err) {
    std::string source_name = *options.drawing == "-" ? "standard input" : options.drawing->string();
    import::Document document = import::Document::open(std::move(bytes), source_name, options.document.password);
    std::vector<int> pages = chosen_pages(options, document);
    // Declared before the session and the job, so it is destroyed after them and the driver's code
    // stays loaded while they exist.
    Driver_Module module(options.module.value_or(default_module_path()));
    std::string destination = destination_of(module, options, configuration);
    // With the jobs on standard output, the summary goes with the messages.
    std::ostream& summary = HT_Output_Stream::is_standard_output(destination) ? err : out;

    std::string error;
    // The session gets the same cancel query that draw uses, so it can notice a cancellation
    // between draw's checks.
    std::unique_ptr<HT_Output_Session> session = HT_Output_Session::open(
        destination, error, [&status] { return status.status(HT_Job_Status::query_cancelled) != 0; });
    if (!session) {
        err << "trv8plot: the job failed: " << error << "\n";
        return 1;
    }
    Page_Job job(module, options, configuration, status, *session, err);
    int plotted = 0;
    std::size_t primitives = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        import::Page page = document.page(pages[i]);
        // A blank page costs no job, but `i` still counts it: with pages 1 to 3 and the second one
        // blank, the lines read "page 1 of 3" and "page 3 of 3".
        if (!page.geometry().ink) {
            err << source_name << ": page " << pages[i] << ": nothing to plot; no job for it\n";
            continue;
        }
        Page_Result result = job.run(page, source_name, int(i) + 1, int(pages.size()));
        // The first page that does not end with 0 stops the run, and its status becomes the exit
        // status. Pages already plotted share its session, so the finish call chosen here decides
        // about them too.
        if (result.status != 0) {
            // A cancelled page has ended with its trailer: a device gets it whole, and a print
            // system's filter delivers it to a file too.
            if (result.status == cancelled_status && options.deliver_cancelled_job) session->finish(true);
            else if (result.status == cancelled_status) session->finish_cancelled();
            else session->finish(false);
            return result.status;
        }
        ++plotted;
        primitives += result.primitives;
        if (options.document.page_lines)
            err << "page " << i + 1 << " of " << pages.size() << ": " << source_name << " page " << pages[i] << ", "
                << result.placement << ": " << result.primitives << " primitives, " << result.bytes << " bytes\n";
    }
    if (plotted == 0) {
        session->finish(false);
        err << "trv8plot: " << source_name << ": no page has anything to plot; nothing was written\n";
        return 1;
    }
    // Finishing can fail even when every page succeeded, so the summary waits until it has worked.
    if (!session->finish(true)) {
        err << "trv8plot: the job failed: " << session->error() << "\n";
        return 1;
    }
    summary << session->destination() << ": " << session->bytes_accepted() << " bytes, " << plotted
            << (plotted == 1 ? " page, " : " pages, ") << primitives << " primitives\n";
    return 0;
}

}  // namespace trv8::app

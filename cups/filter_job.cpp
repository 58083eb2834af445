#include "filter_job.h"

#include <algorithm>
#include <strings.h>

#include <cups/cups.h>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "import/document.h"
#include "import/page_ranges.h"
#include "plot_command.h"
#include "ppd_choices.h"
#include "printing/copies.h"
#include "printing/print_options.h"
#include "spooled_input.h"

namespace trv8::cups {

namespace {

constexpr int cancelled_status = 130;

struct Page_Count {
    int started = 0;  // pages begun (documents); a drawing is one page
};

// The model the PPD names, with its own settings from the model data; the job's choices go on
// top. Only a plain name is taken: a number would name a model by its Device_ID instead.
std::string model_entry(const std::string& entry) {
    bool plain = !entry.empty() && !std::isdigit(static_cast<unsigned char>(entry[0])) &&
                 std::all_of(entry.begin(), entry.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    if (!plain) throw std::runtime_error("the PPD names the model \"" + entry + "\", which is no model entry");
    return entry;
}

// Each line of the program's messages as a CUPS message of `level`, without the program prefix.
void relay(const std::string& text, const char* level, std::ostream& messages) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("trv8plot: ")) line.erase(0, 10);
        if (line.starts_with("-: ")) line.erase(0, 3);  // the destination is always standard output
        if (!line.empty()) messages << level << ": " << line << "\n";
    }
}

// The job options that place a document's pages: CUPS's page-ranges and fit-to-page.
void document_options(const std::string& job_options, app::Document_Options& document) {
    cups_option_t* parsed = nullptr;
    int count = cupsParseOptions(job_options.c_str(), 0, &parsed);
    if (const char* ranges = cupsGetOption("page-ranges", count, parsed)) document.pages = ranges;
    if (const char* fit = cupsGetOption("fit-to-page", count, parsed))
        document.fit = !*fit || !strcasecmp(fit, "true") || !strcasecmp(fit, "yes") || !strcasecmp(fit, "on");
    cupsFreeOptions(count, parsed);
}

// The pages of a document file, as the job chooses them (page-ranges), else all; none for a
// file that is no document (a drawing is one page) or that does not open (the plot says why).
std::vector<int> document_pages(const std::filesystem::path& file, const app::Document_Options& chosen) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const import::File_Kind kind = import::file_kind(bytes.view());
    if (kind == import::File_Kind::drawing || kind == import::File_Kind::unknown) return {};
    try {
        if (chosen.pages) return import::parse_page_ranges(*chosen.pages);
        const int count = import::Document::open(std::move(bytes).str(), file.string()).page_count();
        std::vector<int> pages;
        for (int page = 1; page <= count; ++page) pages.push_back(page);
        return pages;
    } catch (const std::exception&) {
        return {};
    }
}

// Collated sets (the job's Collate or multiple-document-handling; CUPS collates only when
// asked) of a document of several pages are its pages listed again for each set, each plotted
// once; otherwise the plotter replots each page. Answers the copies of each picture.
int plan_copies(const Filter_Arguments& arguments, const std::filesystem::path& document,
                app::Document_Options& chosen) {
    cups_option_t* parsed = nullptr;
    int count = cupsParseOptions(arguments.options.c_str(), 0, &parsed);
    const bool collated = printing::collated_copies(cupsGetOption("multiple-document-handling", count, parsed),
                                                    cupsGetOption("Collate", count, parsed), false);
    cupsFreeOptions(count, parsed);
    if (!collated || arguments.copies <= 1) return arguments.copies;
    const std::vector<int> pages = document_pages(document, chosen);
    const printing::Copies_Plan plan = printing::copies_plan(arguments.copies, static_cast<int>(pages.size()), true);
    if (plan.sets == 1) return plan.replots;
    std::string list;
    for (int set = 0; set < plan.sets; ++set)
        for (int page : pages) list += (list.empty() ? "" : ",") + std::to_string(page);
    chosen.pages = list;
    return plan.replots;
}

app::Plot_Options plot_options(const Filter_Arguments& arguments, const Filter_Setup& setup,
                               const std::filesystem::path& document, Page_Count& pages, std::ostream& messages) {
    app::Plot_Options options;
    options.model = model_entry(ppd_model_entry(setup.ppd));
    options.drawing = document;
    options.destination.emplace(1, '-');  // standard output; not = "-": GCC 12 at -O3 warns on that (-Wrestrict)
    options.module = setup.module;
    options.deliver_cancelled_job = true;
    document_options(arguments.options, options.document);
    const int replots = plan_copies(arguments, document, options.document);
    options.adjust_definition = [&arguments, &setup, replots](HT_Std_Plotter_Definition& definition) {
        std::vector<printing::Print_Option> model_options = printing::model_print_options(definition);
        Job_Choices job = job_choices(setup.ppd, arguments.options, model_options);
        printing::apply_print_options(definition, job.choices);
        printing::apply_copies(definition, replots);
    };
    // A document's pages: CUPS counts each as it starts (the plotter makes the copies) and
    // shows how far the job has come.
    options.on_page = [&pages, &messages](int page, int count) {
        pages.started = page;
        messages << "PAGE: " << page << " 1\n"
                 << "ATTR: job-media-progress=" << (page - 1) * 100 / std::max(count, 1) << "\n"
                 << "INFO: Plotting page " << page << " of " << count << "\n"
                 << std::flush;
    };
    options.on_progress = [&messages](int page, std::size_t primitives) {
        messages << "INFO: Page " << page << ": " << primitives << " primitives\n" << std::flush;
    };
    return options;
}

}  // namespace

int run_filter_job(const Filter_Arguments& arguments, const Filter_Setup& setup, std::ostream& messages) {
    try {
        Spooled_Input input(arguments.file);
        messages << "INFO: Plotting job " << arguments.job_id << "\n";
        std::ostringstream summary, errors;
        Page_Count pages;
        int status = app::run_plot(plot_options(arguments, setup, input.path(), pages, messages), summary, errors);
        if (status == cancelled_status) {
            messages << "INFO: The job was cancelled; it ends with its trailer\n";
            return 0;
        }
        relay(errors.str(), status == 0 ? "INFO" : "ERROR", messages);
        if (status != 0) return status;
        relay(summary.str(), "INFO", messages);
        if (pages.started == 0) messages << "PAGE: 1 1\n";
        messages << "ATTR: job-media-progress=100\n";
        return 0;
    } catch (const std::exception& error) {
        messages << "ERROR: " << error.what() << "\n";
    }
    return 1;
}

}  // namespace trv8::cups

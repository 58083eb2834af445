#include "filter_job.h"

#include <algorithm>
#include <strings.h>

#include <cups/cups.h>
#include <cctype>
#include <sstream>
#include <stdexcept>

#include "plot_command.h"
#include "ppd_choices.h"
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

app::Plot_Options plot_options(const Filter_Arguments& arguments, const Filter_Setup& setup,
                               const std::filesystem::path& document, Page_Count& pages, std::ostream& messages) {
    app::Plot_Options options;
    options.model = model_entry(ppd_model_entry(setup.ppd));
    options.drawing = document;
    options.destination.emplace(1, '-');  // standard output; not = "-": GCC 12 at -O3 warns on that (-Wrestrict)
    options.module = setup.module;
    options.deliver_cancelled_job = true;
    document_options(arguments.options, options.document);
    options.adjust_definition = [&arguments, &setup](HT_Std_Plotter_Definition& definition) {
        std::vector<printing::Print_Option> model_options = printing::model_print_options(definition);
        Job_Choices job = job_choices(setup.ppd, arguments.options, model_options);
        printing::apply_print_options(definition, job.choices);
        printing::apply_copies(definition, arguments.copies);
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

#pragma once
// `trv8plot plot`: one picture from a configuration and a drawing, through the driver module;
// or, for a document (PDF, SVG, XPS), one job a page, all to the one destination.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/definition.h"

namespace trv8::app {

// How a document's pages are chosen, opened and placed (docs/documents.md).
struct Document_Options {
    std::optional<std::string> pages;  // "1-3,7"; none: every page
    std::string password;              // of an encrypted PDF
    bool fit = false;                  // scale each page to fill the printable area
    bool rotate = true;                // turn a landscape page on a portrait area and the other way round
    bool page_lines = false;           // a line on the error stream as each page is plotted
};

struct Plot_Options {
    // none: the built-in default configuration, or with `model` the model's own settings; "-":
    // standard input
    std::optional<std::filesystem::path> config;
    std::optional<std::filesystem::path> drawing;  // a JSON drawing or a document, "-" standard input; none: the built-in sample drawing
    std::optional<std::string> destination;        // none: the configuration's, else plot.prn
    std::optional<std::filesystem::path> module;   // none: the module beside the program

    // Over the configuration (plot_overrides.h).
    std::optional<std::string> model;   // a model name of the model data, or a Device_ID
    std::optional<std::string> size;    // a paper size name; "auto": for a document, the smallest that holds each page
    std::optional<std::string> source;  // "P0" to "P21"
    std::optional<int> copies;
    std::optional<double> resolution;                            // dots per inch, across and along
    std::vector<std::pair<std::string, std::string>> settings;  // custom settings: KEY, VALUE as typed

    // Set: the job just written is also previewed into this PNG file.
    std::optional<std::filesystem::path> preview;
    int preview_dpi = 50;

    Document_Options document;
    // A document's progress: called as each page's job starts, with its place among the pages
    // plotted (from 1) and their number...
    std::function<void(int page, int pages)> on_page;
    // ...and as its primitives go to the driver, with how many have gone (every few thousand,
    // and once when the page is done).
    std::function<void(int page, std::size_t primitives)> on_progress;
    // Has the last word on the definition, after the configuration and before the job (a
    // print system's job options); what it throws fails the job with its message.
    std::function<void(HT_Std_Plotter_Definition&)> adjust_definition;
    // A cancelled job still delivers what was written, ending with its trailer (a print
    // system's filter, whose output the printer has begun to take).
    bool deliver_cancelled_job = false;
};

// Runs the job (and its preview); answers the exit status (exit_codes.h). The summary goes to
// `out`, failures to `err`.
int run_plot(const Plot_Options& options, std::ostream& out, std::ostream& err);

}  // namespace trv8::app

/*
 * Declares the document options on the CLI11 parser, which fills the caller's struct later, while
 * parsing; the struct must therefore outlive the parse.
 */
#include "document_options.h"

#include <unistd.h>

#include "import/page_ranges.h"

namespace trv8::app {

void add_document_options(CLI::App& plot, Document_Options& into) {
    plot.add_option("--pages", into.pages, "Pages of a document to plot, such as 1-3,7; default: every page")
        ->check([](const std::string& text) {
            // The parsed ranges are dropped, as only the syntax is checked here. An empty answer
            // means valid; chosen_pages compares the numbers with the document's page count.
            try {
                import::parse_page_ranges(text);
            } catch (const std::invalid_argument& error) {
                return std::string(error.what());
            }
            return std::string();
        });
    plot.add_option("--password", into.password, "Password of an encrypted PDF");
    plot.add_flag("--fit", into.fit, "Scale each document page to fill the printable area");
    // The {false} makes the flag store false when it is given.
    plot.add_flag("--no-rotate{false}", into.rotate, "Never turn a document page to the sheet's orientation");
    // Page lines are for a person watching; a log gets the summary alone.
    into.page_lines = isatty(STDERR_FILENO) != 0;
}

}  // namespace trv8::app

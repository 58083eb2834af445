// trv8plot: plots drawings through the TRV8 plotter driver and inspects the jobs it writes.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <optional>

#include "configure_command.h"
#include "document_options.h"
#include "exit_codes.h"
#include "inspect_command.h"
#include "models_command.h"
#include "plot_command.h"
#include "plot_options.h"
#include "preview_command.h"
#include "summary_command.h"

namespace {

constexpr int default_preview_dpi = 50;

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"trv8plot: plot drawings through the TRV8 wide-format plotter driver"};
    // Exactly one subcommand must be given, which is why the end of main can take inspect for
    // granted.
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("trv8plot ") + TRV8_VERSION);
    app.footer(trv8::app::exit_code_help);

    // CLI11 keeps references to the variables bound to options and fills them in parse(), so this
    // and the ones below must stay alive in main until then.
    trv8::app::Plot_Options plot;
    CLI::App* plot_cmd = app.add_subcommand("plot", "Plot a drawing to a file, a printer socket or standard output");
    trv8::app::add_plot_options(*plot_cmd, plot);
    trv8::app::add_document_options(*plot_cmd, plot.document);

    trv8::app::Models_Options models;
    CLI::App* models_cmd = app.add_subcommand("models", "List the plotter models, or what one model offers");
    models_cmd->add_option("MODEL", models.model, "A model name (TRV8_3500C) or Device_ID (10)");
    models_cmd->add_flag("--json", models.json, "The same as JSON");
    models_cmd->add_option("--module", models.module, "Driver module; default: TRV8_x64_10.hdi of the installation");

    // `job` is bound by both inspect and preview; as one run takes one subcommand, the two never
    // compete for it.
    std::string job, picture;
    bool summary = false;
    int dpi = default_preview_dpi;
    CLI::App* inspect_cmd = app.add_subcommand("inspect", "List the pieces of a job, one a line, or describe it");
    inspect_cmd->add_flag("--summary", summary, "The job in words: settings, page, pens, drawing and raster");
    inspect_cmd->add_option("JOB", job, "Job file, - for standard input")->required();

    CLI::App* preview_cmd = app.add_subcommand("preview", "Render a job as the printer would print it");
    // Its value counts only when --page was given; the 0 is never passed on.
    int preview_page = 0;
    preview_cmd->add_option("JOB", job, "Job file, - for standard input")->required();
    preview_cmd->add_option("-o,--output", picture,
                            "Picture: PNG of one page, page-%d.png for every page, or a PDF of every page")
        ->required();
    preview_cmd->add_option("--dpi", dpi, "Resolution in dots per inch; for a PDF the thinnest line (default 600)")
        ->check(CLI::Range(1, 1200));
    preview_cmd->add_option("--page", preview_page, "The page a PNG shows, from 1; default 1")
        ->check(CLI::PositiveNumber);

    trv8::app::Configure_Options configure;
    // For the screenshot and the module, empty means not given; the strings are copied into
    // `configure` after parsing.
    std::string configure_config, screenshot, configure_module;
    CLI::App* configure_cmd = app.add_subcommand("configure", "Edit the model's custom settings in its settings dialog");
    configure_cmd->add_option("--config", configure_config, "Plot configuration (JSON) to edit")
        ->required()
        ->check(CLI::ExistingFile);
    configure_cmd->add_option("--screenshot", screenshot,
                              "Write the dialog as it opens to a PNG file and exit without writing");
    configure_cmd->add_option("--module", configure_module, "Driver module; default: TRV8_x64_10.hdi of the installation");

    // CLI::Success derives from CLI::ParseError, so its handler must come first, or --help and
    // --version would return exit_usage.
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return app.exit(e);  // --help, --version
    } catch (const CLI::ParseError& e) {
        // Prints the message; the code CLI11 returns is dropped, so that every parse error ends in
        // the same exit code.
        app.exit(e);
        return trv8::app::exit_usage;
    }

    // A subcommand converts to true when it was given on the command line.
    if (*configure_cmd) {
        configure.config = configure_config;
        if (!screenshot.empty()) configure.screenshot = screenshot;
        if (!configure_module.empty()) configure.module = configure_module;
        return trv8::app::run_configure(configure, std::cout, std::cerr);
    }
    if (*models_cmd) return trv8::app::run_models(models, std::cout, std::cerr);
    if (*plot_cmd) return trv8::app::run_plot(plot, std::cout, std::cerr);
    if (*preview_cmd) {
        // A proof's thinnest line is the printer's dot, not a screen picture's pixel.
        constexpr int pdf_default_dpi = 600;
        // The comparison is exact: "proof.pdf" counts as a PDF, "proof.PDF" does not.
        const bool pdf = std::filesystem::path(picture).extension() == ".pdf";
        // count() tells a --dpi of 50 from the default 50: "proof.pdf" alone gives 600,
        // "proof.pdf" with --dpi 50 gives 50, and "page.png" alone gives 50.
        const int preview_dpi = pdf && !preview_cmd->count("--dpi") ? pdf_default_dpi : dpi;
        std::optional<int> page;
        // Left empty without --page, so run_preview can tell no choice from page 1.
        if (preview_cmd->count("--page")) page = preview_page;
        return trv8::app::run_preview(job, picture, preview_dpi, page, std::cout, std::cerr);
    }
    // Only inspect is left here; --summary swaps the listing for the description in words.
    if (summary) return trv8::app::run_summary(job, std::cout, std::cerr);
    return trv8::app::run_inspect(job, std::cout, std::cerr);
}

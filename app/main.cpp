// trv8plot: plots drawings through the TRV8 plotter driver and inspects the jobs it writes.
#include <CLI/CLI.hpp>
#include <iostream>

#include "configure_command.h"
#include "document_options.h"
#include "inspect_command.h"
#include "plot_command.h"
#include "preview_command.h"
#include "summary_command.h"

namespace {

constexpr int default_preview_dpi = 50;

bool is_file_destination(const std::string& destination) {
    return destination != "-" && destination.rfind("socket://", 0) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"trv8plot: plot drawings through the TRV8 wide-format plotter driver"};
    app.require_subcommand(1);

    trv8::app::Plot_Options plot;
    std::string output, config, drawing, module, plot_preview;
    int dpi = default_preview_dpi;
    CLI::App* plot_cmd = app.add_subcommand("plot", "Plot a drawing to a file, a printer socket or standard output");
    plot_cmd->add_option("--config", config, "Plot configuration (JSON); default: the built-in configuration")
        ->check(CLI::ExistingFile);
    plot_cmd->add_option("--drawing", drawing, "Drawing (JSON); default: the built-in sample drawing")
        ->check(CLI::ExistingFile);
    plot_cmd->add_option("-o,--output", output,
                         "Destination: a file, - for standard output, or socket://HOST:PORT; "
                         "default: the configuration's, else plot.prn");
    plot_cmd->add_option("--module", module, "Driver module; default: TRV8_x64_10.hdi beside trv8plot");
    plot_cmd->add_option("--preview", plot_preview, "Also write the job's preview (PNG); file destinations only");
    plot_cmd->add_option("--dpi", dpi, "Preview resolution in dots per inch")->check(CLI::Range(1, 1200));
    trv8::app::add_document_options(*plot_cmd, plot.document);

    std::string job, picture;
    bool summary = false;
    CLI::App* inspect_cmd = app.add_subcommand("inspect", "List the pieces of a job, one a line, or describe it");
    inspect_cmd->add_flag("--summary", summary, "The job in words: settings, page, pens, drawing and raster");
    inspect_cmd->add_option("JOB", job, "Job file")->required();

    CLI::App* preview_cmd = app.add_subcommand("preview", "Render a job as the printer would print it");
    preview_cmd->add_option("JOB", job, "Job file")->required();
    preview_cmd->add_option("-o,--output", picture, "Picture (PNG)")->required();
    preview_cmd->add_option("--dpi", dpi, "Resolution in dots per inch")->check(CLI::Range(1, 1200));

    trv8::app::Configure_Options configure;
    std::string configure_config, screenshot, configure_module;
    CLI::App* configure_cmd = app.add_subcommand("configure", "Edit the model's custom settings in its settings dialog");
    configure_cmd->add_option("--config", configure_config, "Plot configuration (JSON) to edit")
        ->required()
        ->check(CLI::ExistingFile);
    configure_cmd->add_option("--screenshot", screenshot,
                              "Write the dialog as it opens to a PNG file and exit without writing");
    configure_cmd->add_option("--module", configure_module, "Driver module; default: TRV8_x64_10.hdi beside trv8plot");

    CLI11_PARSE(app, argc, argv);

    if (*configure_cmd) {
        configure.config = configure_config;
        if (!screenshot.empty()) configure.screenshot = screenshot;
        if (!configure_module.empty()) configure.module = configure_module;
        return trv8::app::run_configure(configure, std::cout, std::cerr);
    }

    if (*plot_cmd) {
        if (!config.empty()) plot.config = config;
        if (!drawing.empty()) plot.drawing = drawing;
        if (plot_cmd->count("--output")) plot.destination = output;
        if (!module.empty()) plot.module = module;
        std::string destination = plot.destination.value_or("plot.prn");
        if (!plot_preview.empty() && !is_file_destination(destination)) {
            std::cerr << "trv8plot: --preview needs a file destination; " << destination << " leaves no job to read\n";
            return 2;
        }
        int status = trv8::app::run_plot(plot, std::cout, std::cerr);
        if (status != 0 || plot_preview.empty()) return status;
        return trv8::app::run_preview(destination, plot_preview, dpi, std::cout, std::cerr);
    }
    if (*preview_cmd) return trv8::app::run_preview(job, picture, dpi, std::cout, std::cerr);
    if (summary) return trv8::app::run_summary(job, std::cout, std::cerr);
    return trv8::app::run_inspect(job, std::cout, std::cerr);
}

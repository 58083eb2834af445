// trv8plot: plots drawings through the TRV8 plotter driver and inspects the jobs it writes.
#include <CLI/CLI.hpp>
#include <iostream>

#include "inspect_command.h"
#include "plot_command.h"

int main(int argc, char** argv) {
    CLI::App app{"trv8plot: plot drawings through the TRV8 wide-format plotter driver"};
    app.require_subcommand(1);

    trv8::app::Plot_Options plot;
    std::string output, config, drawing, module;
    CLI::App* plot_cmd = app.add_subcommand("plot", "Plot a drawing to a file, a printer socket or standard output");
    plot_cmd->add_option("--config", config, "Plot configuration (JSON); default: the built-in configuration")
        ->check(CLI::ExistingFile);
    plot_cmd->add_option("--drawing", drawing, "Drawing (JSON); default: the built-in sample drawing")
        ->check(CLI::ExistingFile);
    plot_cmd->add_option("-o,--output", output,
                         "Destination: a file, - for standard output, or socket://HOST:PORT; "
                         "default: the configuration's, else plot.prn");
    plot_cmd->add_option("--module", module, "Driver module; default: TRV8_x64_10.hdi beside trv8plot");

    std::string job;
    CLI::App* inspect_cmd = app.add_subcommand("inspect", "List the pieces of a job, one a line");
    inspect_cmd->add_option("JOB", job, "Job file")->required();

    CLI11_PARSE(app, argc, argv);

    if (*plot_cmd) {
        if (!config.empty()) plot.config = config;
        if (!drawing.empty()) plot.drawing = drawing;
        if (plot_cmd->count("--output")) plot.destination = output;
        if (!module.empty()) plot.module = module;
        return trv8::app::run_plot(plot, std::cout, std::cerr);
    }
    return trv8::app::run_inspect(job, std::cout, std::cerr);
}

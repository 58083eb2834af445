#pragma once
// The `plot` subcommand's options, into Plot_Options.

#include <CLI/CLI.hpp>

#include "plot_command.h"

namespace trv8::app {

void add_plot_options(CLI::App& command, Plot_Options& options);

}  // namespace trv8::app

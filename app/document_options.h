#pragma once
// The options of `trv8plot plot` for documents: --pages, --password, --fit, --no-rotate.

#include <CLI/CLI.hpp>

#include "plot_command.h"

namespace trv8::app {

void add_document_options(CLI::App& plot, Document_Options& into);

}  // namespace trv8::app

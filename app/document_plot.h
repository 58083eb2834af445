#pragma once
// `trv8plot plot` with a document: each chosen page a complete job of its own, all written one
// after another through one open destination.

#include <ostream>
#include <string>

#include "job_status.h"
#include "plot_command.h"
#include "plot_job.h"

namespace trv8::app {

// Plots the document's pages; `bytes` is the whole file. Answers the exit status.
int run_document_plot(const Plot_Options& options, const Configuration_Text& configuration, std::string bytes,
                      Job_Status& status, std::ostream& out, std::ostream& err);

}  // namespace trv8::app

/*
 * Declares the command line options of a plot and binds them to the fields of one Plot_Options.
 * Parsing fills the fields directly, so that object must outlive the parse, and an optional field
 * stays empty when its option is absent, which later code reads as "use the default". Values are
 * checked here only for what can be judged without the driver module: paths, ranges and the
 * KEY=VALUE form.
 */
#include "plot_options.h"

#include "plot_overrides.h"

namespace trv8::app {

namespace {

// An input path: a readable file, or "-" for standard input.
const CLI::Validator file_or_standard_input{
    [](std::string& path) { return path == "-" ? std::string() : CLI::ExistingFile(path); }, "FILE or -"};

}  // namespace

void add_plot_options(CLI::App& cmd, Plot_Options& o) {
    // The check accepts "-" before looking for a file, so a file really named "-" has to be given
    // as "./-".
    cmd.add_option("--config", o.config,
                   "Plot configuration (JSON), - for standard input; default: the built-in configuration, or with "
                   "--model that model's own settings")
        ->check(file_or_standard_input);
    cmd.add_option("--drawing", o.drawing, "Drawing (JSON), - for standard input; default: the built-in sample drawing")
        ->check(file_or_standard_input);
    cmd.add_option("-o,--output", o.destination,
                   "Destination: a file, - for standard output, or socket://HOST:PORT; "
                   "default: the configuration's, else plot.prn");
    cmd.add_option("--module", o.module, "Driver module; default: TRV8_x64_10.hdi of the installation");
    cmd.add_option("--preview", o.preview, "Also write a preview (PNG) of the job just written; file destinations only");
    // Both ends of the range are allowed; without the option the field keeps its initial 50.
    cmd.add_option("--dpi", o.preview_dpi, "Preview resolution in dots per inch")->check(CLI::Range(1, 1200));

    // Over the configuration, without editing it.
    cmd.add_option("--model", o.model, "Model: a name (TRV8_3500C) or Device_ID (10); see trv8plot models");
    // Taken as typed, since the valid names depend on the model, which is not loaded at this
    // point.
    cmd.add_option("--size", o.size, "Paper size of the model (A0_縦); see trv8plot models MODEL");
    cmd.add_option("--source", o.source, "Paper source of the model, P0 to P21");
    cmd.add_option("--copies", o.copies, "Copies")->check(CLI::Range(1, 999));
    // One number serves both directions, and fractions are accepted.
    cmd.add_option("--resolution", o.resolution, "Resolution in dots per inch, across and along")
        ->check(CLI::Range(1.0, 4800.0));
    // Goes through a function because each text has to be split into a pair before it is stored.
    cmd.add_option_function<std::vector<std::string>>(
           "--set",
           [&o](const std::vector<std::string>& assignments) {
               // The split cannot throw here for a text that passed the check below, as CLI11
               // validates before it calls this function.
               for (const std::string& a : assignments) o.settings.push_back(setting_assignment(a));
           },
           "A custom setting, KEY=VALUE (Mirror=1); may be repeated")
        ->check([](const std::string& a) {
            // CLI11 expects a validator to return an empty string for success and a message
            // otherwise, so the exception is turned into its text. Repeated options are all kept,
            // and each takes a single value: in "--set A=1 B=2" the B=2 does not belong to --set.
            try {
                setting_assignment(a);
                return std::string();
            } catch (const std::invalid_argument& error) {
                return std::string(error.what());
            }
        })
        ->take_all()
        ->allow_extra_args(false);
}

}  // namespace trv8::app

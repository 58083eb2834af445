/*
 * Prepares a plot job and reports how it ended. The options become an ordered list of
 * configuration layers, the driver module turns those into a definition, and the definition is
 * then adjusted and given its destination. Once the job has run, its status becomes one message
 * and an exit status. Nothing is caught here, so an unreadable configuration or an adjustment that
 * throws reaches the caller.
 */
#include "plot_job.h"

#include "file_text.h"
#include "input/configuration.h"
#include "module_definition.h"
#include "plot_overrides.h"

namespace trv8::app {

namespace {

constexpr const char* default_destination = "plot.prn";

void set_destination(HT_Std_Plotter_Definition& definition, const Plot_Options& options) {
    // This is the definition's own configuration object, so the assignment below is what
    // job_destination later reads back.
    HT_Plotter_IO_Configuration* io = definition.get_plotter_configuration()->get_io_configuration();
    // A destination option wins over everything. Without one, the configured destination stays
    // only if a configuration was given and names one; with --model alone, whatever the model's
    // settings hold is replaced by plot.prn.
    if (options.destination) io->destination = HT_Utf16(*options.destination);
    else if (io->destination.empty() || !options.config) io->destination = HT_Utf16(default_destination);
}

// What the destination got of a cancelled job: a file nothing, a device the job as far as it
// went with its end, or a cut-off part when even the end could not be sent.
void report_cancel(const Job_Status& status, std::ostream& err) {
    err << "trv8plot: the job was cancelled; ";
    if (status.bytes() == 0) err << "nothing was written to " << status.destination();
    else if (status.error().empty()) err << status.destination() << " got " << status.bytes() << " bytes, ended where it stopped";
    else err << status.destination() << " got " << status.bytes() << " bytes, cut off: " << status.error();
    err << "\n";
}

}  // namespace

Configuration_Text configuration_text(const Plot_Options& options) {
    Configuration_Text configuration;
    auto& layers = configuration.layers;
    // Exactly one base layer is chosen. With a model and no file the base is an empty object, and
    // the model itself arrives in the overrides layer below.
    if (options.config)
        layers.push_back({read_input_file(*options.config, max_input_file_bytes),
                          *options.config == "-" ? "standard input" : options.config->string()});
    else if (options.model)
        layers.push_back({"{}", "the model's own configuration"});
    else
        layers.push_back({input::default_configuration_json(), "built-in default configuration"});
    // Must come last, because later layers apply over earlier ones.
    if (has_overrides(options)) layers.push_back({overrides_configuration(options), overrides_source_name});
    return configuration;
}

HT_Smart_Pointer<HT_Std_Plotter_Definition> plot_definition(const Driver_Module& module, const Plot_Options& options,
                                                            const Configuration_Text& configuration) {
    auto definition = load_module_definition(module, configuration.layers);
    // The adjustment runs before the destination is set, so a destination option still overrides
    // one the callback wrote.
    if (options.adjust_definition) options.adjust_definition(*definition);
    set_destination(*definition, options);
    return definition;
}

std::string job_destination(HT_Std_Plotter_Definition& definition) {
    return HT_Utf8(definition.get_plotter_configuration()->get_io_configuration()->destination);
}

int report_outcome(const Job_Status& status, const std::string& what, std::ostream& out, std::ostream& err) {
    switch (status.outcome()) {
        case HT_Plotter_IO::Outcome::delivered:
            out << status.destination() << ": " << status.bytes() << " bytes, " << what << "\n";
            return 0;
        // Cancelling has its own status, so a caller can tell it from a failure, which gives 1.
        case HT_Plotter_IO::Outcome::cancelled: report_cancel(status, err); return 130;
        case HT_Plotter_IO::Outcome::failed:
            err << "trv8plot: the job failed: " << status.error() << "\n";
            return 1;
        // Leaves the switch for the message below, since an outcome of none means the output was
        // never closed.
        case HT_Plotter_IO::Outcome::none: break;
    }
    err << "trv8plot: the driver ended the job without closing its output\n";
    return 1;
}

}  // namespace trv8::app

#include "plot_command.h"

#include <memory>
#include <stdexcept>

#include "driver_error_text.h"
#include "file_text.h"
#include "host/errors.h"
#include "host/standard_draw.h"
#include "input/configuration.h"
#include "input/drawing.h"
#include "input/model_choice.h"
#include "job_status.h"
#include "module_definition.h"
#include "module_loader.h"

namespace trv8::app {

namespace {

constexpr const char* default_destination = "plot.prn";

// The configuration's text and name: the file's, or the built-in one.
struct Configuration_Text {
    std::string text, source_name;
};

Configuration_Text configuration_text(const Plot_Options& options) {
    if (!options.config) return {input::default_configuration_json(), "built-in default configuration"};
    return {read_file(*options.config, max_input_file_bytes), options.config->string()};
}

input::Drawing load_drawing(const Plot_Options& options) {
    if (!options.drawing) return input::load_sample_drawing();
    return input::load_drawing(read_file(*options.drawing, max_input_file_bytes), options.drawing->string(),
                               options.drawing->parent_path());
}

void set_destination(HT_Std_Plotter_Definition& definition, const Plot_Options& options) {
    HT_Plotter_IO_Configuration* io = definition.get_plotter_configuration()->get_io_configuration();
    if (options.destination) io->destination = HT_Utf16(*options.destination);
    else if (io->destination.empty() || !options.config) io->destination = HT_Utf16(default_destination);
}

// Holds the device for one job and releases it before the module goes away.
struct Device_Hold {
    HT_Plotter_Device_Data* device;
    ~Device_Hold() {
        if (device) device->release();
    }
};

// What the destination got of a cancelled job: a file nothing, a device the job as far as it
// went with its end, or a cut-off part when even the end could not be sent.
void report_cancel(const Job_Status& status, std::ostream& err) {
    err << "trv8plot: the job was cancelled; ";
    if (status.bytes() == 0) err << "nothing was written to " << status.destination();
    else if (status.error().empty()) err << status.destination() << " got " << status.bytes() << " bytes, ended where it stopped";
    else err << status.destination() << " got " << status.bytes() << " bytes, cut off: " << status.error();
    err << "\n";
}

int report_outcome(const Job_Status& status, std::size_t primitives, std::ostream& out, std::ostream& err) {
    switch (status.outcome()) {
        case HT_Plotter_IO::Outcome::delivered:
            out << status.destination() << ": " << status.bytes() << " bytes, " << primitives << " primitives\n";
            return 0;
        case HT_Plotter_IO::Outcome::cancelled: report_cancel(status, err); return 130;
        case HT_Plotter_IO::Outcome::failed:
            err << "trv8plot: the job failed: " << status.error() << "\n";
            return 1;
        case HT_Plotter_IO::Outcome::none: break;
    }
    err << "trv8plot: the driver ended the job without closing its output\n";
    return 1;
}

// Builds the definition and runs one picture on a loaded module. Driver errors are reported
// here, while the module that raised them (and the texts they point into) is still loaded; the
// definition, whose code is the module's, is gone before the module is.
int run_job(const Driver_Module& module, const Plot_Options& options, const Configuration_Text& configuration,
            const input::Drawing& drawing, Job_Status& status, std::ostream& out, std::ostream& err) {
    std::ostream* summary = &out;
    try {
        auto definition = load_module_definition(module, configuration.text, configuration.source_name);
        set_destination(*definition, options);
        definition->get_shoebox()->set_job_status(&status);
        HT_Document_Info info{HT_Utf16(options.drawing ? options.drawing->filename().string() : "sample drawing")};
        // With the job on standard output, the summary goes with the messages.
        if (HT_Output_Stream::is_standard_output(
                HT_Utf8(definition->get_plotter_configuration()->get_io_configuration()->destination)))
            summary = &err;

        Device_Hold hold{module.create_device()()};
        if (!hold.device) {
            err << "trv8plot: the driver could not be created: out of memory\n";
            return 1;
        }
        hold.device->reference();
        HT_Plotter_Device_Data& device = *hold.device;
        device.set_error_handler(HT_Make<HT_Error_Handler>());
        device.set_plotter_definition(definition);
        device.establish_all();
        device.begin_picture_all(info);
        input::play_drawing(drawing, device);
        device.end_picture_all();
    } catch (const HT_Error& error) {
        // Cancelled while the destination was being opened (a printer connecting, a FIFO
        // without a reader): that is the user's cancel, not the driver's error.
        if (status.outcome() == HT_Plotter_IO::Outcome::cancelled) return report_outcome(status, 0, *summary, err);
        err << "trv8plot: " << describe_driver_error(error, module);
        if (!status.error().empty()) err << ": " << status.error();
        err << "\n";
        return 1;
    }
    return report_outcome(status, drawing.primitives.size(), *summary, err);
}

}  // namespace

int run_plot(const Plot_Options& options, std::ostream& out, std::ostream& err) {
    Job_Status status;
    try {
        Configuration_Text configuration = configuration_text(options);
        // A configuration error is reported before the module is loaded.
        input::configured_model(configuration.text, configuration.source_name);
        input::Drawing drawing = load_drawing(options);
        Driver_Module module(options.module.value_or(default_module_path()));
        return run_job(module, options, configuration, drawing, status, out, err);
    } catch (const std::exception& error) {
        err << "trv8plot: " << error.what() << "\n";
    }
    return 1;
}

}  // namespace trv8::app

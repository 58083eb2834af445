#include "plot_command.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "document_plot.h"
#include "drawing_resolution.h"
#include "driver_error_text.h"
#include "exit_codes.h"
#include "file_text.h"
#include "host/errors.h"
#include "host/output_stream.h"
#include "host/standard_draw.h"
#include "import/document.h"
#include "input/configuration.h"
#include "input/drawing.h"
#include "input/model_choice.h"
#include "job_status.h"
#include "module_loader.h"
#include "plot_job.h"
#include "preview_command.h"
#include "window_check.h"

namespace trv8::app {

namespace {

// Reads the job's drawing at the device's dots per inch, which only the definition knows.
using Drawing_Source = std::function<input::Drawing(const input::Drawing_Resolution&)>;

// Image files are found beside the drawing; beside the working directory for standard input.
input::Drawing load_drawing(const Plot_Options& options, std::string_view text,
                            const input::Drawing_Resolution& resolution) {
    const bool standard_input = *options.drawing == "-";
    return input::load_drawing(text, standard_input ? "standard input" : options.drawing->string(),
                               standard_input ? "." : options.drawing->parent_path(), {},
                               Job_Status::cancel_requested, resolution);
}

// A job that can be read back: not standard output by any of its names, not a printer socket,
// and not a device or FIFO (reading one would take from the printer, or wait for a writer).
bool is_file_destination(const std::string& destination) {
    if (HT_Output_Stream::is_standard_output(destination) || destination.rfind("socket://", 0) == 0) return false;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(destination, error);
    return !std::filesystem::exists(status) || std::filesystem::is_regular_file(status);
}

// The preview of the job just written, wherever its destination came from.
int preview_job(const Plot_Options& options, const std::string& destination, std::ostream& out, std::ostream& err) {
    if (!is_file_destination(destination)) {
        err << "trv8plot: --preview needs a file destination; " << destination << " leaves no job to read\n";
        return exit_usage;
    }
    return run_preview(destination, *options.preview, options.preview_dpi, out, err);
}

// Builds the definition and runs one picture on a loaded module. Driver errors are reported
// here, while the module that raised them (and the texts they point into) is still loaded; the
// definition, whose code is the module's, is gone before the module is.
int run_job(const Driver_Module& module, const Plot_Options& options, const Configuration_Text& configuration,
            const Drawing_Source& read_drawing, Job_Status& status, std::ostream& out, std::ostream& err) {
    std::ostream* summary = &out;
    input::Drawing drawing;
    try {
        auto definition = plot_definition(module, options, configuration);
        drawing = read_drawing(drawing_resolution(*definition));
        if (options.preview && !is_file_destination(job_destination(*definition)))
            return preview_job(options, job_destination(*definition), out, err);
        warn_beyond_window(drawing, *definition, err);
        definition->get_shoebox()->set_job_status(&status);
        HT_Document_Info info{HT_Utf16(options.drawing ? options.drawing->filename().string() : "sample drawing")};
        // With the job on standard output, the summary goes with the messages.
        if (HT_Output_Stream::is_standard_output(job_destination(*definition))) summary = &err;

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
        if (status.user_code_left_out())
            err << "trv8plot: warning: the user code holds characters other than digits 0 to 9, so the job went out "
                   "without it\n";
    } catch (const HT_Error& error) {
        // Cancelled while the destination was being opened (a printer connecting, a FIFO
        // without a reader): that is the user's cancel, not the driver's error.
        if (status.outcome() == HT_Plotter_IO::Outcome::cancelled) return report_outcome(status, "", *summary, err);
        err << "trv8plot: " << describe_driver_error(error, module);
        if (!status.error().empty()) err << ": " << status.error();
        err << "\n";
        return 1;
    }
    const int outcome = report_outcome(status, std::to_string(drawing.primitives.size()) + " primitives", *summary, err);
    if (outcome != exit_ok || !options.preview) return outcome;
    return preview_job(options, status.destination(), out, err);
}

// A document's pages go to one destination; the preview is of that job.
int preview_document_job(const Plot_Options& options, const Configuration_Text& configuration, std::ostream& out,
                         std::ostream& err) {
    Driver_Module module(options.module.value_or(default_module_path()));
    return preview_job(options, job_destination(*plot_definition(module, options, configuration)), out, err);
}

}  // namespace

int run_plot(const Plot_Options& options, std::ostream& out, std::ostream& err) {
    Job_Status status;
    status.set_deliver_when_cancelled(options.deliver_cancelled_job);
    try {
        Configuration_Text configuration = configuration_text(options);
        // A configuration error is reported before the module is loaded.
        for (const Configuration_Layer& layer : configuration.layers)
            input::configured_model(layer.text, layer.source_name);
        Drawing_Source drawing = [](const input::Drawing_Resolution&) { return input::load_sample_drawing(); };
        std::string bytes;
        if (options.drawing) {
            // What the file is, its content tells: a JSON drawing or a document.
            bytes = read_input_file(*options.drawing, max_input_file_bytes);
            import::File_Kind kind = import::file_kind(bytes);
            if (kind != import::File_Kind::drawing) {
                const int outcome = run_document_plot(options, configuration, std::move(bytes), status, out, err);
                if (outcome != exit_ok || !options.preview) return outcome;
                return preview_document_job(options, configuration, out, err);
            }
            drawing = [&](const input::Drawing_Resolution& resolution) { return load_drawing(options, bytes, resolution); };
        }
        Driver_Module module(options.module.value_or(default_module_path()));
        return run_job(module, options, configuration, drawing, status, out, err);
    } catch (const input::Input_Cancelled&) {
        err << "trv8plot: the job was cancelled while the drawing was read; nothing was written\n";
        return exit_cancelled;
    } catch (const std::exception& error) {
        err << "trv8plot: " << error.what() << "\n";
    }
    return 1;
}

}  // namespace trv8::app

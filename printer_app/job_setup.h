#pragma once
// What one job asks of the driver, read from PAPPL's job options and checked against the
// model: the size, source and media type, the output bin, the raster entry (colour and
// resolution), the copies and the custom settings. A choice the model does not offer is a
// Setting_Error whose text tells the user what to choose instead.

#include <pappl/pappl.h>

#include <string>
#include <utility>
#include <vector>

#include "printer_model.h"
#include "vendor_settings.h"

namespace trv8::printer_app {

struct Job_Setup {
    const Printer_Model* printer_model = nullptr;
    const Media_Size* size = nullptr;
    const Raster_Entry* raster = nullptr;  // the colour mode
    int dpi = 0;                           // the resolution plotted at, one of the model's
    int copies = 1;
    // Of the model's print options: source, media type, output bin and settings; what the job
    // leaves out stays as the model stores it.
    printing::Option_Choices choices;
};

// Which of PAPPL's job options the job names itself; PAPPL fills the others from the
// printer's defaults.
struct Named_By_Job {
    bool media_source = false;
    bool output_bin = false;
};

// `color` is whether the job is to be printed in colour (the raster page's colour space, or
// the print-color-mode of a document); `copies` how many copies the driver is to replot.
// The printer's ready media: source keyword and PWG size name of each source.
using Ready_Media = std::vector<std::pair<std::string, std::string>>;

// `defaults` are the printer's saved settings; the job's options (PAPPL 1.3 gives a job only
// the values it names itself) go over them. A job without a source, or with "auto", takes the
// first source whose ready media is its size, else the model's stored source. A source or tray
// past PAPPL's 16 (vendor_settings.h) takes the place of the job's source or output bin.
Job_Setup job_setup(const Printer_Model& printer_model, const Vendor_Values& defaults, const Ready_Media& ready,
                    const pappl_pr_options_t& options, const Named_By_Job& named, bool color, int copies);

// Whether a document job asks for colour: print-color-mode "color", or "auto" on a model whose
// stored raster entry is a colour one.
bool document_color(const Model& model, const pappl_pr_options_t& options);

}  // namespace trv8::printer_app

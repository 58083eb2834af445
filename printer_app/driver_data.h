#pragma once
// A PAPPL driver filled from a model: media, sources with their ready media, media types,
// resolutions, colour modes, output bins, margins and the model's settings as vendor
// attributes with their -supported and -default values. One function for every model.

#include <pappl/pappl.h>

#include "printer_model.h"

namespace trv8::printer_app {

// The raster and test-page callbacks the driver data names.
struct Driver_Callbacks {
    pappl_pr_rstartjob_cb_t rstartjob;
    pappl_pr_rstartpage_cb_t rstartpage;
    pappl_pr_rwriteline_cb_t rwriteline;
    pappl_pr_rendpage_cb_t rendpage;
    pappl_pr_rendjob_cb_t rendjob;
    pappl_pr_testpage_cb_t testpage;
};

// Fills `data` and adds the vendor attributes to `*attrs` (created when null). `extension` is
// kept in the driver data for the callbacks.
void fill_driver_data(const Printer_Model& printer_model, const Driver_Callbacks& callbacks, void* extension,
                      pappl_pr_driver_data_t& data, ipp_t** attrs);

// The media-col of a size on a source with a media type, margins included.
pappl_media_col_t media_col(const Printer_Model& printer_model, std::size_t size, const Paper_Source& source,
                            const Media_Type& type);

}  // namespace trv8::printer_app

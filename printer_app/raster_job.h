#pragma once
// The raster callbacks of every driver: PWG raster, Apple raster, JPEG and PNG pages (PAPPL
// decodes them) become pictures of the driver, one a page, each page delivered to the device as
// a whole job of its own as soon as it is plotted.

#include <pappl/pappl.h>

namespace trv8::printer_app {

bool raster_start_job(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device);
bool raster_start_page(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device, unsigned page);
bool raster_write_line(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device, unsigned y,
                       const unsigned char* line);
bool raster_end_page(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device, unsigned page);
bool raster_end_job(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device);

}  // namespace trv8::printer_app

#pragma once
// Documents that keep their vectors (PDF, SVG, XPS): a MIME filter plots the job's file through
// the document importer, each page a picture of the driver delivered as a job of its own.

#include <pappl/pappl.h>

#include <vector>

namespace trv8::printer_app {

// The MIME types the filter takes.
std::vector<const char*> document_formats();

// PAPPL's filter callback; `data` is the App_Context.
bool filter_document(pappl_job_t* job, pappl_device_t* device, void* data);

}  // namespace trv8::printer_app

#include "document_filter.h"

namespace trv8::printer_app {

std::vector<const char*> document_formats() { return {}; }

bool filter_document(pappl_job_t* job, pappl_device_t*, void*) {
    papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "Documents of type %s are not supported.", papplJobGetFormat(job));
    return false;
}

}  // namespace trv8::printer_app

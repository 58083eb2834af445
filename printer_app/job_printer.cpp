/*
 * Collects what plotting a job needs from its printer: the App_Context kept in the driver data,
 * the size loaded in each source, the model found by driver name and the saved settings. It also
 * records which options the job named itself, and passes failures on to PAPPL.
 */
#include "job_printer.h"

#include <stdexcept>
#include <string>

#include "vendor_settings.h"

namespace trv8::printer_app {

namespace {

// Asks the job's own attributes and not its print options, where a default looks the same as a
// choice. media-source is nested in the media-col collection.
Named_By_Job named_by_job(pappl_job_t* job) {
    Named_By_Job named;
    named.output_bin = papplJobGetAttribute(job, "output-bin") != nullptr;
    if (ipp_attribute_t* media_col = papplJobGetAttribute(job, "media-col"))
        named.media_source = ippFindAttribute(ippGetCollection(media_col, 0), "media-source", IPP_TAG_ZERO) != nullptr;
    return named;
}

}  // namespace

Job_Printer::Job_Printer(pappl_job_t* job) {
    pappl_printer_t* printer = papplJobGetPrinter(job);
    pappl_pr_driver_data_t data;
    papplPrinterGetDriverData(printer, &data);
    m_context = static_cast<App_Context*>(data.extension);
    for (int i = 0; i < data.num_source && i < PAPPL_MAX_SOURCE; ++i)
        m_ready.emplace_back(data.source[i] ? data.source[i] : "", data.media_ready[i].size_name);
    const char* driver = papplPrinterGetDriverName(printer);
    m_model = m_context && driver ? m_context->find(driver) : nullptr;
    if (!m_model) throw std::runtime_error(std::string("the printer's driver is unknown: ") + (driver ? driver : "none"));
    ipp_t* attrs = papplPrinterGetDriverAttributes(printer);
    m_defaults = printer_defaults(attrs, *m_model->model);
    // PAPPL hands out a copy of the attributes, which has to be freed here.
    ippDelete(attrs);
    m_named = named_by_job(job);
}

void report_job_error(pappl_job_t* job, const std::exception& error) {
    // The "%s" keeps a percent sign in the error text from being read as a format.
    papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "%s", error.what());
    papplJobSetMessage(job, "%s", error.what());
    if (dynamic_cast<const Setting_Error*>(&error))
        papplJobSetReasons(job, PAPPL_JREASON_ERRORS_DETECTED, PAPPL_JREASON_NONE);
}

}  // namespace trv8::printer_app

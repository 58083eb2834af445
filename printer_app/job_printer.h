#pragma once
// The application's side of a PAPPL job: the shared context (kept in every driver's data) and
// the model of the job's printer; and how a job's failure reaches the user.

#include <pappl/pappl.h>

#include <exception>

#include "app_context.h"
#include "job_setup.h"
#include "vendor_settings.h"

namespace trv8::printer_app {

class Job_Printer {
public:
    // Throws std::runtime_error when the printer's driver is none of this application's.
    explicit Job_Printer(pappl_job_t* job);

    App_Context& context() const { return *m_context; }
    const Printer_Model& model() const { return *m_model; }
    // The printer's saved settings of its model.
    const Vendor_Values& defaults() const { return m_defaults; }
    // What is loaded in each source.
    const Ready_Media& ready_media() const { return m_ready; }
    const Named_By_Job& named() const { return m_named; }

private:
    App_Context* m_context = nullptr;
    const Printer_Model* m_model = nullptr;
    Vendor_Values m_defaults;
    Ready_Media m_ready;
    Named_By_Job m_named;
};

// Logs the error to the job and shows it as the job's message; a Setting_Error marks the job's
// errors detected in what the job asked for.
void report_job_error(pappl_job_t* job, const std::exception& error);

}  // namespace trv8::printer_app

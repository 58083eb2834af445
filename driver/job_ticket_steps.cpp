// The job ticket's steps of a picture: job inputs, job header and job trailer.
#include "description/hpgl2_plotter_definition.h"
#include "driver/hpgl2_driver.h"
#include "jobticket/job_header.h"
#include "jobticket/job_trailer.h"
#include "jobticket/read_job_inputs.h"

namespace {

// Null when the definition is null or has no plotter configuration; otherwise whatever that
// configuration answers, which the steps below pass on untested.
const HT_Media_Configuration* media_configuration(const HT_HPGL2_Plotter_Definition* definition) {
    const HT_Std_Plotter_Configuration* config = definition ? definition->get_plotter_configuration() : nullptr;
    return config ? config->get_media_configuration() : nullptr;
}

// The same walk on the capabilities side, ending in null at the first missing link.
const HT_Media_Capabilities* media_capabilities(const HT_HPGL2_Plotter_Definition* definition) {
    const HT_Std_Plotter_Capabilities* caps = definition ? definition->get_plotter_capabilities() : nullptr;
    return caps ? caps->get_media_capabilities() : nullptr;
}

}  // namespace

void HPGL2_Driver::read_media_source_index() {
    jobticket::read_media_source_index(m_job_inputs, media_configuration(m_plotter_def));
}

void HPGL2_Driver::read_roll_media() {
    jobticket::read_roll_media(m_job_inputs, m_settings, media_configuration(m_plotter_def));
}

// The notice goes to the job status before the header is written, and is dropped when there is no
// job status; the header is written either way. It takes the same m_job_inputs that the two read
// steps above work on.
void HPGL2_Driver::write_job_header() {
    if (jobticket::user_code_left_out(m_settings) && m_job_status)
        m_job_status->status(HT_Job_Status::notice_user_code_left_out);
    jobticket::write_job_header(*this, m_settings, m_job_inputs, media_configuration(m_plotter_def),
                                media_capabilities(m_plotter_def));
}

void HPGL2_Driver::write_job_trailer() { jobticket::write_job_trailer(*this, m_settings); }

/*
 * Carries one job at a time from open through writes to close, and tells the job status how it
 * ended. The bytes go to the output session's stream if the shoebox has a session, else to a
 * stream opened on the configured destination. Each open ends in a single report: at once when no
 * stream results, otherwise from close, which does nothing without a stream.
 */
#include "host/plotter_io.h"

#include "host/ht_string.h"
#include "host/output_session.h"

HT_Plotter_IO::~HT_Plotter_IO() = default;  // an unclosed stream abandons its job

void HT_Plotter_IO::open(const HT_Document_Info&) {
    // Drops a job still open from before, and clears its results so that they cannot show up in
    // the new report.
    m_stream.reset();
    m_outcome = Outcome::none;
    m_error.clear();
    m_bytes = 0;
    HT_Std_Plotter_Configuration* config = m_definition ? m_definition->get_plotter_configuration() : nullptr;
    HT_Plotter_IO_Configuration* io = config ? config->get_io_configuration() : nullptr;
    if (!io) {
        m_error = "no output destination is configured";
        m_outcome = Outcome::failed;
        report();
        return;
    }
    m_destination = HT_Utf8(io->destination);
    HT_Shoebox* shoebox = m_definition->get_shoebox();
    HT_Output_Session* session = shoebox ? shoebox->output_session() : nullptr;
    m_stream = session ? session->job_stream()
                       : HT_Output_Stream::open(m_destination, m_error, HT_Output_Stream::default_buffer_size,
                                                [this] { return cancelled(); });
    if (!m_stream) {
        // A cancel can also be why no stream came back, and is not reported as a failure.
        m_outcome = cancelled() ? Outcome::cancelled : Outcome::failed;
        report();
    }
}

std::uint32_t HT_Plotter_IO::write(const void* bytes, std::uint32_t count) {
    if (!m_stream) return 0;
    auto taken = static_cast<std::uint32_t>(m_stream->write(bytes, count));
    // Keeps the first error, since later short writes may only follow from it.
    if (taken < count && m_error.empty()) m_error = m_stream->error();
    return taken;
}

HT_Job_Status* HT_Plotter_IO::job_status() const {
    HT_Shoebox* shoebox = m_definition ? m_definition->get_shoebox() : nullptr;
    return shoebox ? shoebox->job_status() : nullptr;
}

bool HT_Plotter_IO::cancelled() const {
    HT_Job_Status* status = job_status();
    return status && status->status(HT_Job_Status::query_cancelled) != 0;
}

void HT_Plotter_IO::report() const {
    if (HT_Job_Status* status = job_status()) status->output_finished(*this);
}

void HT_Plotter_IO::close() {
    if (!m_stream) return;  // closing twice, or a stream that never opened, is harmless
    if (cancelled()) {
        // The driver has ended the job: a device gets the ended job; a file is committed only
        // when the host asks for cancelled jobs to be delivered.
        HT_Job_Status* status = job_status();
        const bool ended = status && status->deliver_when_cancelled() ? m_stream->finish(true)
                                                                      : m_stream->finish_cancelled();
        // The outcome stays cancelled even if ending the job fails; only the error text shows it.
        if (!ended && m_error.empty()) m_error = m_stream->error();
        m_outcome = Outcome::cancelled;
    } else if (m_stream->finish(true)) {
        m_outcome = Outcome::delivered;
    } else {
        m_outcome = Outcome::failed;
        if (m_error.empty()) m_error = m_stream->error();
    }
    // Must be read before the stream is dropped, and the report comes last so that the job status
    // sees the final outcome, error and byte count.
    m_bytes = m_stream->bytes_at_destination();
    m_stream.reset();
    report();
}

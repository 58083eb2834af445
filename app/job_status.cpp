/*
 * Keeps one process-wide cancel flag, set by signals or request_cancel(), beside each object's
 * record of what the driver and the plotter I/O report. status() answers the cancel query from the
 * flag and returns 0 for every other code.
 */
#include "job_status.h"

#include <atomic>
#include <csignal>

namespace trv8::app {

namespace {
std::atomic<bool> g_cancel{false};
extern "C" void on_cancel_signal(int) { g_cancel = true; }

// A closed terminal (SIGHUP) ends the job as Ctrl-C does, so its temporary file goes too.
constexpr int cancel_signals[] = {SIGINT, SIGTERM, SIGHUP};
}  // namespace

Job_Status::Job_Status() {
    // Cleared before the handlers go in, so an earlier job's cancel does not stop this one, while
    // a signal caught afterwards is kept.
    g_cancel = false;
    for (const int signal : cancel_signals) std::signal(signal, on_cancel_signal);
}

Job_Status::~Job_Status() {
    for (const int signal : cancel_signals) std::signal(signal, SIG_DFL);
}

void Job_Status::request_cancel() { g_cancel = true; }

bool Job_Status::cancel_requested() { return g_cancel; }

int Job_Status::status(int code) {
    if (code == query_cancelled) return g_cancel ? 1 : 0;
    if (code == notice_output_failed) ++m_failure_notices;
    if (code == notice_user_code_left_out) m_user_code_left_out = true;
    return 0;
}

void Job_Status::output_finished(const HT_Plotter_IO& io) {
    m_reported = true;
    m_outcome = io.outcome();
    m_error = io.error();
    m_destination = io.destination();
    m_bytes = io.bytes_delivered();
}

}  // namespace trv8::app

#pragma once
// The program's job-status object: the user cancels with Ctrl-C (or SIGTERM, or by closing the
// terminal: SIGHUP), and the driver's notices (output failed, user code left out) and the
// plotter I/O's outcome are recorded for the summary.

#include <cstdint>
#include <string>

#include "host/definition.h"
#include "host/plotter_io.h"

namespace trv8::app {

class Job_Status : public HT_Job_Status {
public:
    Job_Status();
    ~Job_Status() override;
    Job_Status(const Job_Status&) = delete;
    Job_Status& operator=(const Job_Status&) = delete;

    int status(int code) override;
    void output_finished(const HT_Plotter_IO& io) override;
    bool deliver_when_cancelled() const override { return m_deliver_when_cancelled; }
    void set_deliver_when_cancelled(bool deliver) { m_deliver_when_cancelled = deliver; }

    int failure_notices() const { return m_failure_notices; }
    bool user_code_left_out() const { return m_user_code_left_out; }
    bool output_reported() const { return m_reported; }
    HT_Plotter_IO::Outcome outcome() const { return m_outcome; }
    const std::string& error() const { return m_error; }
    const std::string& destination() const { return m_destination; }
    std::uint64_t bytes() const { return m_bytes; }

    // Asks the job to stop, as Ctrl-C does.
    static void request_cancel();
    // Whether the job was asked to stop, for the work before the driver's (reading the drawing).
    static bool cancel_requested();

private:
    int m_failure_notices = 0;
    bool m_user_code_left_out = false;
    bool m_reported = false;
    bool m_deliver_when_cancelled = false;
    HT_Plotter_IO::Outcome m_outcome = HT_Plotter_IO::Outcome::none;
    std::string m_error, m_destination;
    std::uint64_t m_bytes = 0;
};

}  // namespace trv8::app

#pragma once
// A CUPS scheduler of the test's own: cupsd in the foreground, in a scratch folder with its own
// configuration, listening on a free loopback port, with the filter and the driver modules
// copied into a ServerBin of its own (as root, cupsd runs only filters that root owns and no
// one else can write, as the user lp). Queues print to files (FileDevice). Every wait is
// bounded.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace trv8::test {

struct Command_Result {
    int status = -1;
    std::string output;  // standard output and standard error
};

class Cups_Server {
public:
    // `filter_dir` holds the filter and what it loads (modules, host library, model data).
    explicit Cups_Server(const std::filesystem::path& filter_dir, const std::vector<std::string>& filter_files);
    ~Cups_Server();
    Cups_Server(const Cups_Server&) = delete;
    Cups_Server& operator=(const Cups_Server&) = delete;

    // A client tool run against this server (CUPS_SERVER set), arguments quoted.
    Command_Result run(const std::vector<std::string>& command) const;

    // A queue printing to its own file through the PPD.
    void add_queue(const std::string& name, const std::filesystem::path& ppd) const;
    std::filesystem::path queue_output(const std::string& name) const;

    // `lp -d queue [options] file`; the job's id.
    int submit(const std::string& queue, const std::filesystem::path& document,
               const std::vector<std::string>& options) const;
    // The job's state (IPP job-state: 5 processing, 7 cancelled, 8 aborted, 9 completed) once it
    // reaches one of `states` or the time is up (then the last state seen).
    int wait_for_state(int job, std::initializer_list<int> states, std::chrono::seconds limit) const;

    // Waits until the queue is idle again (its filter has ended); false when the time is up.
    bool wait_for_idle(const std::string& queue, std::chrono::seconds limit) const;

    std::string log_tail(std::size_t bytes = 4000) const;
    // Sanitizer reports the filter left (ASan builds); moved to the build's report folder.
    std::vector<std::string> take_sanitizer_reports() const;

    const std::filesystem::path& dir() const { return m_dir; }

private:
    void write_configuration(const std::vector<std::string>& sanitizer_lines) const;
    std::vector<std::string> sanitizer_environment();
    void start();
    void stop();

    std::filesystem::path m_dir;
    int m_port = 0;
    int m_pid = -1;
    std::string m_report_dir;  // where the build wants sanitizer reports; empty: none
};

}  // namespace trv8::test

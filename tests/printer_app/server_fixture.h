#pragma once
// The printer application as a user runs it: a server on a loopback port with a scratch state
// folder, the printer's far end (a socket listener that keeps every job it receives), and the
// clients (ipptool, curl, the application's own subcommands). Every wait has a deadline.

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace printer_app_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Command_Result {
    int exit_code = -1;
    std::string output;  // standard output and standard error together
};

// Runs a shell command, its output collected.
Command_Result run_command(const std::string& command);

// A free loopback port (bound and released).
int free_port();

// A loopback listener that keeps the bytes of each connection as one job. PAPPL opens the
// device for every job, so a connection that brings no bytes is no job.
class Job_Listener {
public:
    Job_Listener();
    ~Job_Listener();
    Job_Listener(const Job_Listener&) = delete;
    Job_Listener& operator=(const Job_Listener&) = delete;

    int port() const { return m_port; }
    // The job received after `count` earlier ones, waiting for it up to `timeout`.
    std::optional<std::string> job(std::size_t index, std::chrono::milliseconds timeout = 60s);
    std::size_t jobs_received();

private:
    void run();

    int m_fd = -1, m_port = 0;
    bool m_stop = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_jobs;
    std::thread m_thread;
};

class Printer_App_Server {
public:
    // A scratch folder of its own; the server is not started.
    Printer_App_Server();
    ~Printer_App_Server();

    // Starts the server and waits until it answers IPP; false when it does not in time.
    bool start();
    // Asks it to shut down (SIGTERM) and waits for it; answers its exit status, -1 if killed.
    int stop();
    // Whether the server process is still there (it has not exited or died).
    bool running();

    const fs::path& dir() const { return m_dir; }
    int port() const { return m_port; }
    std::string printer_uri(const std::string& name) const;
    std::string web_url(const std::string& path) const;
    // The application's own subcommand ("add -d ..."), talking to the server through its socket.
    Command_Result subcommand(const std::string& arguments) const;
    // ipptool with the test file `test` against `uri`, verbose.
    Command_Result ipptool(const std::string& uri, const fs::path& test, const std::string& extra = "") const;
    std::string log() const;

private:
    void add_pappl_leak_suppressions() const;

    fs::path m_dir;
    int m_port = 0;
    pid_t m_pid = -1;
};

// An ipptool test file in `dir` that sends one request.
fs::path write_test_file(const fs::path& dir, const std::string& name, const std::string& body);

// The value text ipptool -v shows for an attribute ("name (type) = value"); none when absent.
std::optional<std::string> attribute_value(const std::string& ipptool_output, const std::string& name);

}  // namespace printer_app_test

/*
 * Runs the printer application in a child process and plays the printer's far end in a thread. The
 * server object first prepares a scratch folder and the environment, because the processes started
 * later inherit both; start() then forks and polls the port, and whichever method reaps the child
 * sets m_pid to -1. The listener's thread stores each job under a mutex and wakes the callers
 * waiting in job(). Client commands go through the shell with a time limit, and their output comes
 * back as text.
 */
#include "server_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace printer_app_test {

namespace {

// Port 0 lets the kernel choose a free port, which bound_port() then reads back. Gives -1 when the
// port cannot be bound or listened on.
int loopback_socket(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int bound_port(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// Connects and closes without sending a byte; on loopback this succeeds once something listens on
// the port.
bool accepts_connections(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// A file that cannot be opened reads as an empty string.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

Command_Result run_command(const std::string& command) {
    Command_Result result;
    // The redirection is added to the end of the text, so in "a; b" it covers b alone.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    const int status = ::pclose(pipe);
    // A shell ended by a signal has no exit status and counts as -1, like a pipe that could not be
    // opened.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

int free_port() {
    int fd = loopback_socket(0);
    int port = bound_port(fd);
    ::close(fd);
    return port;
}

// m_fd is declared before m_port, so it is ready when the port is read from it. The thread starts
// in the body, when every member it uses exists.
Job_Listener::Job_Listener() : m_fd(loopback_socket(0)), m_port(bound_port(m_fd)) {
    m_thread = std::thread([this] { run(); });
}

Job_Listener::~Job_Listener() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    // Joined before the socket is closed, so the thread never polls a closed descriptor.
    m_thread.join();
    ::close(m_fd);
}

void Job_Listener::run() {
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stop) return;
        }
        pollfd ready{m_fd, POLLIN, 0};
        // The 100 ms limit brings the loop back to m_stop even when nobody connects; a blocking
        // accept would hold up the destructor.
        if (::poll(&ready, 1, 100) <= 0) continue;
        int connection = ::accept(m_fd, nullptr, nullptr);
        if (connection < 0) continue;
        // A job ends when the client closes its side. It is read without the lock, so job() and
        // jobs_received() stay usable during a long transfer.
        std::string job;
        char buffer[65536];
        ssize_t n;
        while ((n = ::read(connection, buffer, sizeof buffer)) > 0) job.append(buffer, static_cast<std::size_t>(n));
        ::close(connection);
        if (job.empty()) continue;
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
        m_changed.notify_all();
    }
}

std::optional<std::string> Job_Listener::job(std::size_t index, std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    // The index counts from zero, so index 2 waits for three jobs. The condition is tested before
    // waiting, so a job already received is returned at once.
    if (!m_changed.wait_for(lock, timeout, [&] { return m_jobs.size() > index; })) return std::nullopt;
    return m_jobs[index];
}

std::size_t Job_Listener::jobs_received() {
    std::lock_guard lock(m_mutex);
    return m_jobs.size();
}

Printer_App_Server::Printer_App_Server()
    : m_dir(fs::temp_directory_path() / ("trv8_printer_app_" + std::to_string(::getpid()))) {
    fs::remove_all(m_dir);
    fs::create_directories(m_dir / "state");
    // The application's local socket lives in the temporary folder (as a user) or in
    // SNAP_COMMON (as root): both point into the scratch folder, so runs never meet.
    ::setenv("TMPDIR", m_dir.c_str(), 1);
    ::setenv("SNAP_COMMON", m_dir.c_str(), 1);
    add_pappl_leak_suppressions();
}

// In the sanitizer build, the application's processes take PAPPL's own suppressions on top of
// the project's (LeakSanitizer reads one file): a file of both in the scratch folder, named in
// the LSAN_OPTIONS its processes inherit. The test process read its options when it started.
void Printer_App_Server::add_pappl_leak_suppressions() const {
    const char* options = std::getenv("LSAN_OPTIONS");
    if (!options) return;
    std::string text = options;
    const std::string key = "suppressions=";
    const std::size_t at = text.find(key);
    if (at == std::string::npos) return;
    // A colon ends the path, or else the end of the text: in "verbosity=1:suppressions=a.supp", at
    // is 12, end is 31 and the path is the 6 characters from 25.
    const std::size_t end = std::min(text.find(':', at), text.size());
    const fs::path combined = m_dir / "lsan.supp";
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // environment names it. The newline keeps the last rule of one file apart from the first of
    // the next.
    std::ofstream(combined) << slurp(text.substr(at + key.size(), end - at - key.size())) << "\n"
                            << slurp(PAPPL_LSAN_SUPPRESSIONS);
    text.replace(at, end - at, key + combined.string());
    ::setenv("LSAN_OPTIONS", text.c_str(), 1);
}

Printer_App_Server::~Printer_App_Server() {
    // The server goes first, as its state and logs are in the folder removed next.
    if (m_pid > 0) stop();
    if (!std::getenv("TRV8_KEEP_SCRATCH")) fs::remove_all(m_dir);
}

bool Printer_App_Server::start() {
    m_port = free_port();
    const std::string port = "server-port=" + std::to_string(m_port);
    const std::string state = "state-directory=" + (m_dir / "state").string();
    const std::string log = "log-file=" + (m_dir / "server.log").string();
    m_pid = ::fork();
    if (m_pid == 0) {
        // The server goes with the test, however the test ends.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Output is appended, so a second start keeps the text of the first. If the program cannot
        // be executed, the child leaves with 127 and start() sees it exit.
        const std::string out = (m_dir / "server.out").string();
        std::freopen(out.c_str(), "a", stdout);
        std::freopen(out.c_str(), "a", stderr);
        ::execl(PRINTER_APP, PRINTER_APP, "server", "-o", port.c_str(), "-o", state.c_str(), "-o", log.c_str(), "-o",
                "log-level=info", "-o", "listen-hostname=127.0.0.1", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (accepts_connections(m_port)) return true;
        // A child that has exited is reaped here, so its number must be forgotten: stop() would
        // otherwise signal a process that is no longer ours.
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    // m_pid stays set after a timeout, so stop() or the destructor can still end the slow server.
    return false;
}

int Printer_App_Server::stop() {
    if (m_pid <= 0) return -1;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    // Zero means the child is still running; it gets 30 seconds before SIGKILL.
    while (::waitpid(m_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &status, 0);
            m_pid = -1;
            return -1;
        }
        std::this_thread::sleep_for(50ms);
    }
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Printer_App_Server::running() {
    if (m_pid <= 0) return false;
    // Finding the child gone also reaps it, so its exit status is lost and a later stop() answers
    // -1.
    if (::waitpid(m_pid, nullptr, WNOHANG) == 0) return true;
    m_pid = -1;
    return false;
}

std::string Printer_App_Server::printer_uri(const std::string& name) const {
    return "ipp://127.0.0.1:" + std::to_string(m_port) + "/ipp/print/" + name;
}

std::string Printer_App_Server::web_url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

Command_Result Printer_App_Server::subcommand(const std::string& arguments) const {
    // The arguments reach the shell as they are, so the caller quotes them. A run past 60 seconds
    // ends with exit code 124, that of timeout.
    return run_command("timeout 60 '" PRINTER_APP "' " + arguments);
}

Command_Result Printer_App_Server::ipptool(const std::string& uri, const fs::path& test, const std::string& extra) const {
    // The address and path are in single quotes and so must not contain one; extra is unquoted and
    // can hold several options.
    return run_command("timeout 120 ipptool -T 60 -tv " + extra + " '" + uri + "' '" + test.string() + "'");
}

std::string Printer_App_Server::log() const { return slurp(m_dir / "server.log") + slurp(m_dir / "server.out"); }

fs::path write_test_file(const fs::path& dir, const std::string& name, const std::string& body) {
    const fs::path path = dir / (name + ".test");
    std::ofstream out(path);
    out << "{\n  NAME \"" << name << "\"\n" << body << "\n}\n";
    return path;
}

std::optional<std::string> attribute_value(const std::string& output, const std::string& name) {
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t at = line.find_first_not_of(' ');
        // The " (" after the name keeps "printer-state" from matching "printer-state-reasons
        // (...)". From "printer-state (enum) = idle" the result is "idle"; the first matching line
        // decides, and one without " = " gives an empty string.
        if (at == std::string::npos || line.compare(at, name.size() + 2, name + " (") != 0) continue;
        const std::size_t equals = line.find(" = ", at);
        if (equals != std::string::npos) return line.substr(equals + 3);
        return std::string();
    }
    return std::nullopt;
}

}  // namespace printer_app_test

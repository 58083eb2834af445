/*
 * Runs a private cupsd for the tests: the constructor builds a scratch tree, writes two
 * configuration files into it and forks the daemon, and the other methods drive it with the client
 * tools and libcups. The order of the constructor's steps matters, because the configuration names
 * the port and the sanitizer paths, and the daemon reads it when it starts. CUPS_SERVER is set for
 * the whole test process, so the tools started by run() inherit it and the libcups calls on
 * CUPS_HTTP_DEFAULT go to the same place. The destructor stops the daemon before it deletes the
 * tree.
 */
#include "cups_server.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <grp.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace trv8::test {

namespace {

// start() gives up after start_limit; stop() goes from SIGTERM to SIGKILL after stop_limit.
constexpr auto start_limit = 30s, stop_limit = 10s;
constexpr auto poll_interval = 50ms;

// Binds to port 0, which makes the kernel pick an unused port, and reads the choice back with
// getsockname(). The socket is closed before the number is returned, since cupsd has to bind the
// port itself.
int free_port() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bool found = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    if (fd >= 0) ::close(fd);
    if (!found) throw std::runtime_error("no free loopback port");
    return ntohs(address.sin_port);
}

// A completed TCP connect is the sign of readiness. With no listener on a loopback port the
// connect is refused at once, so start() can call this in a polling loop.
bool accepts(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) ::close(fd);
    return ok;
}

// Inside single quotes the shell expands nothing. An embedded quote closes the string, adds an
// escaped quote and opens it again, so it's becomes 'it'\''s'. An empty word becomes '' and still
// counts as an argument.
std::string quoted(const std::string& word) {
    std::string q = "'";
    for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

void write_text(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::trunc);
    out << text;
    // One check covers a failed open too, because the stream then stays in its failed state and
    // the insertion does nothing.
    if (!out) throw std::runtime_error(path.string() + ": cannot be written");
}

// Directories every user may enter and read (the filter runs as lp).
void open_for_all(const fs::path& dir) {
    fs::create_directories(dir);
    // The mode is replaced, not added to, so the folder ends as 0755 whatever the umask is. Only
    // the last folder of the path is set; parents created on the way keep their default mode.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
}

bool running_as_root() { return ::geteuid() == 0; }

// "name=value" of a sanitizer's options text, or empty.
std::string option_value(const std::string& options, const std::string& name) {
    // The options are separated by colons, and the end of the text closes the last one. For
    // log_path, "a=1:log_path=/x/r" gives "/x/r". Comparing with the "=" included keeps a longer
    // name with the same beginning from matching. An option with an empty value looks the same as
    // a missing one.
    std::size_t at = 0;
    while (at < options.size()) {
        std::size_t end = options.find(':', at);
        if (end == std::string::npos) end = options.size();
        std::string part = options.substr(at, end - at);
        if (part.starts_with(name + "=")) return part.substr(name.size() + 1);
        at = end + 1;
    }
    return {};
}

// Rebuilds the list with the value of `name` exchanged and the other options in their old order.
// Empty parts are dropped: "a=1::b=2" with b set to 9 gives "a=1:b=9". A name that does not occur
// is not added.
std::string replace_option(const std::string& options, const std::string& name, const std::string& value) {
    std::string result;
    std::size_t at = 0;
    // After a trailing colon `at` equals the size; substr() then gives an empty part, which is
    // dropped.
    while (at <= options.size()) {
        std::size_t end = options.find(':', at);
        if (end == std::string::npos) end = options.size();
        std::string part = options.substr(at, end - at);
        if (part.starts_with(name + "=")) part = name + "=" + value;
        if (!part.empty()) result += (result.empty() ? "" : ":") + part;
        at = end + 1;
    }
    return result;
}

}  // namespace

Cups_Server::Cups_Server(const fs::path& filter_dir, const std::vector<std::string>& filter_files) {
    std::string pattern = (fs::temp_directory_path() / "trv8-cupsd-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real folder name afterwards. It
    // creates the folder with mode 0700, which is why open_for_all() has to widen it before
    // another user can reach anything below.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder for cupsd");
    m_dir = pattern;
    open_for_all(m_dir);
    for (const char* sub : {"bin/filter", "out", "log", "sanitizer"}) open_for_all(m_dir / sub);
    for (const char* sub : {"root/ppd", "spool/tmp", "cache", "run"}) open_for_all(m_dir / sub);
    // The filter's own copy: owned by whoever runs the test (root on CI), writable by no one else.
    for (const std::string& name : filter_files) {
        fs::copy_file(filter_dir / name, m_dir / "bin/filter" / name, fs::copy_options::overwrite_existing);
        fs::permissions(m_dir / "bin/filter" / name, fs::perms::owner_all | fs::perms::group_read |
                                                         fs::perms::group_exec | fs::perms::others_read |
                                                         fs::perms::others_exec);
    }
    // cupsd writes file: jobs itself; the folder is the test's.
    fs::permissions(m_dir / "out", fs::perms::all);
    fs::permissions(m_dir / "sanitizer", fs::perms::all);
    // Only bin/filter is the test's own; the other program folders point at the installed CUPS,
    // and those this machine lacks are skipped.
    for (const char* sub : {"backend", "daemon", "notifier", "cgi-bin", "monitor", "driver"})
        if (fs::exists(fs::path("/usr/lib/cups") / sub)) fs::create_directory_symlink(fs::path("/usr/lib/cups") / sub, m_dir / "bin" / sub);
    // CUPS's data folder with the generated PPDs as its models, so cups-driverd lists them.
    open_for_all(m_dir / "data");
    // "model" is left out to keep that name free for the link to the PPD folder below, which would
    // throw if the name were taken.
    for (const auto& entry : fs::directory_iterator("/usr/share/cups"))
        if (entry.path().filename() != "model") fs::create_directory_symlink(entry.path(), m_dir / "data" / entry.path().filename());
    fs::create_directory_symlink(TRV8_PPD_DIR, m_dir / "data/model");
    // Types of the server's own, beside its configuration: the project's drawing type.
    fs::copy_file(TRV8_CUPS_TYPES, m_dir / "root/trv8.types");
    // The port must be known before the configuration is written, since the Listen line contains
    // it. sanitizer_environment() copies files into m_dir/sanitizer, so that folder must exist by
    // now.
    m_port = free_port();
    write_configuration(sanitizer_environment());
    ::setenv("CUPS_SERVER", ("127.0.0.1:" + std::to_string(m_port)).c_str(), 1);
    // A constructor that throws gets no destructor call, so the folder is removed here. The
    // exception text already holds the log tail, which start() read before this removal.
    try {
        start();
    } catch (...) {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
        throw;
    }
}

Cups_Server::~Cups_Server() {
    // The daemon has to end first, as it would otherwise go on writing into the folder being
    // deleted. The error_code overload keeps a failed removal from throwing out of the destructor.
    stop();
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
}

// Returns one SetEnv line for each of the three variables that is set and not empty. It also fills
// m_report_dir, so it cannot be const; if several variables name a log_path, the folder of the
// last one is kept.
std::vector<std::string> Cups_Server::sanitizer_environment() {
    // cupsd starts filters with an environment of its own: the sanitizers' options are passed
    // on, with reports and suppressions in places the user lp can reach.
    std::vector<std::string> lines;
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string options = value;
        std::string log_path = option_value(options, "log_path");
        if (!log_path.empty()) {
            // With log_path=/b/reports/asan, /b/reports is remembered for take_sanitizer_reports()
            // and the filter is given m_dir/sanitizer/report instead. The sanitizer runtime
            // appends the process id to that path, so reports are later found by their prefix.
            m_report_dir = fs::path(log_path).parent_path().string();
            options = replace_option(options, "log_path", (m_dir / "sanitizer/report").string());
        }
        std::string suppressions = option_value(options, "suppressions");
        if (!suppressions.empty() && fs::exists(suppressions)) {
            fs::path copy = m_dir / "sanitizer" / fs::path(suppressions).filename();
            fs::copy_file(suppressions, copy, fs::copy_options::overwrite_existing);
            fs::permissions(copy, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            options = replace_option(options, "suppressions", copy.string());
        }
        lines.push_back("SetEnv " + std::string(name) + " " + options);
    }
    return lines;
}

// Paths and identities go into cups-files.conf, the listening address and policies into
// cupsd.conf; start() passes them with -s and -c.
void Cups_Server::write_configuration(const std::vector<std::string>& sanitizer_lines) const {
    std::ostringstream files;
    files << "ServerRoot " << (m_dir / "root").string() << "\n"
          << "ServerBin " << (m_dir / "bin").string() << "\n"
          << "DataDir " << (m_dir / "data").string() << "\n"
          << "RequestRoot " << (m_dir / "spool").string() << "\n"
          << "TempDir " << (m_dir / "spool/tmp").string() << "\n"
          << "CacheDir " << (m_dir / "cache").string() << "\n"
          << "StateDir " << (m_dir / "run").string() << "\n"
          << "AccessLog " << (m_dir / "log/access_log").string() << "\n"
          << "ErrorLog " << (m_dir / "log/error_log").string() << "\n"
          << "PageLog " << (m_dir / "log/page_log").string() << "\n"
          << "Printcap " << (m_dir / "run/printcap").string() << "\n"
          << "FileDevice Yes\n";
    // Only a cupsd started as root can switch its filters to the user lp. Otherwise it keeps the
    // test's identity, and the test's own group becomes the system group.
    if (running_as_root()) {
        files << "User lp\nGroup lp\nSystemGroup root\n";
    } else {
        const group* g = ::getgrgid(::getgid());
        if (g) files << "SystemGroup " << g->gr_name << "\n";
    }
    for (const std::string& line : sanitizer_lines) files << line << "\n";
    write_text(m_dir / "cups-files.conf", files.str());

    std::ostringstream conf;
    // PreserveJobHistory keeps finished jobs in the list, where wait_for_state() looks for them.
    // MaxLogSize 0 turns log rotation off, so log_tail() finds the messages in one file. The
    // abort-job policy ends a failed job instead of retrying it or stopping the queue.
    conf << "Listen 127.0.0.1:" << m_port << "\n"
         << "LogLevel debug\nMaxLogSize 0\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
         << "JobRetryLimit 0\nPreserveJobHistory Yes\nPreserveJobFiles No\nMaxJobs 0\nErrorPolicy abort-job\n"
         << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
         << "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
    write_text(m_dir / "root/cupsd.conf", conf.str());
}

// On return m_pid belongs to a cupsd that accepts connections; on each failure the parent throws
// with m_pid at -1.
void Cups_Server::start() {
    std::string conf = (m_dir / "root/cupsd.conf").string(), files = (m_dir / "cups-files.conf").string();
    std::string log = (m_dir / "log/cupsd.out").string();
    m_pid = ::fork();
    if (m_pid < 0) throw std::runtime_error("fork failed");
    if (m_pid == 0) {
        // A test that dies takes its cupsd with it.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The first open truncates the log; the second appends to the same file, so it does not
        // cut it again.
        std::freopen(log.c_str(), "w", stdout);
        std::freopen(log.c_str(), "a", stderr);
        ::execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr);
        // Reached only if execl() failed. _Exit skips the exit handlers and stream buffers
        // inherited from the test process, and the parent sees the exit in its waitpid() below.
        std::_Exit(127);
    }
    auto deadline = std::chrono::steady_clock::now() + start_limit;
    while (!accepts(m_port)) {
        int status = 0;
        // WNOHANG gives 0 while the child runs. A match means it has ended and been reaped, so
        // m_pid is cleared to keep stop() from signalling a process id the kernel may use again.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            throw std::runtime_error("cupsd ended at start:\n" + log_tail());
        }
        if (std::chrono::steady_clock::now() > deadline) {
            // Stopping first lets the log tail include what cupsd writes while it shuts down.
            stop();
            throw std::runtime_error("cupsd did not listen within 30 s:\n" + log_tail());
        }
        std::this_thread::sleep_for(poll_interval);
    }
}

// Does nothing without a child, so it can be called again, as the destructor may do after an
// earlier stop.
void Cups_Server::stop() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + stop_limit;
    int status = 0;
    while (::waitpid(m_pid, &status, WNOHANG) != m_pid) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(poll_interval);
    }
    m_pid = -1;
}

// Joins the quoted words into one shell line: {"lp", "-d", "q 1"} becomes 'lp' '-d' 'q 1' 2>&1.
// The status stays -1 if the pipe cannot be opened or the shell did not exit normally.
Command_Result Cups_Server::run(const std::vector<std::string>& command) const {
    std::string line;
    for (const std::string& word : command) line += quoted(word) + " ";
    line += "2>&1";
    Command_Result result;
    FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, n);
    int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

void Cups_Server::add_queue(const std::string& name, const fs::path& ppd) const {
    Command_Result r = run({"lpadmin", "-p", name, "-E", "-v", "file://" + queue_output(name).string(), "-P",
                            ppd.string()});
    if (r.status != 0) throw std::runtime_error("lpadmin -p " + name + ": " + r.output + "\n" + log_tail());
}

fs::path Cups_Server::queue_output(const std::string& name) const { return m_dir / "out" / (name + ".prn"); }

int Cups_Server::submit(const std::string& queue, const fs::path& document,
                        const std::vector<std::string>& options) const {
    std::vector<std::string> command{"lp", "-d", queue};
    for (const std::string& o : options) command.insert(command.end(), {"-o", o});
    command.push_back(document.string());
    Command_Result r = run(command);
    // "request id is queue-7 (1 file(s))"
    std::size_t at = r.output.find("request id is " + queue + "-");
    if (r.status != 0 || at == std::string::npos) throw std::runtime_error("lp: " + r.output);
    // "request id is " has 14 characters and the dash adds one, hence 15. For the queue "queue"
    // the text is read from offset 20, "7 (1 file(s))", and stoi stops at the space and gives 7.
    return std::stoi(r.output.substr(at + 15 + queue.size()));
}

// The deadline is tested after the query, so even a zero limit asks once. The result is 0 if the
// job was never seen, and on a timeout it may be none of `states`, so callers must compare it.
int Cups_Server::wait_for_state(int job, std::initializer_list<int> states, std::chrono::seconds limit) const {
    auto deadline = std::chrono::steady_clock::now() + limit;
    int state = 0;
    for (;;) {
        cups_job_t* jobs = nullptr;
        // The null name means every queue, 0 means jobs of all users, and CUPS_WHICHJOBS_ALL
        // includes finished ones. A failed query gives a count of -1: the loop is skipped, the
        // last state is kept and the next round asks again.
        int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
        for (int i = 0; i < count; ++i)
            if (jobs[i].id == job) state = jobs[i].state;
        cupsFreeJobs(count, jobs);
        for (int s : states)
            if (state == s) return state;
        if (std::chrono::steady_clock::now() > deadline) return state;
        std::this_thread::sleep_for(poll_interval);
    }
}

// Looks only at the present state, so a queue whose job has not begun yet also counts as idle. A
// stopped queue does not, and the wait then runs to its limit.
bool Cups_Server::wait_for_idle(const std::string& queue, std::chrono::seconds limit) const {
    constexpr int idle = 3;  // IPP printer-state
    auto deadline = std::chrono::steady_clock::now() + limit;
    std::string uri = "ipp://127.0.0.1:" + std::to_string(m_port) + "/printers/" + queue;
    for (;;) {
        ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-state");
        // cupsDoRequest frees the request itself, so only the response is deleted here. No
        // response counts as not idle.
        ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        ipp_attribute_t* state = response ? ippFindAttribute(response, "printer-state", IPP_TAG_ENUM) : nullptr;
        bool is_idle = state && ippGetInteger(state, 0) == idle;
        ippDelete(response);
        if (is_idle) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(poll_interval);
    }
}

// The limit applies to each of the two files, so the text can be about twice `bytes` long. A file
// that cannot be read contributes only its heading.
std::string Cups_Server::log_tail(std::size_t bytes) const {
    std::string text;
    for (const char* name : {"log/cupsd.out", "log/error_log"}) {
        std::ifstream in(m_dir / name);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (all.size() > bytes) all.erase(0, all.size() - bytes);
        text += "--- " + std::string(name) + "\n" + all;
    }
    return text;
}

// Each report is removed once it has been read, so a second call returns only those written since.
std::vector<std::string> Cups_Server::take_sanitizer_reports() const {
    std::vector<std::string> reports;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(m_dir / "sanitizer", ignored)) {
        // The copied suppressions files lie in the same folder and are passed over by this prefix
        // test.
        if (!entry.path().filename().string().starts_with("report")) continue;
        std::ifstream in(entry.path());
        reports.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The text is already in `reports`, so a copy that fails is ignored without losing it for
        // the caller.
        if (!m_report_dir.empty())
            fs::copy_file(entry.path(), fs::path(m_report_dir) / ("cupsd-" + entry.path().filename().string()),
                          fs::copy_options::overwrite_existing, ignored);
        fs::remove(entry.path(), ignored);
    }
    return reports;
}

}  // namespace trv8::test

/*
 * Gives the stream tests repeatable job data, throwaway directories and the receiving ends of TCP
 * connections and FIFOs. A test makes its far end first, opens the stream against it, then drains
 * it with read_to_end, usually on a second thread, and compares the bytes. The helper objects
 * acquire in their constructors and release in their destructors, so a failed assertion that
 * leaves the test early still cleans up. Fault_Reset and Signal_Storm change process-wide state
 * (faults, timeouts, the SIGUSR1 action), so their place among a test's other steps matters.
 */
#include "io_test_support.h"

#include "output_stream_impl.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <pthread.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace io_test {

std::unique_ptr<HT_Output_Stream> open_ok(const std::string& destination,
                                          std::size_t buffer_size) {
    std::string error;
    auto stream = HT_Output_Stream::open(destination, error, buffer_size);
    EXPECT_NE(stream, nullptr) << error;
    EXPECT_EQ(error, "");
    return stream;
}

std::string job_bytes(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    // Unsigned arithmetic wraps by definition, so a seed gives the same bytes on each run. With
    // seed 0 the state starts at 1, the first step makes it 1103527590, and its upper half 16838
    // leaves byte 0 as 198.
    unsigned state = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = static_cast<char>((i + (state >> 16)) & 0xFF);
    }
    return bytes;
}

std::size_t write_in_pieces(HT_Output_Stream& stream, std::string_view data,
                            const std::vector<std::size_t>& pieces) {
    std::size_t done = 0;
    // For non-empty data `pieces` must hold at least one non-zero size: an empty list would be
    // dereferenced, and a list of zeros would make no progress. Ten bytes with pieces {1, 7} go
    // out as 1, 7, 1, 1.
    auto piece = pieces.begin();
    while (done < data.size()) {
        const std::size_t size = std::min(*piece, data.size() - done);
        const std::size_t accepted = stream.write(data.data() + done, size);
        // Added before the check, so the part taken from a short write still counts in the answer.
        done += accepted;
        if (accepted != size) break;
        if (++piece == pieces.end()) piece = pieces.begin();
    }
    return done;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& path, std::string_view content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

Scratch_Dir::Scratch_Dir() {
    // mkdtemp overwrites the X characters in place, so the pattern has to be a writable string; it
    // holds the real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "host_io.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

Scratch_Dir::~Scratch_Dir() {
    // The error_code overloads keep a failed cleanup from throwing out of the destructor.
    std::error_code ignored;
    // A test may have made it unwritable.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> Scratch_Dir::entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, and the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

Fault_Reset::Fault_Reset() {
    HT_Output_Faults::clear();
    ht_output_detail::set_timeouts_for_testing({0, 0});
}

Fault_Reset::~Fault_Reset() {
    HT_Output_Faults::clear();
    ht_output_detail::set_timeouts_for_testing({0, 0});
}

Received read_to_end(int fd) {
    Received received;
    char chunk[16384];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got > 0) {
            received.bytes.append(chunk, static_cast<std::size_t>(got));
        } else if (got == 0) {
            received.clean_end = true;
            return received;
        } else if (errno != EINTR) {
            // EINTR alone reaches the next round of the loop; other errors end the reading with
            // the bytes received so far kept.
            received.error = errno;
            return received;
        }
    }
}

Tcp_Listener::Tcp_Listener(bool ipv6, int receive_buffer) {
    fd_ = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    // Set before listen() so that the accepted connection inherits the small buffer.
    if (receive_buffer > 0)
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
    sockaddr_storage address{};
    socklen_t length = 0;
    if (ipv6) {
        auto& in6 = reinterpret_cast<sockaddr_in6&>(address);
        in6.sin6_family = AF_INET6;
        in6.sin6_addr = in6addr_loopback;
        length = sizeof in6;
    } else {
        auto& in4 = reinterpret_cast<sockaddr_in&>(address);
        in4.sin_family = AF_INET;
        in4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof in4;
    }
    // The port was left at zero, so bind picks a free one and getsockname reads it back. If one of
    // the three calls fails, fd_ returns to -1 and ok() answers false.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd_, 1) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(std::exchange(fd_, -1));
        return;
    }
    port_ = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6&>(address).sin6_port
                       : reinterpret_cast<sockaddr_in&>(address).sin_port);
}

Tcp_Listener::~Tcp_Listener() {
    // Wakes an accept() that will never see its client because the test failed early.
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
    // The thread still uses fd_ in accept4, so the descriptor is closed only after the join.
    join();
    if (fd_ >= 0) ::close(fd_);
}

void Tcp_Listener::serve(std::function<void(int connection)> serve) {
    // Call this once per listener: assigning over a thread that is still joinable terminates the
    // process. The lambda holds `this`, which stays valid because the destructor joins.
    thread_ = std::thread([this, serve = std::move(serve)] {
        const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) serve(connection);
    });
}

void Tcp_Listener::join() {
    if (thread_.joinable()) thread_.join();
}

Fifo::Fifo(const Scratch_Dir& dir) : path_(dir / "printer.fifo") {
    if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    // Non-blocking only for the open, which would otherwise wait for a writer.
    read_fd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (read_fd_ < 0) throw std::runtime_error("cannot open the FIFO for reading");
    ::fcntl(read_fd_, F_SETFL, ::fcntl(read_fd_, F_GETFL) & ~O_NONBLOCK);
}

Fifo::~Fifo() { close_read_end(); }

void Fifo::close_read_end() {
    // Storing -1 makes a second call harmless, as when a test closes the end early and the
    // destructor follows.
    if (read_fd_ >= 0) ::close(std::exchange(read_fd_, -1));
}

namespace {
// A signal handler receives no object, so the count lives at file level and two storms at once
// would share it.
std::atomic<int> storm_signals{0};
void count_signal(int) { storm_signals.fetch_add(1); }
}  // namespace

Signal_Storm::Signal_Storm() {
    storm_signals.store(0);
    struct sigaction action {};
    action.sa_handler = count_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: interrupted calls answer EINTR
    ::sigaction(SIGUSR1, &action, &previous_);
    // Taken here because inside the lambda pthread_self() would name the sending thread. The
    // handler is already installed, since SIGUSR1 would otherwise end the process by default.
    const pthread_t target = ::pthread_self();
    thread_ = std::thread([this, target] {
        while (!stop_.load()) {
            ::pthread_kill(target, SIGUSR1);
            std::this_thread::yield();
        }
    });
}

Signal_Storm::~Signal_Storm() {
    stop_.store(true);
    // After the join no further signal is sent, so the old action can be put back below.
    thread_.join();
    // Ignoring discards a signal still pending, which the default action would turn fatal.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGUSR1, &ignore, nullptr);
    ::sigaction(SIGUSR1, &previous_, nullptr);
}

int Signal_Storm::handled() const { return storm_signals.load(); }

}  // namespace io_test

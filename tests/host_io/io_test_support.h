#pragma once
// Fixtures for the output stream tests: scratch directories, job data, and the far ends of
// sockets and FIFOs.

#include "host/output_stream.h"

#include <signal.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace io_test {

// Opens a destination that must open, recording a test failure with the error otherwise.
std::unique_ptr<HT_Output_Stream> open_ok(
    const std::string& destination,
    std::size_t buffer_size = HT_Output_Stream::default_buffer_size);

// Job-like bytes: every byte value, including NUL and ESC, in an order that shifts with `seed`.
std::string job_bytes(std::size_t size, unsigned seed = 1);

// Writes `data` in pieces whose sizes cycle through `pieces`, stopping at the first write that
// is not taken whole. Answers the bytes the stream said it accepted.
std::size_t write_in_pieces(HT_Output_Stream& stream, std::string_view data,
                            const std::vector<std::size_t>& pieces);

std::string read_file(const std::string& path);
void write_file(const std::string& path, std::string_view content);

class Scratch_Dir {
public:
    Scratch_Dir();
    ~Scratch_Dir();
    Scratch_Dir(const Scratch_Dir&) = delete;
    Scratch_Dir& operator=(const Scratch_Dir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }
    // Names in the directory, sorted; shows leftover temporary files.
    std::vector<std::string> entries() const;

private:
    std::string path_;
};

// Clears the capacity fault and the shortened timeouts however a test ends.
class Fault_Reset {
public:
    Fault_Reset();
    ~Fault_Reset();
    Fault_Reset(const Fault_Reset&) = delete;
    Fault_Reset& operator=(const Fault_Reset&) = delete;
};

// What the far end of a connection or FIFO saw.
struct Received {
    std::string bytes;
    bool clean_end = false;  // end of file, not an error such as a reset
    int error = 0;
};

// Reads `fd` until end of file or an error.
Received read_to_end(int fd);

// A loopback TCP listener that serves exactly one connection on its own thread.
class Tcp_Listener {
public:
    // `ipv6` listens on ::1 instead of 127.0.0.1. `receive_buffer` > 0 shrinks SO_RCVBUF.
    explicit Tcp_Listener(bool ipv6 = false, int receive_buffer = 0);
    ~Tcp_Listener();
    Tcp_Listener(const Tcp_Listener&) = delete;
    Tcp_Listener& operator=(const Tcp_Listener&) = delete;

    bool ok() const { return fd_ >= 0; }
    int port() const { return port_; }
    // Accepts one connection on a thread and hands it to `serve`, which owns it.
    void serve(std::function<void(int connection)> serve);
    // Waits for the serving thread to end.
    void join();

private:
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// A FIFO with its read end already open, so the stream can open it without waiting.
class Fifo {
public:
    explicit Fifo(const Scratch_Dir& dir);
    ~Fifo();
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    const std::string& path() const { return path_; }
    // The read end, blocking. Start reading only once the stream is open: with no writer yet a
    // read answers end of file at once.
    int read_end() const { return read_fd_; }
    void close_read_end();

private:
    std::string path_;
    int read_fd_ = -1;
};

// Interrupts the constructing thread with signals (handler without SA_RESTART) until destroyed,
// so that its blocking system calls keep failing with EINTR or returning short.
class Signal_Storm {
public:
    Signal_Storm();
    ~Signal_Storm();
    Signal_Storm(const Signal_Storm&) = delete;
    Signal_Storm& operator=(const Signal_Storm&) = delete;

    // Signals handled so far; shows the storm really reached the thread.
    int handled() const;

private:
    struct sigaction previous_ {};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace io_test

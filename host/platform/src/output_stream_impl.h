#pragma once
// Internals shared by the output stream's destinations. Not installed; tests include it only for
// the timeout hook.

#include "host/output_stream.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace ht_output_detail {

// How long a destination may keep us waiting. The connect bound covers the TCP handshake (not
// the name lookup, which the resolver bounds itself) and a FIFO waiting for its reader; the send
// bound covers a printer or reader that stops taking data mid-job.
struct Timeouts {
    int connect_ms;
    int send_ms;
};
inline constexpr Timeouts default_timeouts{30'000, 60'000};

Timeouts current_timeouts();
// Lets tests provoke a stall in milliseconds instead of a minute. Values <= 0 restore the
// default.
void set_timeouts_for_testing(Timeouts timeouts);

// Milliseconds left until `deadline`, for poll(); 0 once it has passed.
int milliseconds_until(std::chrono::steady_clock::time_point deadline);

// "60 s", "250 ms".
std::string duration_text(int ms);
std::string errno_text(int error_number);

// Outcome of one system write: bytes taken (> 0) or why none were.
struct Put_Result {
    std::size_t written = 0;
    int error = 0;  // errno, or timed_out
};
inline constexpr int timed_out = -1;

// The buffering, failure and finishing rules every destination shares. A destination supplies
// the system write and what committing and abandoning mean for it.
class Buffered_Stream : public HT_Output_Stream {
public:
    std::size_t write(const void* bytes, std::size_t count) final;
    bool finish(bool commit) final;
    bool failed() const final { return failed_; }
    const std::string& error() const final { return error_; }
    std::uint64_t bytes_accepted() const final { return accepted_; }
    const std::string& destination() const final { return destination_; }

protected:
    // `label` names the destination in messages; `file_capacity_applies` puts the stream under
    // HT_Output_Faults.
    Buffered_Stream(std::string destination, std::string label, std::size_t buffer_size,
                    bool file_capacity_applies);

    // One system write of at most `count` bytes (count > 0), retried on EINTR.
    virtual Put_Result put(const unsigned char* bytes, std::size_t count) = 0;
    // Makes the flushed job visible. On failure calls fail() and answers false.
    virtual bool commit_destination() = 0;
    // Releases the destination without making the job visible. Called again after it has run
    // (failure, then finish or destruction), so it must be idempotent and must not throw.
    virtual void abandon_destination() noexcept = 0;

    // Final classes call this from their destructor, while their overrides are still live.
    void finish_on_destruction() noexcept;

    void fail(int error_number);
    void fail(const std::string& reason);

private:
    // Answers how many of `count` bytes reached the destination; fewer means the stream failed.
    std::size_t write_through(const unsigned char* bytes, std::size_t count);
    bool flush_buffer();

    std::string destination_;
    std::string label_;
    std::unique_ptr<unsigned char[]> buffer_;
    std::size_t capacity_;
    std::size_t used_ = 0;
    std::uint64_t accepted_ = 0;
    bool file_capacity_applies_;
    bool failed_ = false;
    bool finished_ = false;
    bool result_ = false;
    std::string error_;
};

// Destination openers; each answers null with `error` set on failure.
std::unique_ptr<HT_Output_Stream> open_stdout(std::size_t buffer_size, std::string& error);
std::unique_ptr<HT_Output_Stream> open_path(const std::string& path, std::size_t buffer_size,
                                            std::string& error);
// `address` is what follows "socket://".
std::unique_ptr<HT_Output_Stream> open_socket(const std::string& destination,
                                              const std::string& address, std::size_t buffer_size,
                                              std::string& error);

// Writes of file destinations draw on the simulated disk capacity. reserve answers how many of
// `count` bytes may be written (0: the disk is full); give_back returns what was reserved but
// not written.
struct Capacity_Grant {
    std::size_t bytes;
    bool limited;
};
Capacity_Grant reserve_file_capacity(std::size_t count);
void give_back_file_capacity(std::size_t bytes);

}  // namespace ht_output_detail

#pragma once
// Internals shared by the output stream's destinations. Not installed; tests include it only for
// the timeout hook.

#include "host/output_stream.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace ht_output_detail {

// How long a destination may keep us waiting. The connect bound covers the TCP handshake (not
// the name lookup, which the resolver bounds itself) and a FIFO waiting for its reader; the send
// bound covers a printer or reader that stops taking data mid-job (each stall_bytes must be
// taken within it) and a printer that does not close its side after the job.
struct Timeouts {
    int connect_ms;
    int send_ms;
};
inline constexpr Timeouts default_timeouts{30'000, 60'000};
inline constexpr std::size_t stall_bytes = 64 * 1024;
// How much longer any wait goes on once the job is cancelled: long enough for a destination that
// takes data to get the end of the job, short enough to be "at once" for the user.
inline constexpr int cancel_grace_ms = 500;
// How often a wait asks whether the job was cancelled.
inline constexpr int cancel_poll_ms = 50;

Timeouts current_timeouts();
// Lets tests provoke a stall in milliseconds instead of a minute. Values <= 0 restore the
// default.
void set_timeouts_for_testing(Timeouts timeouts);

using Clock = std::chrono::steady_clock;

// Milliseconds left until `deadline`, for poll(); 0 once it has passed.
int milliseconds_until(Clock::time_point deadline);
Clock::time_point deadline_after(int ms);

// "60 s", "250 ms".
std::string duration_text(int ms);
std::string errno_text(int error_number);

// Why a wait or a write did not succeed, besides an errno.
inline constexpr int timed_out = -1;
inline constexpr int cancelled_wait = -2;

// Every wait of one stream, bounded by its deadline and by the job's cancel.
class Waits {
public:
    explicit Waits(std::function<bool()> cancelled) : cancelled_(std::move(cancelled)) {}

    // Until `fd` is ready for `events` (or has an error or hang-up the next call reports), at
    // most until `deadline`. Answers 0, timed_out, cancelled_wait or an errno.
    int until_ready(int fd, short events, Clock::time_point deadline);
    // Sleeps `ms` (less once the cancel's grace ends); false when the grace has ended.
    bool pause(int ms);

private:
    // The job is cancelled: from the first time this is noticed, waits end at the grace's end.
    bool cancel_noticed();

    std::function<bool()> cancelled_;
    bool noticed_ = false;
    Clock::time_point grace_end_{};
};

// Outcome of one system write: bytes taken (> 0) or why none were.
struct Put_Result {
    std::size_t written = 0;
    int error = 0;  // errno, timed_out or cancelled_wait
};

// The buffering, failure and finishing rules every destination shares. A destination supplies
// the system write and what committing and abandoning mean for it.
class Buffered_Stream : public HT_Output_Stream {
public:
    std::size_t write(const void* bytes, std::size_t count) final;
    bool finish(bool commit) final;
    bool finish_cancelled() final;
    bool failed() const final { return failed_; }
    const std::string& error() const final { return error_; }
    std::uint64_t bytes_accepted() const final { return accepted_; }
    std::uint64_t bytes_at_destination() const final;
    const std::string& destination() const final { return destination_; }

protected:
    // `label` names the destination in messages; `file_capacity_applies` puts the stream under
    // HT_Output_Faults; `keeps_partial_jobs` says the destination keeps what it was handed
    // whatever the ending (a device), not only a committed job (a file).
    struct Kind {
        bool file_capacity_applies;
        bool keeps_partial_jobs;
    };
    Buffered_Stream(std::string destination, std::string label, std::size_t buffer_size, Kind kind,
                    Waits waits);

    // One system write of at most `count` bytes (count > 0), retried on EINTR; a destination
    // that is not ready is waited for until `deadline` with waits().
    virtual Put_Result put(const unsigned char* bytes, std::size_t count, Clock::time_point deadline) = 0;
    // Makes the flushed job visible. On failure calls fail() and answers false.
    virtual bool commit_destination() = 0;
    // Releases the destination without making the job visible. Called again after it has run
    // (failure, then finish or destruction), so it must be idempotent and must not throw.
    virtual void abandon_destination() noexcept = 0;

    // Final classes call this from their destructor, while their overrides are still live.
    void finish_on_destruction() noexcept;

    void fail(int error_number);
    void fail(const std::string& reason);
    Waits& waits() { return waits_; }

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
    std::uint64_t handed_ = 0;
    Kind kind_;
    Waits waits_;
    bool failed_ = false;
    bool finished_ = false;
    bool result_ = false;
    std::string error_;
};

// Destination openers; each answers null with `error` set on failure.
std::unique_ptr<HT_Output_Stream> open_stdout(std::size_t buffer_size, Waits waits, std::string& error);
std::unique_ptr<HT_Output_Stream> open_path(const std::string& path, std::size_t buffer_size, Waits waits,
                                            std::string& error);
// `address` is what follows "socket://".
std::unique_ptr<HT_Output_Stream> open_socket(const std::string& destination, const std::string& address,
                                              std::size_t buffer_size, Waits waits, std::string& error);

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

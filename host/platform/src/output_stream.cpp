// Destination dispatch, the shared buffering rules, and the fault hook.

#include "output_stream_impl.h"

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

namespace {

constexpr std::uint64_t no_capacity_limit = std::numeric_limits<std::uint64_t>::max();
std::atomic<std::uint64_t> file_capacity{no_capacity_limit};
std::atomic<std::uint64_t> file_bytes_written{0};

constexpr std::uint64_t no_failing_write = 0;
// Number of the write call that fails, counted from 1; 0 means none, so fail_write(0) sets no
// fault.
std::atomic<std::uint64_t> failing_write{no_failing_write};
std::atomic<std::uint64_t> write_calls{0};

// Counts a write call; true when it is the one set to fail.
bool simulated_write_failure() {
    const std::uint64_t failing = failing_write.load();
    // The counter moves only while a fault is set. It goes on past the chosen number, so one call
    // fails, not the ones after it.
    return failing != no_failing_write && ++write_calls == failing;
}

std::atomic<int> connect_timeout_ms{ht_output_detail::default_timeouts.connect_ms};
std::atomic<int> send_timeout_ms{ht_output_detail::default_timeouts.send_ms};

constexpr std::string_view socket_scheme = "socket://";

}  // namespace

std::unique_ptr<HT_Output_Stream> HT_Output_Stream::open(const std::string& destination,
                                                         std::string& error,
                                                         std::size_t buffer_size,
                                                         std::function<bool()> cancelled) {
    // Cleared first, so that a message from an earlier attempt does not outlive a successful open.
    error.clear();
    ht_output_detail::Waits waits(std::move(cancelled));
    if (is_standard_output(destination))
        return ht_output_detail::open_stdout(buffer_size, std::move(waits), error);
    if (destination.starts_with(socket_scheme)) {
        return ht_output_detail::open_socket(destination, destination.substr(socket_scheme.size()),
                                             buffer_size, std::move(waits), error);
    }
    if (destination.empty()) {
        error = "no destination given";
        return nullptr;
    }
    return ht_output_detail::open_path(destination, buffer_size, std::move(waits), error);
}

bool HT_Output_Stream::is_standard_output(const std::string& destination) {
    // Opened by path, these would be a second writer on the same file or pipe, and the
    // program's own messages for standard output would land inside the job.
    return destination == "-" || destination == "/dev/stdout" || destination == "/dev/fd/1" ||
           destination == "/proc/self/fd/1";
}

namespace HT_Output_Faults {

// The count restarts with each new capacity, so bytes written earlier do not use it up.
void set_file_capacity(std::uint64_t bytes) {
    file_bytes_written.store(0);
    file_capacity.store(bytes);
}

void fail_write(std::uint64_t call) {
    write_calls.store(0);
    failing_write.store(call);
}

void clear() {
    file_capacity.store(no_capacity_limit);
    failing_write.store(no_failing_write);
}

}  // namespace HT_Output_Faults

namespace ht_output_detail {

Timeouts current_timeouts() { return {connect_timeout_ms.load(), send_timeout_ms.load()}; }

void set_timeouts_for_testing(Timeouts timeouts) {
    connect_timeout_ms.store(timeouts.connect_ms > 0 ? timeouts.connect_ms
                                                     : default_timeouts.connect_ms);
    send_timeout_ms.store(timeouts.send_ms > 0 ? timeouts.send_ms : default_timeouts.send_ms);
}

// Rounds up: with 0.3 ms left it answers 1, so a wait does not end before its deadline.
int milliseconds_until(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

Clock::time_point deadline_after(int ms) { return Clock::now() + std::chrono::milliseconds(ms); }

// The callback is not asked again once it has answered true, so the grace period is fixed at the
// first notice and cannot be extended.
bool Waits::cancel_noticed() {
    if (!noticed_ && cancelled_ && cancelled_()) {
        noticed_ = true;
        grace_end_ = deadline_after(cancel_grace_ms);
    }
    return noticed_;
}

int Waits::until_ready(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        // A cancel can only shorten the wait. If the deadline comes before the end of the grace
        // period, it stays and the wait ends as timed out.
        if (cancel_noticed() && grace_end_ <= deadline) {
            if (milliseconds_until(grace_end_) == 0) return cancelled_wait;
            deadline = grace_end_;
        }
        const int left = milliseconds_until(deadline);
        if (left == 0) return timed_out;
        // Short slices, so that a cancel is seen within one of them whatever the signal
        // handler's restart flag.
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, std::min(left, cancel_poll_ms));
        // An error or hang-up also counts as ready; the caller's next write reports it. A slice
        // that ran out or was interrupted goes round again with the time left recomputed.
        if (ready > 0) return 0;
        if (ready < 0 && errno != EINTR) return errno;
    }
}

// The cancel is looked at before the sleep to shorten it and after it to notice one that came
// meanwhile.
bool Waits::pause(int ms) {
    if (cancel_noticed()) ms = std::min(ms, milliseconds_until(grace_end_));
    if (ms > 0) ::poll(nullptr, 0, ms);
    return !(cancel_noticed() && milliseconds_until(grace_end_) == 0);
}

// Whole seconds are shortened: 60000 gives "60 s", 1500 stays "1500 ms".
std::string duration_text(int ms) {
    if (ms % 1000 == 0) return std::to_string(ms / 1000) + " s";
    return std::to_string(ms) + " ms";
}

std::string errno_text(int error_number) {
    char text[256];
    // GNU strerror_r: answers a pointer that may or may not be `text`.
    return ::strerror_r(error_number, text, sizeof text);
}

// With a capacity of 100 and 70 written, a request for 50 is granted 30 and the next one 0.
// `limited` says that the grant was counted, even when it was granted in full, so the unused part
// must be given back.
Capacity_Grant reserve_file_capacity(std::size_t count) {
    const std::uint64_t capacity = file_capacity.load();
    if (capacity == no_capacity_limit) return {count, false};
    std::uint64_t written = file_bytes_written.load();
    std::uint64_t take = 0;
    do {
        if (written >= capacity) return {0, true};
        take = std::min<std::uint64_t>(count, capacity - written);
    } while (!file_bytes_written.compare_exchange_weak(written, written + take));
    return {static_cast<std::size_t>(take), true};
}

void give_back_file_capacity(std::size_t bytes) {
    if (bytes == 0) return;
    // The counter may have been reset meanwhile; never wrap below zero.
    std::uint64_t written = file_bytes_written.load();
    while (!file_bytes_written.compare_exchange_weak(written,
                                                     written >= bytes ? written - bytes : 0)) {
    }
}

// The buffer is left uninitialized; only its first used_ bytes are ever read. With size 0 there is
// none, and each write goes straight to the destination.
Buffered_Stream::Buffered_Stream(std::string destination, std::string label,
                                 std::size_t buffer_size, Kind kind, Waits waits)
    : destination_(std::move(destination)),
      label_(std::move(label)),
      buffer_(buffer_size > 0 ? std::make_unique_for_overwrite<unsigned char[]>(buffer_size)
                              : nullptr),
      capacity_(buffer_size),
      kind_(kind),
      waits_(std::move(waits)) {}

// An answer below `count` for a non-empty write means the stream has failed or is finished.
// Accepted bytes may still sit in the buffer, so a later flush can fail for them. With a capacity
// of 100 and 80 used, 30 bytes cause a flush and are then buffered; 150 are written directly after
// the flush.
std::size_t Buffered_Stream::write(const void* bytes, std::size_t count) {
    if (failed_ || finished_ || count == 0) return 0;
    if (simulated_write_failure()) {
        fail(EIO);
        return 0;
    }
    const auto* data = static_cast<const unsigned char*>(bytes);
    if (count <= capacity_ - used_) {
        std::memcpy(buffer_.get() + used_, data, count);
        used_ += count;
        accepted_ += count;
        return count;
    }
    // The older bytes must leave first, or the job would arrive out of order.
    if (!flush_buffer()) return 0;
    if (count >= capacity_) {
        // Copying would only split it into more system calls.
        const std::size_t written = write_through(data, count);
        accepted_ += written;
        return written;
    }
    std::memcpy(buffer_.get(), data, count);
    used_ = count;
    accepted_ += count;
    return count;
}

// The first call decides; later calls repeat its result whatever they ask for. The buffer is
// flushed before the commit, and any failure on the way leads to abandoning.
bool Buffered_Stream::finish(bool commit) {
    if (finished_) return result_;
    finished_ = true;
    result_ = commit && !failed_ && flush_buffer() && commit_destination();
    if (!result_) abandon_destination();
    return result_;
}

// A device gets the rest of the buffer so that the job ends cleanly there; a file is abandoned.
bool Buffered_Stream::finish_cancelled() { return finish(kind_.keeps_partial_jobs); }

std::uint64_t Buffered_Stream::bytes_at_destination() const {
    if (kind_.keeps_partial_jobs || (finished_ && result_)) return handed_;
    return 0;
}

// Buffered bytes are dropped here, not flushed: a job that was not finished is not committed.
void Buffered_Stream::finish_on_destruction() noexcept {
    if (!finished_) {
        finished_ = true;
        abandon_destination();
    }
}

// Tells the two negative wait results from real errno values, which are positive.
void Buffered_Stream::fail(int error_number) {
    if (error_number == timed_out) {
        fail("printer stopped accepting data (timed out after " +
             duration_text(current_timeouts().send_ms) + ")");
    } else if (error_number == cancelled_wait) {
        fail("cancelled while the destination was not taking data");
    } else {
        fail(errno_text(error_number));
    }
}

void Buffered_Stream::fail(const std::string& reason) {
    // The first reason is kept; later failures are often only its consequences.
    if (failed_) return;
    failed_ = true;
    error_ = label_ + ": " + reason;
    // Free the destination now: a full disk gets its space back without waiting for finish().
    abandon_destination();
}

// Loops because put() may take only part of a chunk. Bytes handed over before a failure stay
// counted in handed_ and in the answer.
std::size_t Buffered_Stream::write_through(const unsigned char* bytes, std::size_t count) {
    std::size_t done = 0;
    // The send time-out bounds each stall_bytes as a whole, however many partial writes a
    // destination that trickles takes for them.
    auto deadline = deadline_after(current_timeouts().send_ms);
    std::size_t since_deadline = 0;
    while (done < count) {
        std::size_t chunk = count - done;
        bool limited = false;
        if (kind_.file_capacity_applies) {
            const Capacity_Grant grant = reserve_file_capacity(chunk);
            if (grant.bytes == 0) {
                fail(ENOSPC);
                return done;
            }
            chunk = grant.bytes;
            limited = grant.limited;
        }
        const Put_Result result = put(bytes + done, chunk, deadline);
        // Done before the error check, so that a failed write returns its whole reservation: of 30
        // reserved and 10 written, 20 go back.
        if (limited) give_back_file_capacity(chunk - result.written);
        if (result.error != 0) {
            fail(result.error);
            return done;
        }
        done += result.written;
        handed_ += result.written;
        since_deadline += result.written;
        // Each 64 KiB taken earns a new deadline, so a long job may exceed the time-out in total
        // as long as it keeps moving.
        if (since_deadline >= stall_bytes) {
            deadline = deadline_after(current_timeouts().send_ms);
            since_deadline = 0;
        }
    }
    return done;
}

bool Buffered_Stream::flush_buffer() {
    if (used_ == 0) return true;
    const bool flushed = write_through(buffer_.get(), used_) == used_;
    // Emptied even after a failure; the stream has failed by then and takes no more writes.
    used_ = 0;
    return flushed;
}

}  // namespace ht_output_detail

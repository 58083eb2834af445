// Destination dispatch, the shared buffering rules, and the fault hook.

#include "output_stream_impl.h"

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
std::atomic<std::uint64_t> failing_write{no_failing_write};
std::atomic<std::uint64_t> write_calls{0};

// Counts a write call; true when it is the one set to fail.
bool simulated_write_failure() {
    const std::uint64_t failing = failing_write.load();
    return failing != no_failing_write && ++write_calls == failing;
}

std::atomic<int> connect_timeout_ms{ht_output_detail::default_timeouts.connect_ms};
std::atomic<int> send_timeout_ms{ht_output_detail::default_timeouts.send_ms};

constexpr std::string_view socket_scheme = "socket://";

}  // namespace

std::unique_ptr<HT_Output_Stream> HT_Output_Stream::open(const std::string& destination,
                                                         std::string& error,
                                                         std::size_t buffer_size) {
    error.clear();
    if (destination == "-") return ht_output_detail::open_stdout(buffer_size, error);
    if (destination.starts_with(socket_scheme)) {
        return ht_output_detail::open_socket(destination, destination.substr(socket_scheme.size()),
                                             buffer_size, error);
    }
    if (destination.empty()) {
        error = "no destination given";
        return nullptr;
    }
    return ht_output_detail::open_path(destination, buffer_size, error);
}

namespace HT_Output_Faults {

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

int milliseconds_until(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

std::string duration_text(int ms) {
    if (ms % 1000 == 0) return std::to_string(ms / 1000) + " s";
    return std::to_string(ms) + " ms";
}

std::string errno_text(int error_number) {
    char text[256];
    // GNU strerror_r: answers a pointer that may or may not be `text`.
    return ::strerror_r(error_number, text, sizeof text);
}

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

Buffered_Stream::Buffered_Stream(std::string destination, std::string label,
                                 std::size_t buffer_size, bool file_capacity_applies)
    : destination_(std::move(destination)),
      label_(std::move(label)),
      buffer_(buffer_size > 0 ? std::make_unique_for_overwrite<unsigned char[]>(buffer_size)
                              : nullptr),
      capacity_(buffer_size),
      file_capacity_applies_(file_capacity_applies) {}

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

bool Buffered_Stream::finish(bool commit) {
    if (finished_) return result_;
    finished_ = true;
    result_ = commit && !failed_ && flush_buffer() && commit_destination();
    if (!result_) abandon_destination();
    return result_;
}

void Buffered_Stream::finish_on_destruction() noexcept {
    if (!finished_) {
        finished_ = true;
        abandon_destination();
    }
}

void Buffered_Stream::fail(int error_number) {
    if (error_number == timed_out) {
        fail("printer stopped accepting data (timed out after " +
             duration_text(current_timeouts().send_ms) + ")");
    } else {
        fail(errno_text(error_number));
    }
}

void Buffered_Stream::fail(const std::string& reason) {
    if (failed_) return;
    failed_ = true;
    error_ = label_ + ": " + reason;
    // Free the destination now: a full disk gets its space back without waiting for finish().
    abandon_destination();
}

std::size_t Buffered_Stream::write_through(const unsigned char* bytes, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        std::size_t chunk = count - done;
        bool limited = false;
        if (file_capacity_applies_) {
            const Capacity_Grant grant = reserve_file_capacity(chunk);
            if (grant.bytes == 0) {
                fail(ENOSPC);
                return done;
            }
            chunk = grant.bytes;
            limited = grant.limited;
        }
        const Put_Result result = put(bytes + done, chunk);
        if (limited) give_back_file_capacity(chunk - result.written);
        if (result.error != 0) {
            fail(result.error);
            return done;
        }
        done += result.written;
    }
    return done;
}

bool Buffered_Stream::flush_buffer() {
    if (used_ == 0) return true;
    const bool flushed = write_through(buffer_.get(), used_) == used_;
    used_ = 0;
    return flushed;
}

}  // namespace ht_output_detail

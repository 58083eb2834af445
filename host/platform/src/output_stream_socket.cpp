// Raw TCP printing ("port 9100"): the job is the byte stream, its end is our half-close.

#include "output_stream_impl.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <string_view>
#include <utility>

namespace ht_output_detail {
namespace {

// The socket stays non-blocking: every wait is a bounded poll that also sees a cancel.
class Socket_Stream final : public Buffered_Stream {
public:
    Socket_Stream(std::string destination, std::size_t buffer_size, int fd, Waits waits)
        : Buffered_Stream(destination, destination, buffer_size, {false, true}, std::move(waits)), fd_(fd) {}

    ~Socket_Stream() override { finish_on_destruction(); }

protected:
    Put_Result put(const unsigned char* bytes, std::size_t count, Clock::time_point deadline) override {
        if (fd_ < 0) return {0, EBADF};
        for (;;) {
            // MSG_NOSIGNAL: a printer that hung up must not raise SIGPIPE in the host.
            const ssize_t sent = ::send(fd_, bytes, count, MSG_NOSIGNAL);
            if (sent > 0) return {static_cast<std::size_t>(sent), 0};
            if (sent == 0) return {0, EIO};
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) return {0, errno};
            if (const int waited = waits().until_ready(fd_, POLLOUT, deadline); waited != 0) return {0, waited};
        }
    }

    // The job is delivered only once the printer has taken it: after our half-close it reads
    // to the end and closes its side. A reset, or no close within the send time-out, means it
    // did not (a printer that reads nothing and resets would otherwise count as delivered).
    bool commit_destination() override {
        if (::shutdown(fd_, SHUT_WR) != 0) {
            fail(errno == ENOTCONN ? reset_reason() : errno);
            return false;
        }
        const int outcome = wait_for_printer_close();
        if (outcome != 0) {
            fail(outcome == timed_out ? "the printer did not confirm the job (its side stayed open " +
                                            duration_text(current_timeouts().send_ms) + " after the last byte)"
                 : outcome == cancelled_wait ? std::string("cancelled before the printer confirmed the job")
                                             : errno_text(outcome));
            return false;
        }
        if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR) {
            fail(errno);
            return false;
        }
        return true;
    }

    void abandon_destination() noexcept override {
        if (fd_ < 0) return;
        // An orderly close would look like the end of a complete job and the printer would
        // print the fragment; a reset tells it the job was cut off.
        const linger abort_on_close{1, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abort_on_close, sizeof abort_on_close);
        ::close(std::exchange(fd_, -1));
    }

private:
    // A connection that was up and is no longer was reset by the printer: its pending error
    // says so, where shutdown's own ENOTCONN would only say the state it left.
    int reset_reason() const {
        int error_number = 0;
        socklen_t length = sizeof error_number;
        if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error_number, &length) != 0 || error_number == 0)
            return ECONNRESET;
        return error_number;
    }

    // Answers 0 once the printer has closed its side, else timed_out, cancelled_wait or the
    // errno of the connection's failure. What the printer sends back meanwhile (status) is
    // read and dropped. Until the printer has all of the job, the kernel's queue for it
    // shrinking by stall_bytes counts as progress, as a write would.
    int wait_for_printer_close() {
        auto deadline = deadline_after(current_timeouts().send_ms);
        int queued = unsent_bytes();
        unsigned char discard[512];
        for (;;) {
            const ssize_t got = ::recv(fd_, discard, sizeof discard, MSG_DONTWAIT);
            if (got == 0) return 0;
            if (got < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return errno;
            // Checked whether or not the printer is talking: one that sends status without end
            // must not hold the job past the bound either.
            const int now_queued = unsent_bytes();
            if (queued - now_queued >= static_cast<int>(stall_bytes) || (now_queued == 0 && queued > 0)) {
                deadline = deadline_after(current_timeouts().send_ms);
                queued = now_queued;
            } else if (Clock::now() >= deadline) {
                return timed_out;
            }
            const int waited = waits().until_ready(fd_, POLLIN, std::min(deadline, deadline_after(queue_check_ms)));
            if (waited != 0 && waited != timed_out) return waited;
        }
    }

    // Bytes of the job the printer has not acknowledged yet.
    int unsent_bytes() const {
        int queued = 0;
        return ::ioctl(fd_, SIOCOUTQ, &queued) == 0 ? queued : 0;
    }

    static constexpr int queue_check_ms = 100;

    int fd_;
};

struct Address {
    std::string host;
    std::string port;
};

// HOST:PORT or [IPV6]:PORT. Answers nothing and sets `reason` when the text is not usable.
std::optional<Address> parse_address(std::string_view text, std::string& reason) {
    Address address;
    std::string_view port;
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) {
            reason = "unclosed '[' in the address";
            return std::nullopt;
        }
        address.host = text.substr(1, close - 1);
        const std::string_view rest = text.substr(close + 1);
        if (rest.empty()) {
            reason = "no port given (socket://HOST:PORT)";
            return std::nullopt;
        }
        if (rest.front() != ':') {
            reason = "expected ':' and a port after ']'";
            return std::nullopt;
        }
        port = rest.substr(1);
    } else {
        const std::size_t colon = text.rfind(':');
        if (colon == std::string_view::npos) {
            reason = "no port given (socket://HOST:PORT)";
            return std::nullopt;
        }
        address.host = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (address.host.find(':') != std::string::npos) {
            reason = "write an IPv6 address in brackets (socket://[ADDRESS]:PORT)";
            return std::nullopt;
        }
    }
    if (address.host.empty()) {
        reason = "no host given (socket://HOST:PORT)";
        return std::nullopt;
    }
    if (port.empty()) {
        reason = "no port given (socket://HOST:PORT)";
        return std::nullopt;
    }
    unsigned value = 0;
    bool digits_only = true;
    for (const char c : port) {
        if (c < '0' || c > '9') {
            digits_only = false;
            break;
        }
        // Saturate: a long digit string must not wrap around into a valid port.
        value = std::min(value * 10 + static_cast<unsigned>(c - '0'), 65536u);
    }
    if (!digits_only || value < 1 || value > 65535) {
        reason = "bad port \"" + std::string(port) + "\" (1 to 65535)";
        return std::nullopt;
    }
    address.port = std::to_string(value);
    return address;
}

// Answers 0 when connected, timed_out, cancelled_wait, or the errno of the failure.
int wait_connected(int fd, Clock::time_point deadline, Waits& waits) {
    if (const int waited = waits.until_ready(fd, POLLOUT, deadline); waited != 0) return waited;
    int error_number = 0;
    socklen_t length = sizeof error_number;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error_number, &length) != 0) return errno;
    return error_number;
}

}  // namespace

std::unique_ptr<HT_Output_Stream> open_socket(const std::string& destination, const std::string& address_text,
                                              std::size_t buffer_size, Waits waits, std::string& error) {
    std::string reason;
    const std::optional<Address> address = parse_address(address_text, reason);
    if (!address) {
        error = destination + ": " + reason;
        return nullptr;
    }

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (const int status =
            ::getaddrinfo(address->host.c_str(), address->port.c_str(), &hints, &found);
        status != 0) {
        error = destination + ": " +
                (status == EAI_SYSTEM ? errno_text(errno) : ::gai_strerror(status));
        return nullptr;
    }

    // One deadline for all addresses of the host, so a name with many dead addresses still
    // answers within the bound.
    const int connect_ms = current_timeouts().connect_ms;
    const auto deadline = deadline_after(connect_ms);
    int last_error = ECONNREFUSED;
    int fd = -1;
    for (const addrinfo* candidate = found; candidate != nullptr; candidate = candidate->ai_next) {
        fd = ::socket(candidate->ai_family, candidate->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                      candidate->ai_protocol);
        if (fd < 0) {
            last_error = errno;
            continue;
        }
        int outcome = 0;
        if (::connect(fd, candidate->ai_addr, candidate->ai_addrlen) != 0) {
            outcome = (errno == EINPROGRESS || errno == EINTR) ? wait_connected(fd, deadline, waits) : errno;
        }
        if (outcome == 0) break;
        ::close(std::exchange(fd, -1));
        last_error = outcome;
        if (outcome == timed_out || outcome == cancelled_wait) break;
    }
    ::freeaddrinfo(found);

    if (fd < 0) {
        const std::string reason =
            last_error == timed_out ? "no answer from the printer (connect timed out after " +
                                          duration_text(connect_ms) + ")"
            : last_error == cancelled_wait ? std::string("cancelled while connecting")
                                           : errno_text(last_error);
        error = destination + ": " + reason;
        return nullptr;
    }
    return std::make_unique<Socket_Stream>(destination, buffer_size, fd, std::move(waits));
}

}  // namespace ht_output_detail

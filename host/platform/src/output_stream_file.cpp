// Descriptor destinations: standard output, devices and FIFOs written in place, and regular
// files written beside the destination and renamed into place on commit.

#include "output_stream_impl.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace ht_output_detail {
namespace {

using Clock = std::chrono::steady_clock;

// A pipe whose reader has gone raises SIGPIPE, which would end the whole host. Keep it from
// being delivered for this one write so the caller sees EPIPE instead.
ssize_t write_without_sigpipe(int fd, const void* bytes, std::size_t count) {
    sigset_t pipe_only;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    const bool was_pending = sigismember(&pending, SIGPIPE) == 1;
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &pipe_only, &previous);
    const ssize_t written = ::write(fd, bytes, count);
    const int saved_errno = errno;
    if (written < 0 && saved_errno == EPIPE && !was_pending) {
        // Consume the SIGPIPE this write raised, so unblocking does not deliver it.
        const timespec no_wait{};
        while (sigtimedwait(&pipe_only, nullptr, &no_wait) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = saved_errno;
    return written;
}

// Answers 0 once `fd` can take data (or has an error the next write will report).
int wait_writable(int fd, int timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        pollfd entry{fd, POLLOUT, 0};
        const int ready = ::poll(&entry, 1, milliseconds_until(deadline));
        if (ready > 0) return 0;
        if (ready == 0) return timed_out;
        if (errno != EINTR) return errno;
    }
}

// Writes to a descriptor as it is: standard output, a device, a FIFO.
class Descriptor_Stream final : public Buffered_Stream {
public:
    // Standard output is neither ours to close nor a file destination for the capacity fault;
    // a device or FIFO opened by path is both.
    Descriptor_Stream(std::string destination, std::string label, std::size_t buffer_size, int fd,
                      bool opened_by_path, bool pipe_like)
        : Buffered_Stream(std::move(destination), std::move(label), buffer_size, opened_by_path),
          fd_(fd),
          owns_fd_(opened_by_path),
          pipe_like_(pipe_like) {}

    ~Descriptor_Stream() override { finish_on_destruction(); }

protected:
    Put_Result put(const unsigned char* bytes, std::size_t count) override {
        if (fd_ < 0) return {0, EBADF};
        for (;;) {
            const ssize_t written =
                pipe_like_ ? write_without_sigpipe(fd_, bytes, count) : ::write(fd_, bytes, count);
            if (written > 0) return {static_cast<std::size_t>(written), 0};
            if (written == 0) return {0, EIO};
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // Devices and FIFOs are opened non-blocking so that a stalled reader is noticed.
                if (const int waited = wait_writable(fd_, current_timeouts().send_ms); waited != 0)
                    return {0, waited};
                continue;
            }
            return {0, errno};
        }
    }

    bool commit_destination() override {
        if (!owns_fd_) return true;  // standard output stays open for the rest of the program
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0 && errno != EINTR) {
            fail(errno);
            return false;
        }
        return true;
    }

    void abandon_destination() noexcept override {
        // What reached a device cannot be taken back; just let go of it.
        if (owns_fd_ && fd_ >= 0) ::close(std::exchange(fd_, -1));
        fd_ = -1;
    }

private:
    int fd_;
    bool owns_fd_;
    bool pipe_like_;
};

// Writes a temporary file beside the destination; only a commit renames it into place, so an
// abandoned or failed job never replaces what was there.
class Temporary_File_Stream final : public Buffered_Stream {
public:
    Temporary_File_Stream(std::string destination, std::size_t buffer_size, int fd,
                          std::string temporary_path, std::string target_path)
        : Buffered_Stream(destination, destination, buffer_size, true),
          fd_(fd),
          temporary_path_(std::move(temporary_path)),
          target_path_(std::move(target_path)) {}

    ~Temporary_File_Stream() override { finish_on_destruction(); }

protected:
    Put_Result put(const unsigned char* bytes, std::size_t count) override {
        if (fd_ < 0) return {0, EBADF};
        for (;;) {
            const ssize_t written = ::write(fd_, bytes, count);
            if (written > 0) return {static_cast<std::size_t>(written), 0};
            if (written == 0) return {0, EIO};
            if (errno != EINTR) return {0, errno};
        }
    }

    bool commit_destination() override {
        // A file system may report a failed write-back only at close.
        if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR) {
            fail(errno);
            return false;
        }
        if (::rename(temporary_path_.c_str(), target_path_.c_str()) != 0) {
            fail(errno);
            return false;
        }
        temporary_path_.clear();
        return true;
    }

    void abandon_destination() noexcept override {
        if (fd_ >= 0) ::close(std::exchange(fd_, -1));
        if (!temporary_path_.empty()) {
            ::unlink(temporary_path_.c_str());
            temporary_path_.clear();
        }
    }

private:
    int fd_;
    std::string temporary_path_;
    std::string target_path_;
};

std::string error_for(const std::string& label, int error_number) {
    return label + ": " + errno_text(error_number);
}

// The umask without changing it: umask() can only be read by setting it, which would race with
// other threads creating files.
mode_t current_umask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("Umask:")) {
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8)) & 0777;
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

std::unique_ptr<HT_Output_Stream> open_in_place(const std::string& path, bool fifo,
                                                std::size_t buffer_size, std::string& error) {
    // Non-blocking so that neither a FIFO without a reader nor a stalled device can hold the job
    // forever; writes wait with a bound instead (Descriptor_Stream::put).
    constexpr int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    const auto deadline = Clock::now() + std::chrono::milliseconds(current_timeouts().connect_ms);
    int fd = ::open(path.c_str(), flags);
    while (fd < 0 && fifo && errno == ENXIO) {
        // No reader yet; a spooler may be about to open its end.
        if (Clock::now() >= deadline) {
            error = path + ": nothing is reading from this FIFO (waited " +
                    duration_text(current_timeouts().connect_ms) + ")";
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        fd = ::open(path.c_str(), flags);
    }
    if (fd < 0) {
        error = error_for(path, errno);
        return nullptr;
    }
    struct stat info {};
    const bool pipe_like =
        ::fstat(fd, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
    return std::make_unique<Descriptor_Stream>(path, path, buffer_size, fd, true, pipe_like);
}

}  // namespace

std::unique_ptr<HT_Output_Stream> open_stdout(std::size_t buffer_size, std::string& error) {
    const std::string label = "standard output";
    struct stat info {};
    if (::fstat(STDOUT_FILENO, &info) != 0) {
        error = error_for(label, errno);
        return nullptr;
    }
    const bool pipe_like = S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
    return std::make_unique<Descriptor_Stream>("-", label, buffer_size, STDOUT_FILENO, false,
                                               pipe_like);
}

std::unique_ptr<HT_Output_Stream> open_path(const std::string& path, std::size_t buffer_size,
                                            std::string& error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            error = error_for(path, EISDIR);
            return nullptr;
        }
        if (!S_ISREG(info.st_mode))
            return open_in_place(path, S_ISFIFO(info.st_mode), buffer_size, error);
    } else if (errno != ENOENT) {
        error = error_for(path, errno);
        return nullptr;
    }

    // Through a symbolic link the job replaces the file it points to, not the link.
    std::string target = path;
    struct stat link_info {};
    if (::lstat(path.c_str(), &link_info) == 0 && S_ISLNK(link_info.st_mode)) {
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }

    const std::size_t slash = target.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty()) {
        error = error_for(path, EISDIR);
        return nullptr;
    }
    constexpr std::string_view suffix = ".part";
    std::string pattern = directory + "." + name + ".XXXXXX" + std::string(suffix);
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    const int fd = ::mkostemps(temporary.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0) {
        error = error_for(path, errno);
        return nullptr;
    }
    // mkstemp creates 0600; a job file should get the permissions any new file would.
    if (::fchmod(fd, 0666 & ~current_umask()) != 0) {
        error = error_for(path, errno);
        ::close(fd);
        ::unlink(temporary.data());
        return nullptr;
    }
    return std::make_unique<Temporary_File_Stream>(path, buffer_size, fd, temporary.data(),
                                                   std::move(target));
}

}  // namespace ht_output_detail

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
#include <algorithm>
#include <climits>
#include <fstream>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

namespace ht_output_detail {
namespace {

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

// Writes to a descriptor as it is: standard output, a device, a FIFO.
class Descriptor_Stream final : public Buffered_Stream {
public:
    // Standard output is neither ours to close nor a file destination for the capacity fault;
    // a device or FIFO opened by path is both. Standard output may be blocking (its flags belong
    // to whoever shares it); a device or FIFO we opened is not.
    struct Traits {
        bool opened_by_path;
        bool pipe_like;
        bool blocking;
        bool regular_file;
    };
    Descriptor_Stream(std::string destination, std::string label, std::size_t buffer_size, int fd,
                      Traits traits, Waits waits)
        : Buffered_Stream(std::move(destination), std::move(label), buffer_size,
                          {traits.opened_by_path, true}, std::move(waits)),
          fd_(fd),
          traits_(traits) {}

    ~Descriptor_Stream() override { finish_on_destruction(); }

protected:
    Put_Result put(const unsigned char* bytes, std::size_t count, Clock::time_point deadline) override {
        if (fd_ < 0) return {0, EBADF};
        if (traits_.blocking && !traits_.regular_file) {
            // A blocking write could wait without bound; wait for room first, and write no more
            // than a pipe takes at once when it has room.
            if (const int waited = waits().until_ready(fd_, POLLOUT, deadline); waited != 0) return {0, waited};
            count = std::min<std::size_t>(count, PIPE_BUF);
        }
        for (;;) {
            const ssize_t written = traits_.pipe_like ? write_without_sigpipe(fd_, bytes, count)
                                                      : ::write(fd_, bytes, count);
            if (written > 0) return {static_cast<std::size_t>(written), 0};
            if (written == 0) return {0, EIO};
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // Devices and FIFOs are opened non-blocking so that a stalled reader is noticed.
                if (const int waited = waits().until_ready(fd_, POLLOUT, deadline); waited != 0)
                    return {0, waited};
                continue;
            }
            return {0, errno};
        }
    }

    bool commit_destination() override {
        if (!traits_.opened_by_path) return true;  // standard output stays open for the rest of the program
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0 && errno != EINTR) {
            fail(errno);
            return false;
        }
        return true;
    }

    void abandon_destination() noexcept override {
        // What reached a device cannot be taken back; just let go of it.
        if (traits_.opened_by_path && fd_ >= 0) ::close(std::exchange(fd_, -1));
        fd_ = -1;
    }

private:
    int fd_;
    Traits traits_;
};

// Short, so that any valid destination name still fits: the temporary name does not grow with
// the destination's.
constexpr std::string_view temporary_prefix = ".trv8-";
constexpr std::string_view temporary_suffix = ".part";

// Writes the job into a file of the destination's directory that is renamed into place only by a
// commit, so an abandoned or failed job never replaces what was there. The file has no name at
// all while it is written (O_TMPFILE): a job killed outright leaves nothing behind. It gets its
// short temporary name only for the moment of the rename. A file system without unnamed files
// gets a hidden named one from the start.
class Temporary_File_Stream final : public Buffered_Stream {
public:
    // `temporary_path` is empty for an unnamed file.
    Temporary_File_Stream(std::string destination, std::size_t buffer_size, int fd,
                          std::string directory, std::string temporary_path, std::string target_path,
                          Waits waits)
        : Buffered_Stream(destination, destination, buffer_size, {true, false}, std::move(waits)),
          fd_(fd),
          directory_(std::move(directory)),
          temporary_path_(std::move(temporary_path)),
          target_path_(std::move(target_path)) {}

    ~Temporary_File_Stream() override { finish_on_destruction(); }

protected:
    Put_Result put(const unsigned char* bytes, std::size_t count, Clock::time_point) override {
        if (fd_ < 0) return {0, EBADF};
        for (;;) {
            const ssize_t written = ::write(fd_, bytes, count);
            if (written > 0) return {static_cast<std::size_t>(written), 0};
            if (written == 0) return {0, EIO};
            if (errno != EINTR) return {0, errno};
        }
    }

    bool commit_destination() override {
        // On the disk before it takes the destination's name: a crash must not leave an empty
        // file where the previous one was.
        if (::fsync(fd_) != 0 && errno != EINVAL) {
            fail(errno);
            return false;
        }
        if (temporary_path_.empty() && !give_name()) return false;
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
    // Links the unnamed file under a fresh temporary name; rename cannot take an unnamed file.
    bool give_name() {
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = directory_ + std::string(temporary_prefix) + random_letters(random) +
                               std::string(temporary_suffix);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                temporary_path_ = std::move(name);
                return true;
            }
            if (errno != EEXIST) break;
        }
        fail(errno);
        return false;
    }

    static std::string random_letters(std::random_device& random) {
        constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::string text(6, '\0');
        for (char& c : text) c = letters[random() % letters.size()];
        return text;
    }

    int fd_;
    std::string directory_;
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
                                                std::size_t buffer_size, Waits waits,
                                                std::string& error) {
    // Non-blocking so that neither a FIFO without a reader nor a stalled device can hold the job
    // forever; writes wait with a bound instead (Descriptor_Stream::put).
    constexpr int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    const int connect_ms = current_timeouts().connect_ms;
    const auto deadline = deadline_after(connect_ms);
    int fd = ::open(path.c_str(), flags);
    while (fd < 0 && fifo && errno == ENXIO) {
        // No reader yet; a spooler may be about to open its end.
        if (Clock::now() >= deadline) {
            error = path + ": nothing is reading from this FIFO (waited " + duration_text(connect_ms) + ")";
            return nullptr;
        }
        if (!waits.pause(10)) {
            error = path + ": cancelled while waiting for a reader of this FIFO";
            return nullptr;
        }
        fd = ::open(path.c_str(), flags);
    }
    if (fd < 0) {
        error = error_for(path, errno);
        return nullptr;
    }
    struct stat info {};
    const bool pipe_like =
        ::fstat(fd, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
    return std::make_unique<Descriptor_Stream>(path, path, buffer_size, fd,
                                               Descriptor_Stream::Traits{true, pipe_like, false, false},
                                               std::move(waits));
}

// The directory part of `path` with its slash ("" for a bare name), and the name.
std::pair<std::string, std::string> split_path(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {"", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// A temporary file in `directory`: unnamed where the file system allows it (the answer's name is
// then empty), otherwise a hidden named one. Answers -1 with errno set on failure.
int create_temporary(const std::string& directory, std::string& name) {
    name.clear();
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    // EISDIR: a kernel without O_TMPFILE; EOPNOTSUPP: a file system without it.
    if (errno != EISDIR && errno != EOPNOTSUPP && errno != EINVAL) return -1;
    std::string pattern = directory + std::string(temporary_prefix) + "XXXXXX" + std::string(temporary_suffix);
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    const int named = ::mkostemps(temporary.data(), static_cast<int>(temporary_suffix.size()), O_CLOEXEC);
    if (named < 0) return -1;
    // mkstemp creates 0600; a job file should get the permissions any new file would.
    if (::fchmod(named, 0666 & ~current_umask()) != 0) {
        const int error_number = errno;
        ::close(named);
        ::unlink(temporary.data());
        errno = error_number;
        return -1;
    }
    name = temporary.data();
    return named;
}

}  // namespace

std::unique_ptr<HT_Output_Stream> open_stdout(std::size_t buffer_size, Waits waits, std::string& error) {
    const std::string label = "standard output";
    struct stat info {};
    if (::fstat(STDOUT_FILENO, &info) != 0) {
        error = error_for(label, errno);
        return nullptr;
    }
    const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
    const Descriptor_Stream::Traits traits{false, S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode),
                                           flags < 0 || (flags & O_NONBLOCK) == 0, S_ISREG(info.st_mode)};
    return std::make_unique<Descriptor_Stream>("-", label, buffer_size, STDOUT_FILENO, traits, std::move(waits));
}

std::unique_ptr<HT_Output_Stream> open_path(const std::string& path, std::size_t buffer_size, Waits waits,
                                            std::string& error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            error = error_for(path, EISDIR);
            return nullptr;
        }
        if (!S_ISREG(info.st_mode))
            return open_in_place(path, S_ISFIFO(info.st_mode), buffer_size, std::move(waits), error);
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

    const auto [directory, name] = split_path(target);
    if (name.empty()) {
        error = error_for(path, EISDIR);
        return nullptr;
    }
    std::string temporary;
    const int fd = create_temporary(directory, temporary);
    if (fd < 0) {
        error = error_for(path, errno);
        return nullptr;
    }
    // A file that is replaced keeps its permissions (a private configuration stays private).
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
        ::fchmod(fd, existing.st_mode & 07777) != 0) {
        error = error_for(path, errno);
        ::close(fd);
        if (!temporary.empty()) ::unlink(temporary.c_str());
        return nullptr;
    }
    return std::make_unique<Temporary_File_Stream>(path, buffer_size, fd, directory, std::move(temporary),
                                                   std::move(target), std::move(waits));
}

}  // namespace ht_output_detail

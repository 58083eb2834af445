/*
 * Opens a path for reading if it names a regular file, and reads such a file whole into a string
 * under a byte limit. The type is tested by path before the open, since opening a device can
 * itself have effects, and again on the descriptor, because the path may name something else by
 * then. Both functions explain a failure in `reason` and leave it untouched on success; the reader
 * gets its descriptor from the opener.
 */
#include "host/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a file";
}

std::string not_regular(mode_t mode) { return std::string("not a regular file (") + kind_of(mode) + ")"; }

// The MiB part appears only for whole multiples of 2^20: 2097152 gives "2097152 bytes (2 MiB)",
// 1500 just "1500 bytes".
std::string limit_text(std::uint64_t max_bytes) {
    std::string text = std::to_string(max_bytes) + " bytes";
    if (max_bytes % (std::uint64_t{1} << 20) == 0) text += " (" + std::to_string(max_bytes >> 20) + " MiB)";
    return text;
}

std::string too_large(const std::string& size, std::uint64_t max_bytes) {
    return size + "; files larger than " + limit_text(max_bytes) + " are refused";
}

// Closes its descriptor on every way out of a scope; a negative `fd` owns nothing. A copy would
// close the same descriptor twice.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

int HT_Open_Regular_File(const std::string& path, std::string& reason) {
    // c_str() would end at the NUL, and the system would open a shorter name than the one given.
    if (path.find('\0') != std::string::npos) {
        reason = "the file name holds a NUL character";
        return -1;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        reason = std::strerror(errno);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = not_regular(info.st_mode);
        return -1;
    }
    // Non-blocking, so that a FIFO put in the file's place since the stat cannot hold the open;
    // the descriptor is checked again and made blocking for reading.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        reason = std::strerror(errno);
        return -1;
    }
    Descriptor opened{fd};
    if (::fstat(fd, &info) != 0) {
        reason = std::strerror(errno);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = not_regular(info.st_mode);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        reason = std::strerror(errno);
        return -1;
    }
    // Leaving -1 behind keeps the destructor from closing what the caller now owns and must close.
    return std::exchange(opened.fd, -1);
}

// After a failure part way, `text` keeps the chunks already appended, so it counts only when the
// result is `read`.
HT_File_Read HT_Read_Regular_File(const std::string& path, std::uint64_t max_bytes, std::string& text,
                                  std::string& reason) {
    text.clear();
    Descriptor file{HT_Open_Regular_File(path, reason)};
    if (file.fd < 0) return HT_File_Read::cannot_be_read;
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
        reason = std::strerror(errno);
        return HT_File_Read::cannot_be_read;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > max_bytes) {
        reason = too_large(std::to_string(size) + " bytes", max_bytes);
        return HT_File_Read::too_large;
    }
    text.reserve(static_cast<std::size_t>(size));
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(file.fd, chunk, sizeof chunk);
        if (got == 0) return HT_File_Read::read;
        if (got < 0) {
            // A signal came before any data, so repeating the read loses nothing.
            if (errno == EINTR) continue;
            reason = std::string("read failed: ") + std::strerror(errno);
            return HT_File_Read::cannot_be_read;
        }
        // A file that grows while it is read is held to the same limit.
        if (text.size() + static_cast<std::size_t>(got) > max_bytes) {
            reason = too_large("more than " + limit_text(max_bytes), max_bytes);
            return HT_File_Read::too_large;
        }
        text.append(chunk, static_cast<std::size_t>(got));
    }
}

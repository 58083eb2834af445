/*
 * Keeps the rows of a picture in an unnamed temporary file, or in m_memory when no such file could
 * be made, which a negative m_file marks. Rows are added at the end by append_rows or extend_to,
 * and m_rows, guarded by m_mutex, counts them. write_row and read_row accept just the rows counted
 * so far and reach the file by offset, so there they need the mutex for the count alone.
 */
#include "host/picture_spool.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// An unnamed file in the temporary directory: it goes with its descriptor, however the
// program ends.
int temporary_file() {
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp");
#ifdef O_TMPFILE
    // Some file systems refuse O_TMPFILE, so a failure here leads on to the named file below.
    const int fd = ::open(path.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
#endif
    path += "/trv8-picture-XXXXXX";
    // mkostemp writes the chosen name into `path`, and unlink removes that name at once; the open
    // descriptor keeps the file alive.
    const int named = ::mkostemp(path.data(), O_CLOEXEC);
    if (named >= 0) ::unlink(path.c_str());
    return named;
}

// pwrite and pread move at most what they can; these go on until all is moved.
bool write_all(int fd, const void* data, std::size_t size, off_t at) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, p, size, at);
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes moved counts as failure too, or the loop might never end.
        if (n <= 0) return false;
        p += n, size -= static_cast<std::size_t>(n), at += n;
    }
    return true;
}
bool read_all(int fd, void* data, std::size_t size, off_t at) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::pread(fd, p, size, at);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the end of the file: a row not there in full is a failure, though part of
        // `data` may already be overwritten.
        if (n <= 0) return false;
        p += n, size -= static_cast<std::size_t>(n), at += n;
    }
    return true;
}

}  // namespace

HT_Picture_Spool::HT_Picture_Spool(std::int32_t width) : m_width(width < 0 ? 0 : width), m_file(temporary_file()) {}

HT_Picture_Spool::~HT_Picture_Spool() {
    if (m_file >= 0) ::close(m_file);
}

bool HT_Picture_Spool::append_rows(const HT_RGB32* rows, std::int32_t count) {
    if (count <= 0) return count == 0;
    std::lock_guard lock(m_mutex);
    const std::size_t size = row_bytes() * static_cast<std::size_t>(count);
    if (m_file < 0) {
        m_memory.insert(m_memory.end(), rows, rows + size / sizeof(HT_RGB32));
    } else if (!write_all(m_file, rows, size, static_cast<off_t>(row_bytes() * static_cast<std::size_t>(m_rows)))) {
        // m_rows stays as it was, so the next append starts at the same offset and overwrites
        // whatever part got written.
        return false;
    }
    m_rows += count;
    return true;
}

bool HT_Picture_Spool::extend_to(std::int32_t count) {
    std::lock_guard lock(m_mutex);
    if (count <= m_rows) return true;
    const std::size_t size = row_bytes() * static_cast<std::size_t>(count);
    if (m_file < 0) {
        m_memory.resize(size / sizeof(HT_RGB32), HT_RGB32{0, 0, 0, 0});  // as the file reads
    } else {
        // The file grows without being written: the rows not yet there read as zeros.
        int result;
        do result = ::ftruncate(m_file, static_cast<off_t>(size));
        while (result < 0 && errno == EINTR);
        if (result < 0) return false;
    }
    m_rows = count;
    return true;
}

bool HT_Picture_Spool::write_row(std::int32_t y, const HT_RGB32* row) {
    // rows() takes m_mutex itself, so it comes before the lock below; the check still holds
    // afterwards because m_rows never falls.
    if (y < 0 || y >= rows()) return false;
    const std::size_t at = row_bytes() * static_cast<std::size_t>(y);
    if (m_file >= 0) return write_all(m_file, row, row_bytes(), static_cast<off_t>(at));
    // Adding rows can move m_memory, so the copy needs the mutex.
    std::lock_guard lock(m_mutex);
    std::memcpy(m_memory.data() + at / sizeof(HT_RGB32), row, row_bytes());
    return true;
}

std::int32_t HT_Picture_Spool::rows() const {
    std::lock_guard lock(m_mutex);
    return m_rows;
}

bool HT_Picture_Spool::read_row(std::int32_t y, HT_RGB32* out) {
    if (y < 0 || y >= rows()) return false;
    const std::size_t at = row_bytes() * static_cast<std::size_t>(y);
    if (m_file >= 0) return read_all(m_file, out, row_bytes(), static_cast<off_t>(at));
    std::lock_guard lock(m_mutex);
    std::memcpy(out, m_memory.data() + at / sizeof(HT_RGB32), row_bytes());
    return true;
}

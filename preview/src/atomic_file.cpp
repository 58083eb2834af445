/*
 * Writes go through stdio into a hidden temporary file in the destination's own directory. The
 * first error is kept in error_, and every later step is skipped once it is set. commit() then
 * flushes, syncs, closes and renames, in that order, and the destructor removes the temporary file
 * if commit() did not get that far.
 */
#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace trv8::preview {

namespace {

mode_t default_mode()
{
    // umask can only be read by setting it, so it is put back at once. A mask of 022 gives mode
    // 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path destination) : destination_(std::move(destination))
{
    // The same directory keeps both names on one filesystem, which rename needs.
    const std::filesystem::path directory = destination_.has_parent_path() ? destination_.parent_path() : ".";
    std::string hidden = ".";  // appended to, not "." + name: GCC 12 at -O3 warns on that (-Wrestrict)
    hidden += destination_.filename().string();
    hidden += ".XXXXXX";
    std::string name = (directory / hidden).string();
    const int fd = mkstemp(name.data());
    if (fd < 0) fail("cannot be written", errno);
    temporary_ = name;
    fchmod(fd, default_mode());  // mkstemp's 0600 would make a preview private to its writer
    file_ = fdopen(fd, "wb");
    if (!file_) {
        const int error = errno;
        close(fd);
        fail("cannot be written", error);
    }
}

AtomicFile::~AtomicFile()
{
    if (file_) std::fclose(file_);
    if (!committed_ && !temporary_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

void AtomicFile::fail(const char* what, int error)
{
    throw std::runtime_error(destination_.string() + ": " + what + ": " + std::strerror(error));
}

bool AtomicFile::write(const void* bytes, std::size_t count)
{
    if (error_ != 0) return false;
    // A short write may leave errno at 0, and error_ must not stay 0 then, so EIO stands in.
    if (count > 0 && std::fwrite(bytes, 1, count, file_) != count) error_ = errno != 0 ? errno : EIO;
    return error_ == 0;
}

void AtomicFile::throw_if_failed()
{
    if (error_ != 0) fail("cannot be written", error_);
}

void AtomicFile::commit()
{
    if (error_ == 0 && std::fflush(file_) != 0) error_ = errno;
    // EINVAL means that the file cannot be synced at all, which is not a failed write.
    if (error_ == 0 && fsync(fileno(file_)) != 0 && errno != EINVAL) error_ = errno;
    const int closed = std::fclose(file_);
    // Cleared before anything can throw, so that the destructor does not close the file again.
    file_ = nullptr;
    if (error_ == 0 && closed != 0) error_ = errno;
    if (error_ != 0) fail("cannot be written", error_);
    if (std::rename(temporary_.c_str(), destination_.c_str()) != 0) fail("cannot be put in place", errno);
    committed_ = true;
}

cairo_status_t write_to_atomic_file(void* file, const unsigned char* bytes, unsigned int count)
{
    return static_cast<AtomicFile*>(file)->write(bytes, count) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace trv8::preview

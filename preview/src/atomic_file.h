// A file written beside its destination and renamed into place only when it is complete, so a
// failed write (a full disk) never leaves the destination cut short.
#pragma once

#include <cairo.h>

#include <cstdio>
#include <filesystem>

namespace trv8::preview {

class AtomicFile {
public:
    // Throws std::runtime_error naming the file when no file can be made beside it.
    explicit AtomicFile(std::filesystem::path destination);
    ~AtomicFile();  // removes the unfinished file unless committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // False once a write has failed; the reason is kept for commit().
    bool write(const void* bytes, std::size_t count);
    // Throws std::runtime_error with the reason when a write has failed.
    void throw_if_failed();
    // Flushes to the disk and renames into place; throws std::runtime_error naming the
    // destination and the reason when any write failed.
    void commit();

private:
    [[noreturn]] void fail(const char* what, int error);

    std::filesystem::path destination_;
    std::filesystem::path temporary_;
    std::FILE* file_ = nullptr;
    int error_ = 0;  // errno of the first failed write
    bool committed_ = false;
};

// cairo's write function for a stream into an AtomicFile (the closure).
cairo_status_t write_to_atomic_file(void* file, const unsigned char* bytes, unsigned int count);

}  // namespace trv8::preview

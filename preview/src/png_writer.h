// A PNG file written row by row from RGB24 cairo surfaces, so that a page can be written one
// band at a time; the file goes beside its destination and is renamed into place by finish().
#pragma once

#include <cairo.h>

#include <filesystem>
#include <memory>

#include "atomic_file.h"

namespace trv8::preview {

class PngWriter {
public:
    // Throws std::runtime_error naming the file when it cannot be made.
    PngWriter(const std::filesystem::path& destination, int width, int height);
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // The surface's first `rows` rows, next in the picture.
    void write_rows(cairo_surface_t* rgb24, int rows);
    // After the last row; throws std::runtime_error naming the file and the reason.
    void finish();

private:
    [[noreturn]] void fail();

    std::filesystem::path destination_;
    AtomicFile file_;
    struct Png;
    std::unique_ptr<Png> png_;
    int width_;
};

}  // namespace trv8::preview

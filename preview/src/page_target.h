// Where the canvas paints each page: picture pages (kept or handed on one at a time) or the
// pages of a PDF document, vectors kept as vectors.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "atomic_file.h"
#include "preview/preview.h"

namespace trv8::preview {

class PageTarget {
public:
    virtual ~PageTarget() = default;
    // A picture has a pixel budget; a document does not.
    virtual bool limits_pixels() const = 0;
    // A page `width` x `height` pixels at `dpi`, painted in pixels.
    virtual cairo_surface_t* begin_page(int width, int height, double dpi) = 0;
    // The page as painted; `number` counts from 1.
    virtual void end_page(cairo_surface_t* page, int number) = 0;
};

// Picture pages: `wanted` is kept (0 keeps none), and every page goes to `sink` if there is one.
class PictureTarget : public PageTarget {
public:
    PictureTarget(int wanted, PageSink sink);
    bool limits_pixels() const override { return true; }
    cairo_surface_t* begin_page(int width, int height, double dpi) override;
    void end_page(cairo_surface_t* page, int number) override;
    Picture take_kept() { return std::move(kept_); }

private:
    int wanted_;
    PageSink sink_;
    double dpi_ = 0;
    Picture kept_;
};

// One PDF document of every page, written beside its destination and put in place by finish().
class PdfTarget : public PageTarget {
public:
    explicit PdfTarget(const std::filesystem::path& destination);
    ~PdfTarget() override;
    bool limits_pixels() const override { return false; }
    cairo_surface_t* begin_page(int width, int height, double dpi) override;
    void end_page(cairo_surface_t* page, int number) override;
    // Throws std::runtime_error naming the file when it cannot be written.
    void finish();

private:
    std::filesystem::path destination_;
    AtomicFile file_;
    cairo_surface_t* document_ = nullptr;
};

}  // namespace trv8::preview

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

// What a page may measure: a picture held whole has a pixel budget, a picture painted in bands
// only cairo's side limit, a document neither.
enum class PixelLimit { None, Side, SideAndTotal };

class PageTarget {
public:
    virtual ~PageTarget() = default;
    virtual PixelLimit pixel_limit() const = 0;
    // A page `width` x `height` pixels at `dpi`, painted in pixels.
    virtual cairo_surface_t* begin_page(int width, int height, double dpi) = 0;
    // The page as painted; `number` counts from 1.
    virtual void end_page(cairo_surface_t* page, int number) = 0;
};

// Picture pages: `wanted` is kept (0 keeps none), and every page goes to `sink` if there is one.
class PictureTarget : public PageTarget {
public:
    PictureTarget(int wanted, PageSink sink);
    PixelLimit pixel_limit() const override { return PixelLimit::SideAndTotal; }
    cairo_surface_t* begin_page(int width, int height, double dpi) override;
    void end_page(cairo_surface_t* page, int number) override;
    Picture take_kept() { return std::move(kept_); }

private:
    int wanted_;
    PageSink sink_;
    double dpi_ = 0;
    Picture kept_;
};

// One band of rows of one page: `rows_budget` pixels at most, from row `first_row` on. Other
// pages, and the rows outside the band, are painted nowhere (a one-pixel surface), so that
// memory stays one band whatever the sheet and resolution.
class BandTarget : public PageTarget {
public:
    BandTarget(int page, int first_row, long long pixel_budget);
    ~BandTarget() override;
    PixelLimit pixel_limit() const override { return PixelLimit::Side; }
    cairo_surface_t* begin_page(int width, int height, double dpi) override;
    void end_page(cairo_surface_t* page, int number) override;

    // Once the page has been painted: its size, and the band with its row count.
    bool found() const { return band_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    cairo_surface_t* band() const { return band_; }
    int band_rows() const { return band_rows_; }

private:
    int page_;
    int first_row_;
    long long budget_;
    int begun_ = 0;
    int width_ = 0, height_ = 0, band_rows_ = 0;
    cairo_surface_t* band_ = nullptr;
};

// One PDF document of every page, written beside its destination and put in place by finish().
class PdfTarget : public PageTarget {
public:
    explicit PdfTarget(const std::filesystem::path& destination);
    ~PdfTarget() override;
    PixelLimit pixel_limit() const override { return PixelLimit::None; }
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

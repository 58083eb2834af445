// Where the canvas paints each page: picture pages (kept or handed on one at a time) or the
// pages of a PDF document, vectors kept as vectors.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <functional>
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

// One band of rows of one page, or the first band of every page: `pixel_budget` pixels at most,
// from row `first_row` on, each handed to the sink when its page ends. Other pages, and the rows
// outside the band, are painted nowhere (a one-pixel surface), so that memory stays one band
// whatever the sheet and resolution.
struct Band {
    int page = 0;
    cairo_surface_t* rows = nullptr;
    int row_count = 0;
    int width = 0, height = 0;  // of the whole page
};
using BandSink = std::function<void(const Band&)>;

class BandTarget : public PageTarget {
public:
    // `page` 0 takes every page.
    BandTarget(int page, int first_row, long long pixel_budget, BandSink sink);
    PixelLimit pixel_limit() const override { return PixelLimit::Side; }
    cairo_surface_t* begin_page(int width, int height, double dpi) override;
    void end_page(cairo_surface_t* page, int number) override;

private:
    bool taken(int number) const { return page_ == 0 || number == page_; }

    int page_;
    int first_row_;
    long long budget_;
    BandSink sink_;
    int begun_ = 0;
    Band band_;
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

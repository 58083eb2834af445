// What the plotter would print of a document against what MuPDF's own rasteriser shows of it:
// the job's preview and MuPDF's rendering of the page agree in where there is ink and in the
// colour of filled areas. The least overlap of ink each fixture must reach lies a little below
// what the conversion gives (0.99 for lines and areas, 0.88 to 0.97 for text, 0.93 for the
// photos at 50 dpi).
#include <cairo.h>
#include <mupdf/fitz.h>

#include <cmath>
#include <fstream>

#include "document_fixtures.h"
#include "plot_fixture.h"
#include "preview/preview.h"

namespace trv8::test {
namespace {

constexpr double dpi = 50;
// A4 paper, its printable area 5 mm inside each edge: the page at actual size, centred.
constexpr double margin_mm = 5;

struct Rgb {
    int r = 255, g = 255, b = 255;
};

// A picture as rows of colours, y downwards.
struct Raster {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    Rgb at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    bool ink(int x, int y) const {
        Rgb p = at(x, y);
        return 0.299 * p.r + 0.587 * p.g + 0.114 * p.b < 235;
    }
};

Raster preview_of(const std::vector<std::uint8_t>& job) {
    preview::Preview preview = preview::render_preview(job, {dpi});
    Raster r{preview.picture.width(), preview.picture.height(), {}};
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            preview::Rgb p = preview.picture.pixel(x, y);
            r.pixels.push_back({p.r, p.g, p.b});
        }
    return r;
}

// MuPDF's rendering of the document's first page, cut to the printable area.
Raster mupdf_rendering(const std::string& bytes, const char* magic, int width, int height) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_register_document_handlers(ctx);
    Raster r{width, height, {}};
    fz_try(ctx) {
        fz_stream* stream = fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        fz_document* doc = fz_open_document_with_stream(ctx, magic, stream);
        fz_drop_stream(ctx, stream);
        float k = float(dpi / 72), shift = float(margin_mm / 25.4 * dpi);
        fz_matrix ctm = fz_concat(fz_scale(k, k), fz_translate(-shift, -shift));
        fz_pixmap* pix = fz_new_pixmap(ctx, fz_device_rgb(ctx), width, height, nullptr, 0);
        fz_clear_pixmap_with_value(ctx, pix, 255);
        fz_device* dev = fz_new_draw_device(ctx, fz_identity, pix);
        fz_page* page = fz_load_page(ctx, doc, 0);
        fz_run_page(ctx, page, dev, ctm, nullptr);
        fz_close_device(ctx, dev);
        fz_drop_device(ctx, dev);
        fz_drop_page(ctx, page);
        const unsigned char* s = fz_pixmap_samples(ctx, pix);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned char* p = s + y * fz_pixmap_stride(ctx, pix) + 3 * x;
                r.pixels.push_back({p[0], p[1], p[2]});
            }
        fz_drop_pixmap(ctx, pix);
        fz_drop_document(ctx, doc);
    }
    fz_catch(ctx) { ADD_FAILURE() << "MuPDF: " << fz_caught_message(ctx); }
    fz_drop_context(ctx);
    return r;
}

double ink_iou(const Raster& a, const Raster& b) {
    long both = 0, either = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            bool p = a.ink(x, y), q = b.ink(x, y);
            both += p && q;
            either += p || q;
        }
    return either == 0 ? 1 : double(both) / double(either);
}

// The mean colour of a square of pixels around a point given in page millimetres.
Rgb mean_colour(const Raster& r, double x_mm, double y_mm, int half = 2) {
    int cx = int(std::lround((x_mm - margin_mm) / 25.4 * dpi)), cy = int(std::lround((y_mm - margin_mm) / 25.4 * dpi));
    long sr = 0, sg = 0, sb = 0, n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x) {
            Rgb p = r.at(x, y);
            sr += p.r, sg += p.g, sb += p.b, ++n;
        }
    return {int(sr / n), int(sg / n), int(sb / n)};
}

struct Fidelity_Case {
    const char* name;
    std::string (*document)();
    const char* magic;
    const char* file;
    double min_iou;
    // Points (page mm) inside filled areas whose colour must match MuPDF's, and by how much
    // each component may differ: vector fills get the nearest pen, images the driver's
    // dithered raster, which prints dark colours lighter.
    std::vector<std::pair<double, double>> filled;
    int colour_tolerance = 45;
};

std::string lines_pdf() { return pdf_document(210, 297, {paint_lines}); }
std::string areas_pdf() { return pdf_document(210, 297, {paint_areas}); }
std::string text_pdf() { return pdf_document(210, 297, {paint_text}); }
std::string photo_pdf() { return pdf_document(210, 297, {paint_photo}); }
std::string gradient_pdf() { return pdf_document(210, 297, {paint_gradient}); }
std::string lines_svg() { return svg_document(210, 297, paint_lines); }
std::string areas_svg() { return svg_document(210, 297, paint_areas); }
std::string text_svg() { return svg_document(210, 297, paint_text); }
std::string shapes_xps() {
    // 1/96 inch units: a filled rectangle with a hole (even-odd), a stroked path and a curve.
    return xps_document(210, 297,
                        "<Path Fill=\"#FF008000\" Data=\"F 0 M 100,100 L 400,100 400,400 100,400 Z M 200,200 L 300,200 "
                        "300,300 200,300 Z\"/>"
                        "<Path Stroke=\"#FF000000\" StrokeThickness=\"4\" Data=\"M 100,500 L 700,500\"/>"
                        "<Path Stroke=\"#FFC00000\" StrokeThickness=\"3\" Data=\"M 100,700 C 300,550 500,850 700,700\"/>");
}

void write_side_by_side(const Raster& a, const Raster& b, const fs::path& path) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, a.width + b.width, a.height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width + b.width; ++x) {
            Rgb p = x < a.width ? a.at(x, y) : b.at(x - a.width, y);
            reinterpret_cast<std::uint32_t*>(data + y * stride)[x] = std::uint32_t(p.r << 16 | p.g << 8 | p.b);
        }
    cairo_surface_mark_dirty(surface);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
}

class Fidelity : public Document_Plot, public ::testing::WithParamInterface<Fidelity_Case> {};

TEST_P(Fidelity, ThePreviewShowsWhatMuPDFShows) {
    const Fidelity_Case& c = GetParam();
    std::string bytes = c.document();
    Plot_Run run = plot(write(c.file, bytes));
    ASSERT_EQ(run.status, 0) << run.err;
    Raster preview = preview_of(job());
    Raster mupdf = mupdf_rendering(bytes, c.magic, preview.width, preview.height);
    double iou = ink_iou(preview, mupdf);
    EXPECT_GE(iou, c.min_iou);
    for (auto [x, y] : c.filled) {
        Rgb p = mean_colour(preview, x, y), m = mean_colour(mupdf, x, y);
        EXPECT_NEAR(p.r, m.r, c.colour_tolerance) << "at " << x << ", " << y << " mm";
        EXPECT_NEAR(p.g, m.g, c.colour_tolerance) << "at " << x << ", " << y << " mm";
        EXPECT_NEAR(p.b, m.b, c.colour_tolerance) << "at " << x << ", " << y << " mm";
    }
    // The two pictures side by side, to look at when they disagree.
    if (HasFailure()) write_side_by_side(preview, mupdf, fs::temp_directory_path() / (std::string("fidelity_") + c.name + ".png"));
}

INSTANTIATE_TEST_SUITE_P(
    Documents, Fidelity,
    ::testing::Values(
        Fidelity_Case{"lines_pdf", lines_pdf, "application/pdf", "lines.pdf", 0.95, {}},
        Fidelity_Case{"areas_pdf", areas_pdf, "application/pdf", "areas.pdf", 0.97, {{30, 30}, {55, 55}, {145, 55}, {60, 140}}},
        Fidelity_Case{"text_pdf", text_pdf, "application/pdf", "text.pdf", 0.8, {}},
        Fidelity_Case{"photo_pdf", photo_pdf, "application/pdf", "photo.pdf", 0.85, {{80, 60}, {30, 90}}, 80},
        Fidelity_Case{"gradient_pdf", gradient_pdf, "application/pdf", "gradient.pdf", 0.95, {{30, 50}, {170, 50}, {100, 160}}},
        Fidelity_Case{"lines_svg", lines_svg, "image/svg+xml", "lines.svg", 0.95, {}},
        Fidelity_Case{"areas_svg", areas_svg, "image/svg+xml", "areas.svg", 0.97, {{30, 30}, {55, 55}, {145, 55}}},
        Fidelity_Case{"text_svg", text_svg, "image/svg+xml", "text.svg", 0.8, {}},
        Fidelity_Case{"shapes_xps", shapes_xps, "application/vnd.ms-xpsdocument", "shapes.xps", 0.95,
                      {{30, 30}, {100 / 96.0 * 25.4 + 3, 100 / 96.0 * 25.4 + 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trv8::test

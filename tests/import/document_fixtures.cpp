/*
 * Builds small PDF, SVG and XPS documents in memory and returns their bytes as strings, along with
 * painters that supply known page content. PDF and SVG pages are drawn by callbacks on a cairo
 * context already scaled to millimetres, and cairo streams the result into the string. The XPS
 * package is written by hand as an uncompressed zip around page markup from the caller. A finished
 * PDF can then be passed through MuPDF to get a password-protected copy. The functions share no
 * changing state, so documents can be made in any order.
 */
#include "document_fixtures.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace trv8::test {

namespace {

// `closure` is the std::string being filled. The length is passed on because the data may contain
// zero bytes, at which a C string would stop.
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Each page gets a fresh context, so colours, dashes or clips set by one painter do not reach the
// next. Destroying the context leaves the surface to the caller.
void draw_page(cairo_surface_t* surface, const Page_Painter& painter) {
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, points_per_mm, points_per_mm);
    painter(cr);
    cairo_show_page(cr);
    cairo_destroy(cr);
}

// A zip entry, stored: the local header, then its bytes; the central record is kept for later.
struct Zip {
    std::string bytes, central;
    int count = 0;

    // Zip numbers are little-endian, so the low byte goes first: 0x1234 becomes 34 12.
    static void put16(std::string& s, unsigned v) { s += char(v & 0xFF), s += char(v >> 8 & 0xFF); }
    static void put32(std::string& s, std::uint32_t v) { put16(s, v & 0xFFFF), put16(s, v >> 16); }

    void add(const std::string& name, const std::string& data) {
        auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
        // Taken before the header is appended, because the central record must point at the start
        // of this entry's local header.
        auto offset = static_cast<std::uint32_t>(bytes.size());
        // Signature, version needed, flags, method 0 (stored), time and date. Storing the data as
        // it is makes the compressed and uncompressed sizes below equal.
        put32(bytes, 0x04034b50), put16(bytes, 20), put16(bytes, 0), put16(bytes, 0), put16(bytes, 0), put16(bytes, 0);
        put32(bytes, crc), put32(bytes, std::uint32_t(data.size())), put32(bytes, std::uint32_t(data.size()));
        put16(bytes, unsigned(name.size())), put16(bytes, 0);
        bytes += name + data;
        // Repeats the local header's values with a few more fields and ends with the offset, by
        // which readers find the entry. Field order and widths are fixed by the zip format, so a
        // missing put16 would shift all that follows.
        put32(central, 0x02014b50), put16(central, 20), put16(central, 20), put16(central, 0), put16(central, 0);
        put16(central, 0), put16(central, 0), put32(central, crc), put32(central, std::uint32_t(data.size()));
        put32(central, std::uint32_t(data.size())), put16(central, unsigned(name.size())), put16(central, 0);
        put16(central, 0), put16(central, 0), put16(central, 0), put32(central, 0), put32(central, offset);
        central += name;
        ++count;
    }
    // The central directory starts right where the entries end, so bytes.size() serves as its
    // offset. The members stay unchanged, as the end record is added to a copy.
    std::string finished() const {
        std::string out = bytes + central;
        put32(out, 0x06054b50), put16(out, 0), put16(out, 0), put16(out, unsigned(count)), put16(out, unsigned(count));
        put32(out, std::uint32_t(central.size())), put32(out, std::uint32_t(bytes.size())), put16(out, 0);
        return out;
    }
};

}  // namespace

std::string pdf_document(double width_mm, double height_mm, const std::vector<Page_Painter>& pages) {
    std::string out;
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(append, &out, width_mm * points_per_mm, height_mm * points_per_mm);
    for (const Page_Painter& page : pages) draw_page(surface, page);
    // cairo may write the end of the file only on finish, so this has to come before `out` is
    // returned. `out` must also outlive the surface that writes into it.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return out;
}

std::string svg_document(double width_mm, double height_mm, const Page_Painter& page) {
    std::string out;
    cairo_surface_t* surface =
        cairo_svg_surface_create_for_stream(append, &out, width_mm * points_per_mm, height_mm * points_per_mm);
    // The surface is sized in points, so the file is made to state points instead of relying on
    // cairo's default unit.
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PT);
    draw_page(surface, page);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return out;
}

// `page_content` goes into the page as raw XML, so the caller must escape it and use XPS units of
// 1/96 inch. Page sizes are rounded to whole units: 210 mm gives 793.7 and becomes 794.
std::string xps_document(double width_mm, double height_mm, const std::string& page_content) {
    auto units = [](double mm) { return std::to_string(std::lround(mm / 25.4 * 96)); };
    Zip zip;
    // Each part's type is looked up by its file extension, so a part with a new extension needs
    // its own entry here.
    zip.add("[Content_Types].xml",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><Types "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"fdseq\" ContentType=\"application/vnd.ms-package.xps-fixeddocumentsequence+xml\"/>"
            "<Default Extension=\"fdoc\" ContentType=\"application/vnd.ms-package.xps-fixeddocument+xml\"/>"
            "<Default Extension=\"fpage\" ContentType=\"application/vnd.ms-package.xps-fixedpage+xml\"/></Types>");
    // Readers follow a chain from here: relationships, document sequence, document, page. Each
    // target must match the name of a zip entry, apart from its leading slash.
    zip.add("_rels/.rels",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><Relationships "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
            "Type=\"http://schemas.microsoft.com/xps/2005/06/fixedrepresentation\" Target=\"/FixedDocSeq.fdseq\" "
            "Id=\"R0\"/></Relationships>");
    zip.add("FixedDocSeq.fdseq",
            "<FixedDocumentSequence xmlns=\"http://schemas.microsoft.com/xps/2005/06\">"
            "<DocumentReference Source=\"/Documents/1/FixedDoc.fdoc\"/></FixedDocumentSequence>");
    zip.add("Documents/1/FixedDoc.fdoc",
            "<FixedDocument xmlns=\"http://schemas.microsoft.com/xps/2005/06\">"
            "<PageContent Source=\"/Documents/1/Pages/1.fpage\"/></FixedDocument>");
    zip.add("Documents/1/Pages/1.fpage", "<FixedPage xmlns=\"http://schemas.microsoft.com/xps/2005/06\" Width=\"" +
                                             units(width_mm) + "\" Height=\"" + units(height_mm) +
                                             "\" xml:lang=\"en\">" + page_content + "</FixedPage>");
    return zip.finished();
}

void paint_lines(cairo_t* cr) {
    // Butt caps add nothing at the ends, so each line is exactly 160 mm long.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    const double widths[] = {0.25, 0.5, 1, 2, 4};
    for (int i = 0; i < 5; ++i) {
        cairo_set_line_width(cr, widths[i]);
        cairo_move_to(cr, 20, 20 + 12 * i);
        cairo_line_to(cr, 180, 20 + 12 * i);
        cairo_stroke(cr);
    }
    cairo_set_source_rgb(cr, 0.8, 0, 0);
    cairo_set_line_width(cr, 1);
    const double dashes[] = {6, 3};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_move_to(cr, 20, 90);
    cairo_line_to(cr, 180, 90);
    cairo_stroke(cr);
    const double odd[] = {7, 2, 1, 2, 1, 2};  // no host pattern is like it
    cairo_set_dash(cr, odd, 6, 0);
    cairo_move_to(cr, 20, 100);
    cairo_line_to(cr, 180, 100);
    cairo_stroke(cr);
    // Dashes stay set on the context until changed; without this the curve and the circle would be
    // dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_source_rgb(cr, 0, 0, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 20, 180);
    cairo_curve_to(cr, 60, 110, 140, 250, 180, 180);
    cairo_stroke(cr);
    // cairo_arc() joins itself to the current point if there is one. The stroke before it emptied
    // the path, so the circle has no stray line.
    cairo_arc(cr, 100, 230, 30, 0, 2 * M_PI);
    cairo_stroke(cr);
}

void paint_areas(cairo_t* cr) {
    // The same ring with a hole drawn both ways round: even-odd leaves the hole, non-zero
    // (both rings one way) fills it.
    for (int rule = 0; rule < 2; ++rule) {
        // The two figures start at x = 20 and x = 110, so with a width of 70 they lie 20 mm apart.
        double x = 20 + rule * 90;
        cairo_new_path(cr);
        cairo_rectangle(cr, x, 20, 70, 70);
        cairo_rectangle(cr, x + 20, 40, 30, 30);
        cairo_set_fill_rule(cr, rule == 0 ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_set_source_rgb(cr, 0, 0.5, 0);
        cairo_fill(cr);
    }
    // A disc seen through a square clip.
    cairo_save(cr);
    cairo_rectangle(cr, 40, 120, 60, 60);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.9, 0.2, 0.1);
    // The disc's centre is the corner (100, 180) of the clip square, so only the quarter towards
    // smaller x and y shows.
    cairo_arc(cr, 100, 180, 50, 0, 2 * M_PI);
    cairo_fill(cr);
    // A clip can only be made smaller, so going back to the saved state is how the painter gets
    // rid of it.
    cairo_restore(cr);
}

void paint_text(cairo_t* cr) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    // The context is scaled to millimetres, so this is 16 mm and not 16 points.
    cairo_set_font_size(cr, 16);
    cairo_move_to(cr, 20, 50);
    cairo_show_text(cr, "PLOT 1:50");
    cairo_set_font_size(cr, 10);
    cairo_move_to(cr, 20, 80);
    cairo_show_text(cr, "Sheet A-101 rev 3");
}

namespace {

// A photo-like picture: smooth colours with a dark disc, 120 x 80 pixels.
cairo_surface_t* photo() {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 120, 80);
    unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) {
            // The stride counts bytes and may include padding, so the row is found in bytes first
            // and `x` is added in whole pixels after the cast.
            auto* p = reinterpret_cast<std::uint32_t*>(data + y * stride) + x;
            bool disc = std::hypot(x - 60, y - 40) < 25;
            // All channels stay below 256 (red up to 239, green up to 199, blue up to 179), so
            // none spills into its neighbour when they are shifted together.
            std::uint32_t r = disc ? 40 : 200 + x / 3, g = disc ? 30 : 120 + y, b = disc ? 90 : 60 + x;
            *p = r << 16 | g << 8 | b;
        }
    // The pixels were written behind cairo's back, so it has to be told to drop anything cached.
    // The caller owns the returned surface and must destroy it.
    cairo_surface_mark_dirty(image);
    return image;
}

}  // namespace

void paint_photo(cairo_t* cr) {
    cairo_surface_t* image = photo();
    cairo_save(cr);
    cairo_translate(cr, 20, 20);
    cairo_scale(cr, 120.0 / 120, 80.0 / 80);  // 1 mm a pixel: coarser than the device
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 100, 160);
    cairo_rotate(cr, M_PI / 6);
    cairo_scale(cr, 0.6, 0.6);
    // Shifting the picture by half its size puts its centre on the origin, so it turns about (100,
    // 160). At 0.6 mm a pixel it measures 72 x 48 mm.
    cairo_set_source_surface(cr, image, -60, -40);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(image);
}

void paint_gradient(cairo_t* cr) {
    // The gradient runs over the same x range as the rectangle, so its left edge is pure red and
    // its right edge pure blue.
    cairo_pattern_t* linear = cairo_pattern_create_linear(20, 0, 180, 0);
    cairo_pattern_add_color_stop_rgb(linear, 0, 1, 0, 0);
    cairo_pattern_add_color_stop_rgb(linear, 1, 0, 0, 1);
    cairo_rectangle(cr, 20, 20, 160, 60);
    cairo_set_source(cr, linear);
    cairo_fill(cr);
    // The context holds its own reference to the source, so ours can be dropped here.
    cairo_pattern_destroy(linear);
    cairo_pattern_t* radial = cairo_pattern_create_radial(100, 160, 5, 100, 160, 50);
    cairo_pattern_add_color_stop_rgb(radial, 0, 1, 1, 0);
    cairo_pattern_add_color_stop_rgb(radial, 1, 0, 0.5, 0);
    cairo_arc(cr, 100, 160, 50, 0, 2 * M_PI);
    cairo_set_source(cr, radial);
    cairo_fill(cr);
    cairo_pattern_destroy(radial);
}

Page_Painter straight_line(double x, double y, double length_mm) {
    // Captured by value, because the painter is called after this function has returned.
    return [=](cairo_t* cr) {
        cairo_set_line_width(cr, 0.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + length_mm, y);
        cairo_stroke(cr);
    };
}

}  // namespace trv8::test

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstring>

namespace trv8::test {

std::string encrypted_pdf(const std::string& pdf, const std::string& password) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    std::string out;
    // fz_try is built on setjmp. Without volatile, the value assigned inside the block could be
    // lost when an error jumps to fz_always.
    fz_buffer* volatile buffer = nullptr;
    fz_try(ctx) {
        fz_stream* in = fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(pdf.data()), pdf.size());
        ::pdf_document* doc = pdf_open_document_with_stream(ctx, in);
        // The document keeps its own reference to the stream. The stream reads straight from
        // `pdf`, which therefore has to stay alive until the document is dropped.
        fz_drop_stream(ctx, in);
        buffer = fz_new_buffer(ctx, pdf.size() * 2);
        fz_output* output = fz_new_output_with_buffer(ctx, buffer);
        pdf_write_options options = pdf_default_write_options;
        options.do_encrypt = PDF_ENCRYPT_AES_256;
        // Minus one sets all permission bits, so nothing is restricted once the file is open.
        options.permissions = -1;
        // At most one byte less than the field is copied, so a longer password is cut.
        std::strncpy(options.upwd_utf8, password.c_str(), sizeof options.upwd_utf8 - 1);
        std::strncpy(options.opwd_utf8, "owner", sizeof options.opwd_utf8 - 1);
        pdf_write_document(ctx, doc, output, &options);
        // Closing pushes out what the output still holds, so it must come before the buffer is
        // read.
        fz_close_output(ctx, output);
        fz_drop_output(ctx, output);
        pdf_drop_document(ctx, doc);
        unsigned char* data = nullptr;
        std::size_t size = fz_buffer_storage(ctx, buffer, &data);
        // `data` points into the buffer's own memory, so the bytes are copied before fz_always
        // drops it.
        out.assign(reinterpret_cast<const char*>(data), size);
    }
    fz_always(ctx) fz_drop_buffer(ctx, buffer);
    fz_catch(ctx) throw std::runtime_error(fz_caught_message(ctx));
    fz_drop_context(ctx);
    return out;
}

}  // namespace trv8::test

/*
 * Opens a PDF, SVG or XPS held in memory through MuPDF and turns its pages into drawing
 * primitives. Opening settles the kind, the password and the page count; asking for a page records
 * it as a display list and measures its box and ink in millimetres; converting replays that list
 * through a Page_Converter into the caller's sink. Pages borrow the document's state and its one
 * MuPDF context, so the document must outlive them and they cannot be used from several threads at
 * once. MuPDF errors leave here as Input_Error, prefixed with the source name.
 */
#include "import/document.h"

#include "ink_bounds.h"
#include "mupdf_calls.h"
#include "page_converter.h"

namespace trv8::import {

namespace {

constexpr double mm_per_point = 25.4 / 72;

const char* mupdf_magic(File_Kind kind) {
    switch (kind) {
        case File_Kind::pdf: return "application/pdf";
        case File_Kind::svg: return "image/svg+xml";
        case File_Kind::xps: return "application/vnd.ms-xpsdocument";
        case File_Kind::drawing:
        case File_Kind::unknown: break;
    }
    return nullptr;
}

}  // namespace

struct Document_State {
    Mupdf_Context context;
    std::string bytes;  // the document reads from them as long as it is open
    std::string source_name;
    File_Kind kind = File_Kind::unknown;
    fz_document* document = nullptr;
    int pages = 0;

    // The body runs before the members are destroyed, so the document is dropped while its context
    // and the bytes it reads from still exist.
    ~Document_State() {
        if (document) fz_drop_document(context.get(), document);
    }
    [[noreturn]] void fail(const std::string& what) const { throw input::Input_Error(source_name + ": " + what); }
};

struct Page_State {
    // Borrowed, not owned: the destructor below reaches the context through it, so the document
    // state must still be alive when the page goes.
    const Document_State* document = nullptr;
    int number = 0;
    fz_rect bounds{};  // points
    Page_Geometry geometry;
    fz_display_list* list = nullptr;

    ~Page_State() {
        if (list) fz_drop_display_list(document->context.get(), list);
    }
    std::string place() const { return document->source_name + ": page " + std::to_string(number); }
};

namespace {

void open_document(Document_State& s, const std::string& password) {
    fz_context* ctx = s.context.get();
    const char* magic = mupdf_magic(s.kind);
    if (!magic) s.fail("not a PDF, SVG or XPS document, nor a JSON drawing");
    try {
        mupdf_call(ctx, [&] {
            // The stream is made outside the inner fz_try: if that fails there is nothing to drop,
            // and the error goes to mupdf_call. Once made, it is dropped on both paths, since an
            // open document holds its own reference.
            fz_stream* stream = fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(s.bytes.data()), s.bytes.size());
            fz_try(ctx) s.document = fz_open_document_with_stream(ctx, magic, stream);
            fz_always(ctx) fz_drop_stream(ctx, stream);
            fz_catch(ctx) fz_rethrow(ctx);
        });
    } catch (const Mupdf_Error& error) {
        s.fail(std::string("cannot be read as ") + std::string(kind_name(s.kind)) + ": " + error.what());
    }
    // Settled before the pages are counted, as an encrypted document cannot be read until it is
    // unlocked. A password given for a document that needs none is ignored.
    if (fz_needs_password(ctx, s.document)) {
        if (password.empty()) s.fail("the document is encrypted; give its password with --password");
        if (!fz_authenticate_password(ctx, s.document, password.c_str())) s.fail("the password is wrong");
    }
    try {
        mupdf_call(ctx, [&] { s.pages = fz_count_pages(ctx, s.document); });
    } catch (const Mupdf_Error& error) {
        s.fail(std::string("its pages cannot be read: ") + error.what());
    }
    if (s.pages <= 0) s.fail("the document has no pages");
}

Page_Box millimetres(fz_rect r, fz_rect page) {
    // Measured from the page's corner, which need not be at 0: with page.x0 = 10, a mark at x = 82
    // is 72 points in, so 25.4 mm.
    return {(r.x0 - page.x0) * mm_per_point, (r.y0 - page.y0) * mm_per_point, (r.x1 - page.x0) * mm_per_point,
            (r.y1 - page.y0) * mm_per_point};
}

void load_page(Page_State& p) {
    fz_context* ctx = p.document->context.get();
    fz_document* doc = p.document->document;
    fz_rect ink = fz_empty_rect;
    try {
        mupdf_call(ctx, [&] {
            // MuPDF counts pages from 0, callers from 1. The page itself is dropped once its list
            // is recorded; conversion needs just the list.
            fz_page* page = fz_load_page(ctx, doc, p.number - 1);
            fz_try(ctx) {
                p.bounds = fz_bound_page(ctx, page);
                p.list = fz_new_display_list_from_page(ctx, page);
            }
            fz_always(ctx) fz_drop_page(ctx, page);
            fz_catch(ctx) fz_rethrow(ctx);
        });
        // Kept out of the block above because it throws C++ exceptions, which must not cross an
        // fz_try. If it fails, the list already made is dropped by ~Page_State.
        ink = ink_bounds(ctx, p.list);
    } catch (const Mupdf_Error& error) {
        throw input::Input_Error(p.place() + ": cannot be read: " + error.what());
    }
    p.geometry.box = millimetres(p.bounds, p.bounds);
    fz_rect marks = fz_intersect_rect(ink, p.bounds);
    // Marks beyond the page's edge have been cut off. A blank page leaves the ink as it was
    // constructed.
    if (!fz_is_empty_rect(marks)) p.geometry.ink = millimetres(marks, p.bounds);
}

// Page points to window dots: to millimetres from the page's corner, then the placement.
fz_matrix page_to_window(fz_rect bounds, const Page_Placement& m) {
    double k = mm_per_point;
    // The last two terms take the page's corner out, so (bounds.x0, bounds.y0) lands exactly on
    // (m.e, m.f). With m.a = 10 dots per mm and no rotation, a point 72 points right of the corner
    // lands 254 dots right of m.e.
    return {float(m.a * k), float(m.b * k), float(m.c * k), float(m.d * k),
            float(m.e - m.a * k * bounds.x0 - m.c * k * bounds.y0), float(m.f - m.b * k * bounds.x0 - m.d * k * bounds.y0)};
}

}  // namespace

Document::Document(std::unique_ptr<Document_State> state) : m_state(std::move(state)) {}
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

Document Document::open(std::string bytes, std::string source_name, const std::string& password) {
    auto state = std::make_unique<Document_State>();
    state->kind = file_kind(bytes);
    // The bytes move into the heap state before MuPDF sees them, after the kind has been read from
    // them. The open document points into this string, so it must not be changed or moved again;
    // moving the Document moves just the pointer to the state.
    state->bytes = std::move(bytes);
    state->source_name = std::move(source_name);
    open_document(*state, password);
    return Document(std::move(state));
}

const std::string& Document::source_name() const { return m_state->source_name; }
File_Kind Document::kind() const { return m_state->kind; }
int Document::page_count() const { return m_state->pages; }

// Numbers run from 1 to page_count(). Nothing is cached: asking twice for a page loads it twice.
// The result stays valid when the Document is moved, but not after it is destroyed or assigned
// over.
Page Document::page(int number) const {
    if (number < 1 || number > m_state->pages)
        m_state->fail("page " + std::to_string(number) + " is out of range; the document has " +
                      std::to_string(m_state->pages) + (m_state->pages == 1 ? " page" : " pages"));
    auto state = std::make_unique<Page_State>();
    state->document = m_state.get();
    state->number = number;
    load_page(*state);
    return Page(std::move(state));
}

Page::Page(std::unique_ptr<Page_State> state) : m_state(std::move(state)) {}
Page::Page(Page&&) noexcept = default;
Page& Page::operator=(Page&&) noexcept = default;
Page::~Page() = default;

int Page::number() const { return m_state->number; }
const Page_Geometry& Page::geometry() const { return m_state->geometry; }

// Leaves the recorded list untouched, so a page can be converted again with another placement or
// window.
std::size_t Page::convert(const Page_Placement& placement, const Window& window, const input::Drawing_Limits& limits,
                          const Primitive_Sink& sink) const {
    const Page_State& p = *m_state;
    fz_context* ctx = p.document->context.get();
    Conversion_Context context;
    context.place = p.place();
    context.limits = limits;
    context.sink = &sink;
    // A hundredth of an inch is 0.254 mm, so 10 dots per mm give 2.54 dots. The horizontal
    // resolution stands for both directions.
    context.dots_per_hundredth = 0.254 * window.dots_per_mm_x;
    context.window = Dot_Bounds{0, 0, double(window.width), double(window.height)};
    Page_Converter converter(ctx, context);
    fz_matrix ctm = page_to_window(p.bounds, placement);
    fz_device* device = converter.device();
    try {
        try {
            mupdf_call(ctx, [&] {
                fz_run_display_list(ctx, p.list, device, ctm, fz_infinite_rect, nullptr);
                fz_close_device(ctx, device);
            });
        } catch (const Mupdf_Error&) {
            // When the converter has stored a failure, that is the real cause and is rethrown
            // below; the MuPDF error is then a mere consequence. Without one, the MuPDF error goes
            // on to the outer catch, which adds the page.
            if (!converter.failure()) throw;
        }
        // What stopped the device (the list's player ends quietly on the abort it raised).
        if (converter.failure()) std::rethrow_exception(converter.failure());
        // Reached after the device has closed without a failure, and outside mupdf_call, so a C++
        // exception from it unwinds normally.
        converter.finish();
    } catch (const Mupdf_Error& error) {
        throw input::Input_Error(p.place() + ": cannot be drawn: " + error.what());
    }
    return converter.primitives();
}

}  // namespace trv8::import

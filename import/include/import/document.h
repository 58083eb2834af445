#pragma once
// Documents (PDF, SVG, XPS) opened with MuPDF, and their pages made into the drawing's
// primitives: vectors where the document has vectors, images for what vectors cannot show.
// What each kind of content becomes is documented in docs/documents.md.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "import/placement.h"
#include "input/drawing.h"

namespace trv8::import {

// What a file holds, told by its first bytes, not by its name: a PDF, SVG or XPS document;
// text that is empty or opens with { or [ is taken for a JSON drawing; anything else is of no
// known kind.
enum class File_Kind { drawing, pdf, svg, xps, unknown };
File_Kind file_kind(std::string_view bytes);
// "PDF", "SVG", "XPS", "JSON drawing", "unknown".
std::string_view kind_name(File_Kind kind);

// Each primitive of a page as it is made, in drawing order.
using Primitive_Sink = std::function<void(input::Primitive&&)>;

class Page;
struct Document_State;
struct Page_State;

class Document {
public:
    // Opens a PDF, SVG or XPS document from its bytes; `password` opens an encrypted PDF.
    // Throws input::Input_Error naming `source_name` when the file is of no known kind, is
    // damaged beyond repair, or the password is missing or wrong.
    static Document open(std::string bytes, std::string source_name, const std::string& password = {});

    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;
    ~Document();

    const std::string& source_name() const;
    File_Kind kind() const;
    int page_count() const;
    // Page `number`, counted from 1, read into a display list; the page lives no longer than
    // the document. Throws input::Input_Error for a number out of range or a page that cannot
    // be read.
    Page page(int number) const;

private:
    explicit Document(std::unique_ptr<Document_State> state);
    std::unique_ptr<Document_State> m_state;
};

class Page {
public:
    Page(Page&&) noexcept;
    Page& operator=(Page&&) noexcept;
    ~Page();

    int number() const;
    // The page's box and the bounds of its marks, in millimetres from its top-left corner; no
    // marks: nothing on the page would print.
    const Page_Geometry& geometry() const;

    // Hands the page's content, placed by `placement` on `window`, to `sink` as primitives;
    // answers how many. Throws input::Input_Error naming the file and the page when the page
    // breaks the limits or cannot be drawn.
    std::size_t convert(const Page_Placement& placement, const Window& window, const input::Drawing_Limits& limits,
                        const Primitive_Sink& sink) const;

private:
    explicit Page(std::unique_ptr<Page_State> state);
    std::unique_ptr<Page_State> m_state;
    friend class Document;
};

}  // namespace trv8::import

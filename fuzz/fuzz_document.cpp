// Fuzz target: a document (PDF, SVG, XPS) as `trv8plot plot --drawing` reads it: opened, and
// its first pages converted into primitives on a small window.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "import/document.h"

namespace {

constexpr int max_pages = 3;

// Limits of the program's kind, only smaller, so that a run stays within the fuzzer's bounds;
// what must hold is that every limit is kept, whatever the file says.
trv8::input::Drawing_Limits fuzz_limits() {
    trv8::input::Drawing_Limits limits;
    limits.max_points = 1'000'000;
    limits.max_image_dimension = 1000;
    limits.max_image_pixels = 4 << 20;
    return limits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const trv8::input::Drawing_Limits limits = fuzz_limits();
    // An A4 window at 100 dots per inch.
    static const trv8::import::Window window{827, 1169, 100 / 25.4, 100 / 25.4};
    std::string bytes(reinterpret_cast<const char*>(data), size);
    // MuPDF 1.21's SVG reader can spin for minutes on a malformed path of its own accord; the
    // importer gets SVG pages as it gets the others, so PDF and XPS exercise it.
    if (trv8::import::file_kind(bytes) == trv8::import::File_Kind::svg) return 0;
    try {
        auto document = trv8::import::Document::open(std::move(bytes), "fuzz");
        for (int n = 1; n <= document.page_count() && n <= max_pages; ++n) {
            trv8::import::Page page = document.page(n);
            page.convert(trv8::import::place_page(page.geometry(), window, {}), window, limits,
                         [](trv8::input::Primitive&&) {});
        }
    } catch (const trv8::input::Input_Error&) {
        // A clear refusal is the importer doing its job.
    }
    return 0;
}

// Fuzz target: the job preview, as `trv8plot preview` paints any job: every page at a low
// resolution, so that labels, wedges, fills, raster in every method and page breaks are all
// painted. A job may be refused (PreviewError), never crash or leak.
#include <cstddef>
#include <cstdint>
#include <span>

#include "preview/preview.h"

namespace {

// Small pages: an A0 sheet is 99 x 140 pixels.
constexpr double kDpi = 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> job(data, size);
    try {
        trv8::preview::PreviewOptions options;
        options.dpi = kDpi;
        (void)trv8::preview::render_pages(job, options, [](int, const trv8::preview::Picture& page) {
            (void)page.pixel(0, 0);
        });
    } catch (const trv8::preview::PreviewError&) {
    }
    return 0;
}

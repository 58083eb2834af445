/*
 * Looks the media name up through CUPS, has CUPS fill in a PWG header for it, and writes one white
 * page with a black rectangle row by row, ending at the first row that fails.
 */
#include "pwg_page.h"

#include <cups/raster.h>
#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace printer_app_test {

bool write_pwg_page(const std::filesystem::path& file, const Pwg_Page& page) {
    pwg_media_t* media = pwgMediaForPWG(page.media.c_str());
    if (!media) return false;
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    cups_raster_t* raster = cupsRasterOpen(fd, CUPS_RASTER_WRITE_PWG);
    cups_page_header2_t header;
    bool ok = raster && cupsRasterInitPWGHeader(&header, media, page.type.c_str(), page.dpi, page.dpi, "one-sided",
                                                 "normal") &&
              cupsRasterWriteHeader2(raster, &header);
    const unsigned channels = header.cupsBitsPerPixel / 8;
    std::vector<unsigned char> line(header.cupsBytesPerLine);
    for (unsigned y = 0; ok && y < header.cupsHeight; ++y) {
        std::fill(line.begin(), line.end(), 255);
        // The fractions scale with the header's size: with top 0.25, bottom 0.5 and 3508 rows,
        // rows 877 to 1753 carry ink, 877 in all. Left and right work the same way on the width.
        if (y >= page.top * header.cupsHeight && y < page.bottom * header.cupsHeight)
            for (auto x = static_cast<unsigned>(page.left * header.cupsWidth); x < page.right * header.cupsWidth; ++x)
                for (unsigned c = 0; c < channels; ++c) line[x * channels + c] = 0;
        ok = cupsRasterWritePixels(raster, line.data(), header.cupsBytesPerLine) == header.cupsBytesPerLine;
    }
    if (raster) cupsRasterClose(raster);
    ::close(fd);
    return ok;
}

}  // namespace printer_app_test

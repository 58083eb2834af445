/*
 * Draws one test page, white with a black rectangle, as a PWG raster or a URF file. Both writers
 * look the media name up first, so an unknown name gives false before a file is created, and both
 * ask the same pixel test. The PWG writer hands libcups one line at a time; the URF writer encodes
 * the whole file in a string and writes it at the end.
 */
#include "pwg_page.h"

#include <cups/raster.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <vector>

namespace printer_app_test {

namespace {

// Whether a pixel of the page lies in its black block.
bool in_block(const Pwg_Page& page, unsigned width, unsigned height, unsigned x, unsigned y) {
    // The right and bottom edges are exclusive: on a page 2480 pixels wide, 0.25 to 0.5 covers x
    // 620 to 1239.
    return y >= page.top * height && y < page.bottom * height && x >= static_cast<unsigned>(page.left * width) &&
           x < page.right * width;
}

// Most significant byte first: 2480 becomes 00 00 09 B0.
void put_u32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
}

// One line of 8-bit gray pixels as URF runs: a count byte n below 128 repeats the next pixel
// n + 1 times.
void put_line(std::string& out, const std::vector<unsigned char>& line) {
    for (std::size_t x = 0; x < line.size();) {
        // A run stops at 128 pixels, which keeps the count byte below 128: 300 equal pixels give
        // counts 127, 127 and 43.
        std::size_t run = 1;
        while (x + run < line.size() && run < 128 && line[x + run] == line[x]) ++run;
        out += static_cast<char>(run - 1);
        out += static_cast<char>(line[x]);
        x += run;
    }
}

}  // namespace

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
        // The buffer is reused, so without this the block would run on to the bottom of the page.
        std::fill(line.begin(), line.end(), 255);
        for (unsigned x = 0; x < header.cupsWidth; ++x)
            if (in_block(page, header.cupsWidth, header.cupsHeight, x, y))
                for (unsigned c = 0; c < channels; ++c) line[x * channels + c] = 0;
        ok = cupsRasterWritePixels(raster, line.data(), header.cupsBytesPerLine) == header.cupsBytesPerLine;
    }
    if (raster) cupsRasterClose(raster);
    ::close(fd);
    return ok;
}

bool write_urf_page(const std::filesystem::path& file, const Pwg_Page& page) {
    pwg_media_t* media = pwgMediaForPWG(page.media.c_str());
    if (!media || page.type != "sgray_8") return false;
    // PWG sizes are in hundredths of millimetres.
    const auto width = static_cast<unsigned>(media->width * page.dpi / 2540);
    const auto height = static_cast<unsigned>(media->length * page.dpi / 2540);
    // The explicit length keeps the closing zero byte.
    std::string out("UNIRAST", 8);
    put_u32(out, 1);
    std::string header(32, '\0');
    header[0] = 8;  // bits per pixel
    header[1] = 0;  // sGray
    header[2] = 1;  // one-sided
    header[3] = 4;  // normal quality
    std::string size;
    put_u32(size, width);
    put_u32(size, height);
    put_u32(size, static_cast<std::uint32_t>(page.dpi));
    // Width, height and resolution take bytes 12 to 23, and the header stays 32 bytes long.
    header.replace(12, 12, size);
    out += header;
    std::vector<unsigned char> line(width), previous;
    unsigned repeats = 0;
    auto flush = [&] {
        if (previous.empty()) return;
        out += static_cast<char>(repeats - 1);  // the line once more for each count above 0
        put_line(out, previous);
    };
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) line[x] = in_block(page, width, height, x, y) ? 0 : 255;
        // The count byte holds repeats - 1, so one group stands for at most 256 lines: 877 equal
        // lines make groups of 256, 256, 256 and 109.
        if (line == previous && repeats < 256) {
            ++repeats;
            continue;
        }
        flush();
        previous = line;
        repeats = 1;
    }
    // The last group is still pending when the loop ends.
    flush();
    std::ofstream stream(file, std::ios::binary);
    stream << out;
    return static_cast<bool>(stream);
}

}  // namespace printer_app_test

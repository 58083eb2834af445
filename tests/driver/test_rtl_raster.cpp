// RTL raster transfer: the header of each raster mode, rows as planes or contone rows, blank
// rows as Y offsets, compression chosen per transfer, rows far wider than a page, and the
// trailer.
#include <numeric>

#include "raster_fixture.h"

namespace trv8::test {
namespace {

using Writes = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;
// Expected output is built from this escape byte. Each string in a Writes list is one separate
// write, so the tests fix how commands and data are split as well as their bytes.
const std::string E = "\x1b";

// Opens a raster of 10 rows at 120, 60 and 600 dpi, feeds it rows and compares either the raw
// writes from take() or the rows decoded from written(). Calling take() right after begin()
// discards the header, so the next take() holds only what the rows produced.
class Rtl_Raster : public Raster_Test {
protected:
    void begin(const Raster_Mode& mode, std::int32_t width = 16, bool merge = false) {
        configure(mode);
        start();
        // Set before begin_raster(), because the header it writes already depends on the merge
        // flag.
        driver->m_raster.merge = merge;
        driver->begin_raster(width, 10, 120, 60, 600);
    }
    // The pixel count comes from the data, so a row may be narrower or wider than the raster. The
    // last three arguments are the colour for set bits in one-bit rows and stay zero for 24-bit
    // ones.
    void send_rgb(const Bytes& rgb) {
        driver->send_raster_row(static_cast<std::int32_t>(rgb.size() / 3), rgb.data(), 24, 0, 0, 0);
    }
    void send_gray(std::size_t n, std::uint8_t v) { send_rgb(Bytes(3 * n, v)); }
    // The escapes and transfers of the raster body, as text without their data.
    std::vector<std::string> body() {
        // Collecting starts after the command that opens the raster and stops with the one that
        // closes it, which is included. For a raster still open it runs to the end of the output.
        std::vector<std::string> texts;
        bool inside = false;
        for (const decoder::Piece& p : decode_bytes(written())) {
            if (p.is_escape("*r", 'A'))
                inside = true;
            else if (inside)
                texts.push_back(p.text);
            if (p.is_escape("*r", 'C')) break;
        }
        return texts;
    }
};

// Data is built from numbers because a string made from a literal would stop at the first zero
// byte.
std::string bytes_of(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// The merge flag changes two commands, the MC instruction before RTL is entered and the *v#N after
// it. The mode decides the image data block and the palette. Lists are compared whole, so order
// and number formatting count too.
TEST_F(Rtl_Raster, HeaderByMode) {
    const Writes common_start = {E + "%1A", E + "*p0P"};
    const Writes geometry = {E + "*r16s10T", E + "*t120h60V", E + "*b2M", E + "*t600R"};
    Writes gray_ramp;
    for (int n = 0; n < 256; ++n) {
        const std::string v = std::to_string(n);
        gray_ramp.push_back(E + "*v" + v + "A" + E + "*v" + v + "B" + E + "*v" + v + "C" + E + "*v" + v + "I");
    }
    // Each index bit removes one component: bit 0 blue, bit 1 green, bit 2 red. Index 5 (binary
    // 101) thus has neither blue nor red and is green, and index 7 is black. Components are padded
    // to three digits here, unlike in the monochrome palette.
    const Writes eight = {E + "*v255a255b255c0I", E + "*v255a255b000c1I", E + "*v255a000b255c2I",
                          E + "*v255a000b000c3I", E + "*v000a255b255c4I", E + "*v000a255b000c5I",
                          E + "*v000a000b255c6I", E + "*v000a000b000c7I"};
    const struct {
        const char* name;
        Raster_Mode mode;
        bool merge;
        Writes image_data, palette;
    } cases[] = {
        {"dithered monochrome", dithered_mono, false, {}, {E + "*v255a255b255c0I", E + "*v0a0b0c1I"}},
        {"dithered colour, merged", dithered_color, true, {}, eight},
        {"dithered by depth 8", {4, 8, 1}, false, {}, eight},
        {"no depth object, colour", {4, std::nullopt, 1}, false, {}, eight},
        {"contone colour", contone_color, false, {E + "*v6W", bytes_of({0, 3, 8, 8, 8, 8})}, {}},
        {"contone gray, merged", contone_mono, true, {E + "*v6W", bytes_of({0, 1, 255, 8, 8, 8})}, gray_ramp},
    };
    for (const auto& c : cases) {
        renew();
        begin(c.mode, 16, c.merge);
        Writes expected{c.merge ? "MC1,168;" : "TR0MC0;"};
        expected.insert(expected.end(), common_start.begin(), common_start.end());
        expected.push_back(E + (c.merge ? "*v0N" : "*v1N"));
        expected.push_back(E + "&a0N");
        expected.insert(expected.end(), c.image_data.begin(), c.image_data.end());
        expected.insert(expected.end(), geometry.begin(), geometry.end());
        expected.insert(expected.end(), c.palette.begin(), c.palette.end());
        expected.push_back(E + "*r3A");
        EXPECT_EQ(expected, take()) << c.name;
    }
}

// White rows in a dithered mode write nothing and are only counted. The next row with ink first
// sends the count as a single offset, here 3, and then itself.
TEST_F(Rtl_Raster, BlankRowsBecomeOneYOffsetBeforeTheNextRow) {
    begin(dithered_mono);
    take();
    for (int i = 0; i < 3; ++i) send_gray(16, 255);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(3, driver->m_raster.pending_blank_rows);
    send_gray(16, 0);
    // PackBits would code this row as the same two bytes, 255 (repeat twice) and 255, so only the
    // 0 before the m shows that the row went out raw.
    EXPECT_EQ((Writes{E + "*b3Y", E + "*b0m2W", bytes_of({255, 255})}), take());  // a repeat of 2 saves nothing
    EXPECT_EQ(4, driver->m_raster.row_number);                                    // blank rows advance the phase too
}

// Blank rows still pending when the raster ends have no later row to carry them, so end_raster()
// must write their offset before the closing *rC.
TEST_F(Rtl_Raster, TrailingBlankRowsGoOutJustBeforeTheEnd) {
    for (const Raster_Mode& mode : {dithered_mono, dithered_color}) {
        renew();
        begin(mode);
        send_gray(16, 0);
        send_gray(16, 255);
        send_gray(16, 255);
        take();
        driver->end_raster();
        const Writes trailer = take();
        // Guards the iterator range below. Only the first four writes are compared; what follows
        // them is checked in the test of the merge state and pen position.
        ASSERT_GE(trailer.size(), 4u);
        EXPECT_EQ((Writes{E + "*b2Y", E + "*rC", E + "*p1P", E + "%0B"}), Writes(trailer.begin(), trailer.begin() + 4));
    }
}

// A device fills the rows a Y offset skips with zero, which in contone modes is black.
TEST_F(Rtl_Raster, ContoneWhiteRowsAreSentAsWhiteRowsNeverSkipped) {
    const struct {
        const char* name;
        Raster_Mode mode;
        Bytes white, black;  // the rows as sent
    } cases[] = {
        {"contone colour", contone_color, Bytes(48, 255), Bytes(48, 0)},
        {"contone gray", contone_mono, Bytes(16, 255), Bytes(16, 0)},
    };
    for (const auto& c : cases) {
        renew();
        begin(c.mode);
        // White comes first, last and twice in a row, so a skip at the start, in the middle or at
        // the end would show.
        for (std::uint8_t v : {255, 0, 255, 255, 0, 255}) send_gray(16, v);
        driver->end_raster();
        const Read_Raster r = read_raster(written());
        ASSERT_EQ(6u, r.rows.size()) << c.name;
        const std::vector<Bytes> white{c.white}, black{c.black};
        EXPECT_EQ((std::vector<std::vector<Bytes>>{white, black, white, white, black, white}), r.rows) << c.name;
        EXPECT_EQ((std::vector<int>(6, 2)), r.methods) << c.name;  // white rows compress as any row
        // Looks at the raw commands, because read_raster() turns offsets into empty rows.
        for (const decoder::Piece& p : decode_bytes(written())) EXPECT_FALSE(p.is_escape("*b", 'Y')) << c.name;
    }
}

TEST_F(Rtl_Raster, TheEndRestoresTheMergeStateAndThePenPosition) {
    set_capability(*host, setting_key::Optional_HPGL2_Cmds_Supported, 128);
    begin(dithered_mono);
    // Values other than zero, so that the zeros checked below prove a reset by end_raster().
    driver->m_current_x = 100, driver->m_current_y = 200;
    take();
    driver->end_raster();
    EXPECT_EQ((Writes{E + "*rC", E + "*p1P", E + "%0B", "MC0", "TR0"}), take());
    EXPECT_EQ(0, driver->m_current_x);
    EXPECT_EQ(0, driver->m_current_y);
    driver->end_raster();  // no raster open: nothing
    EXPECT_TRUE(take().empty());
}

TEST_F(Rtl_Raster, EachTransferIsCompressedOnlyWhenThatIsShorter) {
    begin(dithered_color, 32);
    take();
    // Yellow: no ink in the first two planes, ink throughout the third.
    Bytes yellow;
    for (int i = 0; i < 32; ++i) yellow.insert(yellow.end(), {255, 255, 0});
    send_rgb(yellow);
    // A plane of 32 pixels is 4 bytes. PackBits writes four equal bytes as 253 (repeat 4 times)
    // and the byte, 2 bytes instead of 4, so method 2 is chosen. V sends a plane and W the last
    // one, which ends the row.
    EXPECT_EQ((Writes{E + "*b0m0V", E + "*b2m2V", bytes_of({253, 0}), E + "*b2m2V", bytes_of({253, 0}), E + "*b2m2W",
                      bytes_of({253, 255})}),
              take());
    // Black where the bits of 1, 2, 3, 4 are set: four different bytes, sent raw.
    renew();
    begin(dithered_mono, 32);
    take();
    Bytes pattern(96, 255);
    // Bits run from the highest down: pixel 7 gives 1 in byte 0, pixel 14 gives 2 in byte 1,
    // pixels 22 and 23 give 2 + 1 = 3 in byte 2, and pixel 29 gives 4 in byte 3. Four unlike bytes
    // would need a fifth in PackBits for the count.
    for (int k : {7, 14, 22, 23, 29}) pattern[3 * k] = pattern[3 * k + 1] = pattern[3 * k + 2] = 0;
    send_rgb(pattern);
    EXPECT_EQ((Writes{E + "*b0m4W", bytes_of({1, 2, 3, 4})}), take());
}

// Twenty pixels take 3 bytes a plane, with the spare 4 bits left without ink. The black row is
// therefore FF FF F0, which packing would lengthen to 4 bytes, so it goes out raw.
TEST_F(Rtl_Raster, ColourDitheredRowsStartWithAnEmptyPlane) {
    begin(dithered_color, 20);
    for (int row = 0; row < 3; ++row) send_gray(20, static_cast<std::uint8_t>(40 * row));
    EXPECT_EQ(
        (std::vector<std::string>{E + "*b0m0V", E + "*b0m3V", E + "*b0m3V", E + "*b0m3W", E + "*b0m0V", E + "*b0m3V",
                                  E + "*b0m3V", E + "*b0m3W", E + "*b0m0V", E + "*b0m3V", E + "*b0m3V", E + "*b0m3W"}),
        body());
    const Read_Raster r = read_raster(written());
    ASSERT_EQ(3u, r.rows.size());
    for (std::size_t row = 0; row < 3; ++row) {
        ASSERT_EQ(4u, r.rows[row].size());
        EXPECT_TRUE(r.rows[row][0].empty());
        // The dither pattern depends on the row number, so the reference planes need the same
        // number the driver reached.
        const auto planes =
            dithered_planes(Bytes(60, static_cast<std::uint8_t>(40 * row)), static_cast<int>(row), true);
        // The driver's planes are shifted by one, because the empty plane comes first.
        for (int j = 0; j < 3; ++j) EXPECT_EQ(planes[j], r.rows[row][j + 1]) << row << " " << j;
    }
}

// Rows of 2 and 3 pixels in a raster 16 wide go out at their own length, without padding. In gray
// each pixel becomes one byte: pure red 76, pure blue 28, and a neutral 100 stays 100.
TEST_F(Rtl_Raster, ContoneRowsCarryComponentsOrGrayBytes) {
    const struct {
        const char* name;
        Raster_Mode mode;
        Bytes row, sent;
    } cases[] = {
        {"colour interleaved", contone_color, {10, 20, 30, 40, 50, 60}, {10, 20, 30, 40, 50, 60}},
        {"gray by weights", contone_mono, {255, 0, 0, 0, 0, 255, 100, 100, 100}, {76, 28, 100}},
    };
    for (const auto& c : cases) {
        renew();
        begin(c.mode);
        send_rgb(c.row);
        const Read_Raster r = read_raster(written());
        ASSERT_EQ(1u, r.rows.size()) << c.name;
        EXPECT_EQ((std::vector<Bytes>{c.sent}), r.rows[0]) << c.name;
        EXPECT_EQ(0, driver->m_raster.row_number) << c.name;  // the plotter halftones contone rows
    }
}

TEST_F(Rtl_Raster, RowTypesUnpackBitsIndicesAndColours) {
    begin(contone_color);
    driver->set_raster_palette_entry(0, 0, 0, 0);  // index 0 is white whatever the table says
    driver->set_raster_palette_entry(1, 2, 3, 5);
    const Bytes bits{0xA0}, indices{5, 0};
    // For one-bit rows the count is in bytes: 1 gives eight pixels. 0xA0 is 1010 0000, so pixels 0
    // and 2 take the colour 9, 8, 7 and the other six are white.
    driver->send_raster_row(1, bits.data(), 1, 9, 8, 7);
    driver->send_raster_row(2, indices.data(), 8, 0, 0, 0);
    driver->send_raster_row(1, indices.data() + 1, 8, 0, 0, 0);  // index 0 only: a white row
    send_gray(1, 0);
    const Read_Raster r = read_raster(written());
    ASSERT_EQ(4u, r.rows.size());
    Bytes first(24, 255);
    for (int k : {0, 2}) first[3 * k] = 9, first[3 * k + 1] = 8, first[3 * k + 2] = 7;
    EXPECT_EQ(first, r.rows[0][0]);
    EXPECT_EQ((Bytes{1, 2, 3, 255, 255, 255}), r.rows[1][0]);
    EXPECT_EQ((Bytes{255, 255, 255}), r.rows[2][0]);
    EXPECT_EQ((Bytes{0, 0, 0}), r.rows[3][0]);
}

TEST_F(Rtl_Raster, RowsOf40000PixelsAreSentWhole) {
    for (const Raster_Mode& mode : {dithered_mono, dithered_color, contone_color}) {
        renew();
        begin(mode, 40000);
        Bytes row(3 * 40000);
        // Every pixel is gray, since i / 3 is the same for its three bytes, and the values repeat
        // only after 251 pixels, so a lost or shifted stretch is noticed.
        for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<std::uint8_t>((i / 3) * 13 % 251);
        send_rgb(row);
        driver->end_raster();
        const Read_Raster r = read_raster(written());
        ASSERT_EQ(1u, r.rows.size());
        if (mode.depth_code == 3) {
            EXPECT_EQ(row, r.rows[0][0]);
        } else {
            const bool color = mode.color_code == 4;
            const auto planes = dithered_planes(row, 0, color);
            const auto& sent = r.rows[0];
            ASSERT_EQ(color ? 4u : 1u, sent.size());
            EXPECT_EQ(planes[0], sent[color ? 1 : 0]);
            if (color) {
                EXPECT_EQ(planes[2], sent[3]);
            }
        }
    }
}

TEST_F(Rtl_Raster, ARowWiderThanTheRasterIsCutAtTheBuffers) {
    begin(contone_mono, 20);
    // The buffers hold 32 pixels for a width of 20, so the other 168 of these 200 are dropped.
    send_gray(200, 0);
    const Read_Raster r = read_raster(written());
    ASSERT_EQ(1u, r.rows.size());
    EXPECT_EQ(Bytes(32, 0), r.rows[0][0]);  // the width rounded up to whole words
}

TEST_F(Rtl_Raster, NoBuffersNoRaster) {
    configure(dithered_mono);
    start();
    // The faults stay on through the row and the end, so both calls meet a raster that never
    // opened and must write nothing; not even a header may go out.
    HT_Allocation_Faults::fail_after(0);
    driver->begin_raster(100, 10, 120, 60, 600);
    send_gray(100, 0);
    driver->end_raster();
    HT_Allocation_Faults::clear();
    EXPECT_TRUE(take().empty());
}

}  // namespace
}  // namespace trv8::test

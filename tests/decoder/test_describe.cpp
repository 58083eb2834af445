// The readable listing: one line per piece, control bytes named, data summarised.
#include <sstream>

#include "job_bytes.h"

namespace trv8::decoder::test {
namespace {

// One row of the table: bytes is decoded as a whole job, and the piece at index has to print as
// exactly this line, spaces included. Bytes before or after that piece show that its offset and
// its end are right.
struct DescribeCase {
    const char* name;
    std::string bytes;
    std::size_t index;  // the piece described
    std::string line;
};

class Describe : public ::testing::TestWithParam<DescribeCase> {};

TEST_P(Describe, OneLine)
{
    // The pieces are used after decode_text has returned and its byte buffer is gone, so a Piece
    // has to own the text and data that describe prints.
    const DescribeCase& c = GetParam();
    const auto pieces = decode_text(c.bytes);
    // Too few pieces must stop the case here, since indexing past the end is undefined behaviour
    // and not a failed check.
    ASSERT_LT(c.index, pieces.size());
    EXPECT_EQ(describe(pieces[c.index]), c.line);
}

// The offset is right-aligned in eight columns: in PUPA10,20 the PA starts at byte 2. With frac 1
// the encoded 3 and -4 are halved to 1.5 and -2. In raster_transfer the byte 2 announces three
// literals, a, b and c, and 0xFE repeats x three times, so the row of 6 bytes equals the 6
// transferred by coincidence. The last argument makes test names from the case names, which must
// therefore be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Describe,
    ::testing::Values(
        DescribeCase{"universal_exit", ESC + "%-12345X", 0, "       0  PJL  <ESC>%-12345X  universal exit"},
        DescribeCase{"pjl_line", "@PJL SET OUTBIN=LOWER\r\n", 0, "       0  PJL  @PJL SET OUTBIN=LOWER<CR><LF>"},
        DescribeCase{"device_escape", DEV + "!-1,1,2@GL2" + ESC + " ", 0,
                     "       0  DEV  <ESC><DC2>!-1,1,2@GL2<ESC><SP>"},
        DescribeCase{"short_device_escape", DEV + "80 ", 0, "       0  DEV  <ESC><DC2>80<SP>  short form"},
        DescribeCase{"device_command", "MS-1,96,10;", 0, "       0  DEV  MS-1,96,10;"},
        DescribeCase{"hpgl_with_offset", "PUPA10,20", 1, "       2  HPGL PA 10,20"},
        DescribeCase{"hpgl_terminated", "SP0;IW;", 0, "       0  HPGL SP 0;"},
        DescribeCase{"hpgl_no_parameters", "SP0;IW;", 1, "       4  HPGL IW;"},
        DescribeCase{"label", "LBab\x03", 0, "       0  HPGL LB ab<ETX>"},
        DescribeCase{"polyline_encoded",
                     "PE7<=" + pe_number(100, true) + pe_number(200, true) + "=" + pe_number(10, true) +
                         pe_number(-5, true) + ";",
                     0, "       0  HPGL PE7 pen-up abs (100,200) abs (10,-5);"},
        DescribeCase{"polyline_encoded_pen_and_fraction",
                     "PE:" + pe_number(3, false) + ">" + pe_number(1, false) + pe_number(3, false) +
                         pe_number(-4, false) + ";",
                     0, "       0  HPGL PE pen 3 frac 1 (1.5,-2);"},
        DescribeCase{"polyline_encoded_malformed", "PE=" + pe_number(5, false) + ";", 0,
                     "       0  HPGL PE abs;  [malformed: run ends inside a value]"},
        DescribeCase{"separator", ";\r\n", 0, "       0  HPGL ;<CR><LF>"},
        DescribeCase{"escape", ESC + "*r3A", 0, "       0  RTL  <ESC>*r3A  start raster graphics"},
        DescribeCase{"escape_combined", ESC + "*r100s50T", 0,
                     "       0  RTL  <ESC>*r100s50T  source width 100, source height 50"},
        DescribeCase{"reset", ESC + "E", 0, "       0  RTL  <ESC>E  reset"},
        DescribeCase{"palette", ESC + "*v255a0b128c3I", 0, "       0  RTL  <ESC>*v255a0b128c3I  palette 3 = (255,0,128)"},
        DescribeCase{"raster_transfer", ESC + "*b2m6W" + raw({2, 'a', 'b', 'c', 0xFE, 'x'}), 0,
                     "       0  RTL  <ESC>*b2m6W  transfer 6 bytes, method 2 -> row 6 bytes"},
        DescribeCase{"raster_plane", ESC + "*b0m0V", 0, "       0  RTL  <ESC>*b0m0V  plane 0 bytes, method 0 -> row 0 bytes"},
        DescribeCase{"raster_truncated", ESC + "*b10W" + "abc", 0,
                     "       0  RTL  <ESC>*b10W  transfer 10 bytes (3 present), method 0  [truncated]"},
        DescribeCase{"image_configuration", ESC + "*v6W" + raw({0, 3, 8, 8, 8, 8}), 0,
                     "       0  RTL  <ESC>*v6W  configure image data: colour space 0, encoding 3, bits/index 8, "
                     "bits/primary 8,8,8"},
        DescribeCase{"unknown", raw({0x00, 0x80, 'z'}), 0, "       0  ???? 3 bytes  <NUL><x80>z"},
        DescribeCase{"unknown_long_is_cut", std::string(40, '\x01'), 0,
                     "       0  ???? 40 bytes  " + [] {
                         // The first 32 of the 40 bytes are spelled out before the dots; the count
                         // in front still says 40.
                         std::string s;
                         for (int i = 0; i < 32; ++i) s += "<SOH>";
                         return s;
                     }() + "..."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Listing, OneLinePerPiece)
{
    // The raster data is two newlines: the decoder has to take them by the count 2 in the escape,
    // and the listing must not copy them out, or one piece would spread over several lines.
    const std::string job = ESC + "%-12345X@PJL\r\n" + "PA10,20" + ESC + "*b0m2W" + raw({'\n', '\n'});
    std::ostringstream out;
    print_listing(to_bytes(job), out);
    // Each offset is the sum of the lengths before it: 9 for the exit sequence, 9 + 6 = 15 after
    // @PJL with its line end, 15 + 7 = 22 after PA10,20.
    EXPECT_EQ(out.str(),
              "       0  PJL  <ESC>%-12345X  universal exit\n"
              "       9  PJL  @PJL<CR><LF>\n"
              "      15  HPGL PA 10,20\n"
              "      22  RTL  <ESC>*b0m2W  transfer 2 bytes, method 0 -> row 2 bytes\n");
}

TEST(Visible, ControlBytesAndSpaces)
{
    EXPECT_EQ(visible(raw({0x1B, 0x12, 'a', ' ', 0x7F, 0xE9, 0x0D, 0x0A})), "<ESC><DC2>a <DEL><xE9><CR><LF>");
    // With true as second argument the spaces are named too; by default, as in the check above, a
    // space stays a space.
    EXPECT_EQ(visible(" a ", true), "<SP>a<SP>");
}

}  // namespace
}  // namespace trv8::decoder::test

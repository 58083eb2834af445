// RTL/PCL escapes: parameterised forms, raster transfers, palettes, configure image data.
#include "job_bytes.h"

namespace trv8::decoder::test {
namespace {

struct EscapeCase {
    const char* name;
    std::string bytes;
    Kind kind;
    std::string prefix;
    // Values are kept as text so that a sign, a fraction or a missing value can be told apart:
    // "+100", "-20.5" and "" would be lost or blurred as numbers.
    std::vector<std::pair<char, std::string>> params;  // letter as written, value text
};

class Escapes : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escapes, ParameterisedForm)
{
    const EscapeCase& c = GetParam();
    const auto pieces = decode_text(c.bytes);
    ASSERT_EQ(pieces.size(), 1U);
    const Piece& p = pieces[0];
    EXPECT_EQ(p.kind, c.kind);
    // The piece spans the whole input, so no byte of a combined escape is left for a second piece.
    EXPECT_EQ(p.length, c.bytes.size());
    EXPECT_FALSE(p.truncated);
    EXPECT_FALSE(p.malformed) << p.note;
    EXPECT_EQ(p.esc_prefix(), c.prefix);
    std::vector<std::pair<char, std::string>> params;
    for (const EscParam& e : p.esc_params) params.emplace_back(e.letter, e.value_text);
    EXPECT_EQ(params, c.params);
}

// A lower-case letter lets another value follow under the same prefix, and an upper-case one ends
// the escape: *r100s50T holds s = 100 and T = 50. ESC E has no parameters, so its letter is the
// prefix itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, Escapes,
    ::testing::Values(
        EscapeCase{"universal_exit", ESC + "%-12345X", Kind::Uel, "%", {{'X', "-12345"}}},
        EscapeCase{"enter_rtl", ESC + "%1A", Kind::Escape, "%", {{'A', "1"}}},
        EscapeCase{"enter_hpgl", ESC + "%0B", Kind::Escape, "%", {{'B', "0"}}},
        EscapeCase{"reset", ESC + "E", Kind::Escape, "E", {}},
        EscapeCase{"source_size_combined", ESC + "*r100s50T", Kind::Escape, "*r", {{'s', "100"}, {'T', "50"}}},
        EscapeCase{"destination_size", ESC + "*t2540h1270V", Kind::Escape, "*t", {{'h', "2540"}, {'V', "1270"}}},
        EscapeCase{"value_omitted", ESC + "*rC", Kind::Escape, "*r", {{'C', ""}}},
        EscapeCase{"negative_motion", ESC + "&a0N", Kind::Escape, "&a", {{'N', "0"}}},
        EscapeCase{"signed_and_real_values", ESC + "*p+100x-20.5Y", Kind::Escape, "*p",
                   {{'x', "+100"}, {'Y', "-20.5"}}},
        EscapeCase{"palette_entry", ESC + "*v255a0b128c3I", Kind::Escape, "*v",
                   {{'a', "255"}, {'b', "0"}, {'c', "128"}, {'I', "3"}}},
        EscapeCase{"y_offset", ESC + "*b3Y", Kind::Escape, "*b", {{'Y', "3"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Lookup ignores the case of the letter, because the same parameter is lower case inside a
// combined escape and upper case at its end. A letter that does not occur gives no value, which
// differs from a value of 0.
TEST(Escapes, ValuesByLetter)
{
    const auto pieces = decode_text(ESC + "*r100s50T");
    EXPECT_EQ(pieces[0].esc_value('S'), 100);
    EXPECT_EQ(pieces[0].esc_value('t'), 50);
    EXPECT_EQ(pieces[0].esc_value('A'), std::nullopt);
    EXPECT_TRUE(pieces[0].is_escape("*r", 'T'));
    EXPECT_FALSE(pieces[0].is_escape("*b", 'T'));
}

struct RasterCase {
    const char* name;
    // Earlier pieces set up the state the transfer depends on, mainly the compression method.
    std::string bytes;         // the transfer under test is the last piece
    char form;
    std::size_t count;
    int method;
    // Empty when the method's rows can't be worked out. This differs from 0, which is the known
    // length of an empty row.
    std::optional<std::size_t> row_length;
    std::string row;           // decoded row when row_length is set
};

class RasterTransfers : public ::testing::TestWithParam<RasterCase> {};

TEST_P(RasterTransfers, DataAndMethod)
{
    const RasterCase& c = GetParam();
    const auto pieces = decode_text(c.bytes);
    ASSERT_TRUE(covers(pieces, c.bytes.size()));
    const Piece& p = pieces.back();
    ASSERT_EQ(p.kind, Kind::RasterTransfer);
    ASSERT_TRUE(p.raster.has_value());
    EXPECT_FALSE(p.truncated);
    EXPECT_FALSE(p.malformed) << p.note;
    EXPECT_EQ(p.raster->form, c.form);
    EXPECT_EQ(p.raster->count, c.count);
    EXPECT_EQ(p.data.size(), c.count);
    EXPECT_EQ(p.raster->method, c.method);
    EXPECT_EQ(p.raster->row_length, c.row_length);
    // Tests whether a length is present, not whether it is non-zero, so the empty plane is
    // decompressed and compared too.
    if (c.row_length) {
        EXPECT_EQ(decompress_row(p.raster->method, p.data), to_bytes(c.row));
    }
}

// In method 2 a header n up to 127 is followed by n + 1 literal bytes, and one above 128 repeats
// the next byte 257 - n times. So 2, a, b, c, 0xFE, x gives abc and then three x. A method stays
// set for later transfers, even when it was given inside a combined escape, until *rC, a reset or
// a universal exit puts it back to 0. Method 3 transfers are framed by their count but yield no
// row.
INSTANTIATE_TEST_SUITE_P(
    Cases, RasterTransfers,
    ::testing::Values(
        RasterCase{"unencoded_combined", ESC + "*b0m5W" + "abcde", 'W', 5, 0, 5, "abcde"},
        RasterCase{"packbits_repeat_after_method_escape", ESC + "*b2M" + ESC + "*b2W" + raw({253, 0}), 'W', 2, 2, 4,
                   std::string(4, '\0')},
        RasterCase{"packbits_literal_then_run", ESC + "*b2m6W" + raw({2, 'a', 'b', 'c', 0xFE, 'x'}), 'W', 6, 2, 6,
                   "abcxxx"},
        RasterCase{"empty_plane", ESC + "*b0m0V", 'V', 0, 0, 0, ""},
        RasterCase{"data_holding_escape_and_letters", ESC + "*b0m4W" + raw({0x1B, 'P', 'A', ';'}), 'W', 4, 0, 4,
                   raw({0x1B, 'P', 'A', ';'})},
        RasterCase{"combined_method_persists", ESC + "*b2M" + ESC + "*b0m1W" + "a" + ESC + "*b1W" + "b", 'W', 1, 0, 1,
                   "b"},
        RasterCase{"end_of_raster_drops_method", ESC + "*b2M" + ESC + "*rC" + ESC + "*b1W" + "b", 'W', 1, 0, 1, "b"},
        RasterCase{"reset_drops_method", ESC + "*b2M" + ESC + "E" + ESC + "*b1W" + "b", 'W', 1, 0, 1, "b"},
        RasterCase{"universal_exit_drops_method", ESC + "*b2M" + ESC + "%-12345X" + ESC + "*b1W" + "b", 'W', 1, 0, 1,
                   "b"},
        RasterCase{"other_method_has_no_row", ESC + "*b3m4W" + "wxyz", 'W', 4, 3, std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The data looks like an escape and a command. It must be skipped by its count alone, and the next
// piece must start right behind it.
TEST(RasterTransfers, PiecesAfterDataAreEscapesNotText)
{
    const std::string job = ESC + "*b0m4W" + raw({0x1B, 'P', 'A', ';'}) + ESC + "*rC";
    const auto pieces = decode_text(job);
    EXPECT_EQ(kinds(pieces), (std::vector<Kind>{Kind::RasterTransfer, Kind::Escape}));
}

struct RowCase {
    const char* name;
    int method;
    std::string data;
    std::string row;
    // False when the method can't be decoded. The row is then empty but still counts as complete,
    // so callers have to look at both flags.
    bool supported;
    bool complete;
};

class RowDecompression : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowDecompression, Decode)
{
    const RowCase& c = GetParam();
    const DecodedRow row = decode_row(c.method, to_bytes(c.data));
    EXPECT_EQ(row.bytes, to_bytes(c.row));
    EXPECT_EQ(row.supported, c.supported);
    EXPECT_EQ(row.complete, c.complete);
    // decompress_row() must return the same bytes as decode_row(), including the partial row of
    // damaged data, although it does not report the damage.
    EXPECT_EQ(decompress_row(c.method, to_bytes(c.data)), to_bytes(c.row));
}

// The long repeat adds up as 257 - 133 = 124 and 257 - 251 = 6, together 130. Header 128 is
// skipped alone, without a data byte, so the 1 after it is a new header for two literals. In
// literal_cut_short, header 2 promises three bytes and one is there: it is kept and the row is
// marked incomplete.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowDecompression,
    ::testing::Values(RowCase{"unencoded", 0, raw({0, 255, 7}), raw({0, 255, 7}), true, true},
                      RowCase{"repeat_of_four", 2, raw({253, 0}), std::string(4, '\0'), true, true},
                      RowCase{"single_literal", 2, raw({0, 7}), raw({7}), true, true},
                      RowCase{"long_repeat_in_two_chunks", 2, raw({133, 'x', 251, 'x'}), std::string(130, 'x'), true,
                              true},
                      RowCase{"literal_chunk_of_124", 2, raw({123}) + std::string(124, 'q'), std::string(124, 'q'),
                              true, true},
                      RowCase{"no_op_header", 2, raw({128, 1, 'a', 'b'}), "ab", true, true},
                      RowCase{"literal_cut_short", 2, raw({2, 'a'}), "a", true, false},
                      RowCase{"repeat_without_byte", 2, raw({0, 'z', 0xFE}), "z", true, false},
                      RowCase{"unsupported_method", 5, "abc", "", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Palette, ComponentsCarryToAssignmentAndReset)
{
    const std::string job = ESC + "*v10A" + ESC + "*v20B" + ESC + "*v30C" + ESC + "*v7I" + ESC + "*v8I" + ESC +
                            "*v255a255b0c2I";
    const auto pieces = decode_text(job);
    ASSERT_EQ(pieces.size(), 6U);
    EXPECT_TRUE(pieces[0].palette.empty());
    EXPECT_EQ(pieces[3].palette, (std::vector<PaletteEntry>{{7, 10, 20, 30}}));
    EXPECT_EQ(pieces[4].palette, (std::vector<PaletteEntry>{{8, 0, 0, 0}}));
    EXPECT_EQ(pieces[5].palette, (std::vector<PaletteEntry>{{2, 255, 255, 0}}));
}

TEST(ImageConfiguration, ShortFormFields)
{
    struct Case {
        std::string data;
        ImageConfig expected;
    };
    for (const Case& c : {Case{raw({0, 3, 8, 8, 8, 8}), {0, 3, 8, {8, 8, 8}, false}},
                          Case{raw({0, 1, 255, 8, 8, 8}), {0, 1, 255, {8, 8, 8}, false}},
                          Case{raw({2, 3, 8, 8, 8, 8}) + std::string(12, '\1'), {2, 3, 8, {8, 8, 8}, true}}}) {
        // The count is taken from the data so the two can't drift apart. The escape behind it
        // shows that exactly that many bytes were consumed.
        const std::string job = ESC + "*v" + std::to_string(c.data.size()) + "W" + c.data + ESC + "*r100s1T";
        const auto pieces = decode_text(job);
        ASSERT_EQ(kinds(pieces), (std::vector<Kind>{Kind::ImageConfig, Kind::Escape})) << visible(job);
        ASSERT_TRUE(pieces[0].image_config.has_value());
        const ImageConfig& got = *pieces[0].image_config;
        EXPECT_EQ(got.color_space, c.expected.color_space);
        EXPECT_EQ(got.encoding, c.expected.encoding);
        EXPECT_EQ(got.bits_per_index, c.expected.bits_per_index);
        EXPECT_EQ(got.bits_per_primary, c.expected.bits_per_primary);
        // The third case has 18 bytes. Its first six are read like the short form, and the other
        // twelve remain available in data.
        EXPECT_EQ(got.long_form, c.expected.long_form);
        EXPECT_EQ(pieces[0].data, to_bytes(c.data));
    }
}

// The four announced bytes did arrive, so this is malformed and not truncated. Six are needed for
// the fields, and none are handed out when some would be missing.
TEST(ImageConfiguration, TooShortIsMalformed)
{
    const auto pieces = decode_text(ESC + "*v4W" + raw({0, 3, 8, 8}));
    ASSERT_EQ(pieces.size(), 1U);
    EXPECT_EQ(pieces[0].kind, Kind::ImageConfig);
    EXPECT_FALSE(pieces[0].image_config.has_value());
    EXPECT_TRUE(pieces[0].malformed);
}

// The same text is read by mode: PA10 is stray after %1A and a command again after %0B.
TEST(RtlMode, TextInsideRasterIsStrayAndHpglResumesAfter)
{
    const std::string job = ESC + "%1A" + "PA10" + ESC + "*rC" + ESC + "%0B" + "PA10";
    const auto pieces = decode_text(job);
    ASSERT_EQ(kinds(pieces),
              (std::vector<Kind>{Kind::Escape, Kind::Unknown, Kind::Escape, Kind::Escape, Kind::Hpgl}));
    EXPECT_EQ(pieces[1].text, "PA10");
}

TEST(RtlMode, ImageAsTheDriverFramesIt)
{
    const std::string job = "TR0MC0;" + ESC + "%1A" + ESC + "*p0P" + ESC + "*v1N" + ESC + "&a0N" + ESC + "*r16s2T" +
                            ESC + "*t40h5V" + ESC + "*b2M" + ESC + "*t1016R" + ESC + "*v255a255b255c0I" + ESC +
                            "*v0a0b0c1I" + ESC + "*r3A" + ESC + "*b1Y" + ESC + "*b2m2W" + raw({255, 0}) + ESC +
                            "*rC" + ESC + "*p1P" + ESC + "%0B" + "SP1";
    // The palette checks below use fixed positions: TR and MC are pieces 0 and 1, the eight
    // escapes from %1A to *t1016R are 2 to 9, and the two palette entries come next. A piece added
    // ahead of them shifts these indices.
    const auto pieces = decode_text(job);
    ASSERT_TRUE(covers(pieces, job.size()));
    const auto transfers = find_all(pieces, Kind::RasterTransfer);
    ASSERT_EQ(transfers.size(), 1U);
    EXPECT_EQ(transfers[0]->raster->row_length, 2U);
    // Header 255 repeats the next byte 257 - 255 = 2 times, which agrees with the row length of 2.
    EXPECT_EQ(decompress_row(2, transfers[0]->data), to_bytes(raw({0, 0})));
    EXPECT_EQ(find_all(pieces, Kind::Unknown).size(), 0U);
    EXPECT_EQ(pieces[10].palette, (std::vector<PaletteEntry>{{0, 255, 255, 255}}));
    EXPECT_EQ(pieces[11].palette, (std::vector<PaletteEntry>{{1, 0, 0, 0}}));
    EXPECT_TRUE(pieces.back().is_hpgl("SP"));
}

}  // namespace
}  // namespace trv8::decoder::test

// Truncated, malformed and garbage input: never a throw, never a read past the end, every
// byte accounted for.
#include <algorithm>
#include <random>
#include <sstream>

#include "job_bytes.h"

namespace trv8::decoder::test {
namespace {

// A small job with every kind of piece the driver writes.
std::string sample_job()
{
    // The counts before W must match the bytes after them: six for *v6W, two for *b2m2W. Otherwise
    // the transfer would swallow the next escape or leave stray bytes, and the check that the
    // whole job is free of Unknown pieces would fail.
    return ESC + "%-12345X@PJL\r\n@PJL JOB\r\n@PJL ENTER LANGUAGE=GL2\r\n" + DEV + "!-1,1,2@GL2" + ESC + " " +
           "MS-1,43,3;MS-1,25,2;" + DEV + "80 " + ESC + "%0B;BP;IN;" + "PS8000,4000IP0,8000,4000,0IW;PUPA0,0PR" +
           "SP1PE<=" + pe_number(100, false) + pe_number(-200, false) + "=" + pe_number(5, false) +
           pe_number(6, false) + ";" + "TR0MC0;" + ESC + "%1A" + ESC + "*v6W" + raw({0, 3, 8, 8, 8, 8}) + ESC +
           "*r4s1T" + ESC + "*b2m2W" + raw({253, 7}) + ESC + "*rC" + ESC + "%0B" + ";PUSP0;PG;" + ESC +
           "%-12345X@PJL EOJ\r\n" + ESC + "%-12345X" + DEV + "!-1,1,2@QLL" + ESC + " ";
}

// Picks the pieces whose missing tail must be noticed. A plain HP-GL command is left out because a
// shortened one can still be valid: PS8000,40 reads as well as PS8000,4000. A polyline-encoded run
// is the exception, as it needs its semicolon. Labels and quoted text need closing too, but the
// sample job has none.
bool needs_closing(const Piece& p)
{
    switch (p.kind) {
    case Kind::Uel:
    case Kind::Pjl:
    case Kind::DeviceEscape:
    case Kind::Escape:
    case Kind::RasterTransfer:
    case Kind::ImageConfig: return true;
    case Kind::Hpgl: return p.pe.has_value();
    default: return false;
    }
}

TEST(Truncation, EveryPrefixDecodesConsistently)
{
    const std::string job = sample_job();
    const auto full = decode_text(job);
    ASSERT_TRUE(covers(full, job.size()));
    // The whole job must be clean first, since its pieces are the reference for the cuts below.
    for (const Piece& p : full) {
        EXPECT_FALSE(p.truncated) << p;
        EXPECT_FALSE(p.malformed) << p;
        EXPECT_NE(p.kind, Kind::Unknown) << p;
    }

    // Starts at 1 so that there is a last piece for back() to return, and stops short of the full
    // length, which was checked above.
    for (std::size_t cut = 1; cut < job.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        const auto part = decode_text(std::string_view(job).substr(0, cut));
        ASSERT_TRUE(covers(part, cut));
        // Everything before the cut reads as it does in the whole job.
        for (std::size_t i = 0; i + 1 < part.size(); ++i) {
            ASSERT_LT(i, full.size());
            EXPECT_EQ(part[i].kind, full[i].kind);
            EXPECT_EQ(part[i].offset, full[i].offset);
            EXPECT_EQ(part[i].length, full[i].length);
        }
        // A cut inside a piece that needs its closing bytes shows at the last piece.
        for (const Piece& p : full) {
            // Strict on both sides: a cut exactly between two pieces damages neither.
            if (p.offset < cut && cut < p.offset + p.length && needs_closing(p)) {
                // Unknown is accepted because a lone escape character at the end can't yet be told
                // apart as any kind of escape.
                EXPECT_TRUE(part.back().truncated || part.back().kind == Kind::Unknown) << part.back();
            }
        }
    }
}

struct TruncatedCase {
    const char* name;
    std::string bytes;
    Kind kind;  // of the last piece, which must be marked truncated
};

class Truncated : public ::testing::TestWithParam<TruncatedCase> {};

TEST_P(Truncated, LastPieceMarked)
{
    const TruncatedCase& c = GetParam();
    const auto pieces = decode_text(c.bytes);
    ASSERT_TRUE(covers(pieces, c.bytes.size()));
    EXPECT_EQ(pieces.back().kind, c.kind);
    EXPECT_TRUE(pieces.back().truncated);
}

// The kind depends on what has arrived so far. Without its closing letter "*b12" is still a plain
// escape, and "%-123" is not yet a universal exit, while "@PJ" already counts as PJL. The count in
// huge_count exceeds 64 bits and must still give a truncated transfer, not wrap to a small number
// that happens to fit the data.
INSTANTIATE_TEST_SUITE_P(
    Cases, Truncated,
    ::testing::Values(TruncatedCase{"raster_data", ESC + "*b10W" + "abc", Kind::RasterTransfer},
                      TruncatedCase{"raster_count", ESC + "*b12", Kind::Escape},
                      TruncatedCase{"huge_count", ESC + "*b99999999999999999999W" + "ab", Kind::RasterTransfer},
                      TruncatedCase{"image_configuration", ESC + "*v6W" + raw({0, 3}), Kind::ImageConfig},
                      TruncatedCase{"universal_exit", ESC + "%-123", Kind::Escape},
                      TruncatedCase{"escape_character_alone", "IN;" + ESC, Kind::Unknown},
                      TruncatedCase{"pjl_line", "@PJL SET OUTBIN=LOW", Kind::Pjl},
                      TruncatedCase{"pjl_prefix", "IN;@PJ", Kind::Pjl},
                      TruncatedCase{"device_escape_payload", DEV + "!-1,1", Kind::DeviceEscape},
                      TruncatedCase{"device_escape_closing", DEV + "!-1,1,2@GL2" + ESC, Kind::DeviceEscape},
                      TruncatedCase{"polyline_encoded", "PE<=" + raw({'P'}), Kind::Hpgl},
                      TruncatedCase{"label", "LBabc", Kind::Hpgl},
                      TruncatedCase{"quoted_parameter", "BP1,\"abc", Kind::Hpgl}),
    [](const auto& info) { return std::string(info.param.name); });

// The count stays as announced while data holds the three bytes present. No row length is given,
// since a row cut short has no trustworthy one.
TEST(Truncation, RasterKeepsWhatArrived)
{
    const auto pieces = decode_text(ESC + "*b10W" + "abc");
    ASSERT_TRUE(pieces[0].raster.has_value());
    EXPECT_EQ(pieces[0].raster->count, 10U);
    EXPECT_EQ(pieces[0].data, to_bytes("abc"));
    EXPECT_FALSE(pieces[0].raster->row_length.has_value());
}

struct GarbageCase {
    const char* name;
    std::string bytes;
    // Runs parallel to malformed below, one entry per expected piece.
    std::vector<Kind> kinds;
    std::vector<bool> malformed;
};

class Garbage : public ::testing::TestWithParam<GarbageCase> {};

TEST_P(Garbage, Pieces)
{
    const GarbageCase& c = GetParam();
    const auto pieces = decode_text(c.bytes);
    ASSERT_TRUE(covers(pieces, c.bytes.size()));
    EXPECT_EQ(kinds(pieces), c.kinds);
    std::vector<bool> malformed;
    for (const Piece& p : pieces) malformed.push_back(p.malformed);
    EXPECT_EQ(malformed, c.malformed);
}

// Stray bytes become Unknown and are not malformed. A piece that was begun and then cut off by
// other bytes is malformed, and the intruding bytes start the next piece. In packbits_overrun the
// transfer has its two bytes, but header 5 promises six literals and one is there, so the fault
// lies in the data and not in the framing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Garbage,
    ::testing::Values(
        GarbageCase{"binary_run_is_one_piece", raw({0x00, 0x01, 0xFF, '1', '2'}), {Kind::Unknown}, {false}},
        GarbageCase{"binary_between_commands", "PA1,2" + raw({0x00, 0x80}) + "PD",
                    {Kind::Hpgl, Kind::Unknown, Kind::Hpgl}, {false, false, false}},
        GarbageCase{"single_letter", "A1", {Kind::Unknown}, {false}},
        GarbageCase{"escape_with_control_byte", ESC + raw({0x01}) + "PD", {Kind::Unknown, Kind::Hpgl}, {false, false}},
        GarbageCase{"escape_not_terminated", ESC + "*b12" + raw({0x01}), {Kind::Escape, Kind::Unknown},
                    {true, false}},
        GarbageCase{"device_escape_not_closed", DEV + "abc" + raw({0x01}), {Kind::DeviceEscape, Kind::Unknown},
                    {true, false}},
        GarbageCase{"device_escape_cut_by_escape", DEV + "abc" + ESC + "E", {Kind::DeviceEscape, Kind::Escape},
                    {true, false}},
        GarbageCase{"pjl_line_cut_by_escape", "@PJL SET A=1" + ESC + "E", {Kind::Pjl, Kind::Escape}, {true, false}},
        GarbageCase{"packbits_overrun", ESC + "*b2m2W" + raw({5, 'a'}), {Kind::RasterTransfer}, {true}},
        GarbageCase{"quoted_text_cut_by_escape", "BP1,\"ab" + ESC + "E", {Kind::Hpgl, Kind::Escape}, {true, false}},
        GarbageCase{"label_cut_by_escape", "LBab" + ESC + "E", {Kind::Hpgl, Kind::Escape}, {true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Garbage, RandomBytesAreCoveredAndListed)
{
    // Bytes that start or end pieces are drawn often, so the random input reaches deep paths.
    const std::string alphabet = ESC + DC2 + " ;,.-+0123456789*%&bvrWVMAB@PJLEPE<=>:7\r\n\"" +
                                 raw({0x00, 0x03, 0x80, 0xBD, 0xC0, 0xFF});
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::size_t> length(0, 400);
    // The upper bound is inclusive, hence the - 1. The alphabet holds a zero byte, added through
    // raw() because a string literal would end at it.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> any(0, 255);
    std::bernoulli_distribution from_alphabet(0.8);
    // Lengths start at 0, so empty jobs can come up as well. About four bytes in five come from
    // the alphabet and the rest from the full byte range.
    for (int round = 0; round < 500; ++round) {
        std::string job(length(rng), '\0');
        for (char& c : job) c = from_alphabet(rng) ? alphabet[pick(rng)] : static_cast<char>(any(rng));
        const auto pieces = decode_text(job);
        ASSERT_TRUE(covers(pieces, job.size())) << visible(job);
        std::ostringstream listing;
        print_listing(to_bytes(job), listing);
        const std::string lines = listing.str();
        // One line per piece also means that CR and LF bytes taken from the job must not reach the
        // listing as line breaks.
        EXPECT_EQ(static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n')), pieces.size());
    }
}

}  // namespace
}  // namespace trv8::decoder::test

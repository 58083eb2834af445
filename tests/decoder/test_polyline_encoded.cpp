// Polyline-encoded runs ("PE"): flags, base 64 and base 32 numbers, termination.
#include <random>

#include "job_bytes.h"

namespace trv8::decoder::test {
namespace {

using Type = PeItem::Type;

// Known encodings of single values, straight from the number format's definition.
struct KnownNumber {
    long value;
    // Base 32 digits, lowest first. The value is doubled and a negative one adds 1, so -40 becomes
    // 81 = 2*32 + 17. A digit with more to follow is 63 plus its value, here 80 ('P'), and the
    // last one is 95 plus its value, here 97.
    std::string seven_bit;
    // Base 64 digits of the same doubled number. The last digit is offset by 191, which sets the
    // eighth bit: 81 = 1*64 + 17 gives 80, then 192. For 16 the doubled number is 32, which fits
    // one digit here (223) but needs two in base 32.
    std::string eight_bit;
};

class PeKnownNumbers : public ::testing::TestWithParam<KnownNumber> {};

TEST_P(PeKnownNumbers, DecodeInBothBases)
{
    const KnownNumber& k = GetParam();
    for (const bool seven : {true, false}) {
        const std::string& digits = seven ? k.seven_bit : k.eight_bit;
        // The digits go in twice, as x and as y, because a run reads its coordinates in pairs. A
        // decoder that misjudged where a number ends would lose or shift the second copy.
        const std::string job = std::string(seven ? "PE7=" : "PE=") + digits + digits + ";";
        const auto pieces = decode_text(job);
        ASSERT_EQ(pieces.size(), 1U) << (seven ? "7-bit" : "8-bit");
        ASSERT_TRUE(pieces[0].is_hpgl("PE"));
        EXPECT_FALSE(pieces[0].malformed) << pieces[0].note;
        EXPECT_EQ(pieces[0].pe_points(), (std::vector<PePoint>{{k.value, k.value, false, true, 0}}))
            << (seven ? "7-bit" : "8-bit");
        // The same digits must come out of the test's own encoder.
        EXPECT_EQ(pe_number(k.value, seven), digits);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, PeKnownNumbers,
                         ::testing::Values(KnownNumber{0, raw({95}), raw({191})},
                                           KnownNumber{1, raw({97}), raw({193})},
                                           KnownNumber{-1, raw({98}), raw({194})},
                                           KnownNumber{16, raw({63, 96}), raw({223})},
                                           // digits that read as letters must not end the run
                                           KnownNumber{-40, raw({'P', 97}), raw({'P', 192})},
                                           KnownNumber{100, raw({71, 101}), raw({71, 194})}));

// Writes the flags anew before the pair they belong to, since pen-up and absolute hold for one
// pair. The fraction bits of a point are not written, so points passed in must have 0 there to
// survive a round trip.
std::string encode_polyline(const std::vector<PePoint>& points, bool seven)
{
    std::string s = seven ? "PE7" : "PE";
    for (const PePoint& p : points) {
        if (p.pen_up) s += "<";
        if (p.absolute) s += "=";
        s += pe_number(p.x, seven) + pe_number(p.y, seven);
    }
    return s + ";";
}

std::vector<PePoint> sample_polyline()
{
    // Fixed points at the edges of the number format. -31 doubles to 63, the largest single base
    // 64 digit, while 32 doubles to 64 and needs two. -(1L << 30) becomes 2^31 + 1, which no
    // longer fits a signed 32-bit integer, so the decoder must gather digits in something wider.
    std::vector<PePoint> points{{100, 200, true, true, 0},
                                {10, -5, false, false, 0},
                                {(1L << 30) - 1, -(1L << 30), false, true, 0},
                                {0, 0, true, false, 0},
                                {-31, 32, false, false, 0},
                                {-64, 63, false, false, 0}};
    // A fixed seed keeps failures repeatable. Library implementations may draw different
    // coordinates from it, which does no harm because the test compares against this same list.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<long> coord(-3000000, 3000000);
    std::bernoulli_distribution flag(0.2);
    for (int i = 0; i < 200; ++i) points.push_back({coord(rng), coord(rng), flag(rng), flag(rng), 0});
    return points;
}

TEST(PolylineEncoded, RoundTripBothBases)
{
    const std::vector<PePoint> points = sample_polyline();
    for (const bool seven : {false, true}) {
        // The trailing PD shows that the run stops at its semicolon and that ordinary commands are
        // read again after it.
        const std::string job = encode_polyline(points, seven) + "PD";
        const auto pieces = decode_text(job);
        ASSERT_EQ(pieces.size(), 2U) << (seven ? "7-bit" : "8-bit");
        const Piece& pe = pieces[0];
        EXPECT_TRUE(pe.terminated);
        EXPECT_FALSE(pe.malformed) << pe.note;
        EXPECT_EQ(pe.pe->seven_bit, seven);
        EXPECT_EQ(pe.pe_points(), points) << (seven ? "7-bit" : "8-bit");
        EXPECT_TRUE(pieces[1].is_hpgl("PD"));
    }
}

TEST(PolylineEncoded, DriverRunKeepsFlagOrder)
{
    // Written by hand instead of through encode_polyline, so that the flag bytes and their order
    // are fixed here.
    const std::string job = "PE7<=" + pe_number(100, true) + pe_number(200, true) + "=" + pe_number(10, true) +
                            pe_number(-5, true) + ";";
    const auto pieces = decode_text(job);
    ASSERT_EQ(pieces.size(), 1U);
    // The item list keeps flags as entries of their own, in input order, with zeros for the values
    // they lack. pe_points() folds them into the pairs, so a swapped "<=" would not show up there.
    EXPECT_EQ(pieces[0].pe->items,
              (std::vector<PeItem>{{Type::SevenBit, 0, 0},
                                   {Type::PenUp, 0, 0},
                                   {Type::Absolute, 0, 0},
                                   {Type::Pair, 100, 200},
                                   {Type::Absolute, 0, 0},
                                   {Type::Pair, 10, -5}}));
}

struct FlagCase {
    // Used as the suffix of the test's name, so it must be unique in the list and made of letters,
    // digits and underscores.
    const char* name;
    std::string bytes;
    std::vector<PeItem> items;
    std::vector<PePoint> points;
    // Bytes inside the run that are neither flags, digits nor the terminator. They are counted but
    // do not make the run malformed.
    std::size_t ignored;
};

class PeFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(PeFlags, Decode)
{
    const FlagCase& c = GetParam();
    const auto pieces = decode_text(c.bytes);
    ASSERT_EQ(pieces.size(), 1U);
    ASSERT_TRUE(pieces[0].pe.has_value());
    EXPECT_FALSE(pieces[0].malformed) << pieces[0].note;
    EXPECT_TRUE(pieces[0].terminated);
    EXPECT_EQ(pieces[0].pe->items, c.items);
    EXPECT_EQ(pieces[0].pe_points(), c.points);
    EXPECT_EQ(pieces[0].pe->ignored_bytes, c.ignored);
}

// Flags lie below 63, where digits start, so they can't be taken for digits. ':' and '>' consume
// one number each, which is why the 2 in select_pen is no coordinate. 0xBC and 0xBD are '<' and
// '=' with the eighth bit set. After '7' that bit is dropped from digits too: 97 | 0x80 reads as
// 97, which is 1. The four skipped bytes are space, CR, LF and 0x80, placed between x and y to
// show that a half-read pair survives them.
INSTANTIATE_TEST_SUITE_P(
    Cases, PeFlags,
    ::testing::Values(
        FlagCase{"select_pen", "PE:" + pe_number(2, false) + pe_number(5, false) + pe_number(6, false) + ";",
                 {{Type::SelectPen, 2, 0}, {Type::Pair, 5, 6}},
                 {{5, 6, false, false, 0}},
                 0},
        FlagCase{"fractional_bits_apply_to_later_pairs",
                 "PE" + pe_number(4, false) + pe_number(4, false) + ">" + pe_number(1, false) + pe_number(3, false) +
                     pe_number(-3, false) + ";",
                 {{Type::Pair, 4, 4}, {Type::FractionBits, 1, 0}, {Type::Pair, 3, -3}},
                 {{4, 4, false, false, 0}, {3, -3, false, false, 1}},
                 0},
        FlagCase{"flags_with_eighth_bit", "PE" + raw({0xBC, 0xBD}) + pe_number(7, false) + pe_number(8, false) + ";",
                 {{Type::PenUp, 0, 0}, {Type::Absolute, 0, 0}, {Type::Pair, 7, 8}},
                 {{7, 8, true, true, 0}},
                 0},
        FlagCase{"seven_bit_ignores_eighth_bit", "PE7" + raw({97 | 0x80, 98 | 0x80}) + ";",
                 {{Type::SevenBit, 0, 0}, {Type::Pair, 1, -1}},
                 {{1, -1, false, false, 0}},
                 0},
        FlagCase{"seven_bit_flag_mid_run",
                 "PE" + pe_number(16, false) + pe_number(16, false) + "7" + pe_number(16, true) + pe_number(16, true) +
                     ";",
                 {{Type::Pair, 16, 16}, {Type::SevenBit, 0, 0}, {Type::Pair, 16, 16}},
                 {{16, 16, false, false, 0}, {16, 16, false, false, 0}},
                 0},
        FlagCase{"spaces_and_controls_are_skipped",
                 "PE=" + pe_number(1000, false) + " \r\n" + raw({0x80}) + pe_number(-1000, false) + ";",
                 {{Type::Absolute, 0, 0}, {Type::Pair, 1000, -1000}},
                 {{1000, -1000, false, true, 0}},
                 4},
        FlagCase{"empty_run", "PE;", {}, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PolylineEncoded, FractionalPointsGiveRealCoordinates)
{
    // Two fraction bits divide by 4, so 6 becomes 1.5 and -1 becomes -0.25. Both are exact in
    // binary.
    const auto pieces = decode_text("PE>" + pe_number(2, false) + pe_number(6, false) + pe_number(-1, false) + ";");
    ASSERT_EQ(pieces[0].pe_points().size(), 1U);
    EXPECT_DOUBLE_EQ(pieces[0].pe_points()[0].real_x(), 1.5);
    EXPECT_DOUBLE_EQ(pieces[0].pe_points()[0].real_y(), -0.25);
}

struct BrokenRun {
    const char* name;
    std::string bytes;
    // Set when the input ran out inside the run. If other bytes cut the run off instead, malformed
    // is set.
    bool truncated;
    bool malformed;
    Kind next;  // Unknown when the run is the last piece
};

class PeBroken : public ::testing::TestWithParam<BrokenRun> {};

TEST_P(PeBroken, MarkedAndBounded)
{
    const BrokenRun& c = GetParam();
    const auto pieces = decode_text(c.bytes);
    // Must hold before pieces[0] is used. It also shows that the bytes of a broken run are still
    // accounted for.
    ASSERT_TRUE(covers(pieces, c.bytes.size()));
    ASSERT_TRUE(pieces[0].pe.has_value());
    EXPECT_FALSE(pieces[0].terminated);
    EXPECT_EQ(pieces[0].truncated, c.truncated);
    EXPECT_EQ(pieces[0].malformed, c.malformed) << pieces[0].note;
    if (c.next != Kind::Unknown) {
        ASSERT_EQ(pieces.size(), 2U);
        EXPECT_EQ(pieces[1].kind, c.next);
    } else {
        EXPECT_EQ(pieces.size(), 1U);
    }
}

// The first two cases stop after a lone x and inside a number ('P' promises another digit).
// Neither is malformed, because the rest might simply not have arrived. In the third the escape
// arrives while the run is open, so the run is at fault and the escape becomes a piece of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, PeBroken,
    ::testing::Values(
        BrokenRun{"job_ends_in_run", "PE<=" + pe_number(5, false), true, false, Kind::Unknown},
        BrokenRun{"job_ends_inside_number", "PE=" + raw({'P'}), true, false, Kind::Unknown},
        BrokenRun{"escape_ends_run", "PE=" + pe_number(5, false) + pe_number(5, false) + ESC + "%1A", false, true,
                  Kind::Escape}),
    [](const auto& info) { return std::string(info.param.name); });

// Terminated and malformed are independent: these runs do reach their semicolon, but something
// before it is incomplete. In the last job 'P' promises another digit and '=' comes instead, so
// the run stays malformed although a sound pair follows.
TEST(PolylineEncoded, DanglingValuesAreMalformed)
{
    for (const std::string& job : {"PE=" + pe_number(5, false) + ";",                       // x without y
                                   "PE:" + std::string(";"),                                // pen flag without value
                                   "PE" + raw({'P'}) + "=" + pe_number(1, false) + pe_number(1, false) + ";"}) {
        const auto pieces = decode_text(job);
        ASSERT_EQ(pieces.size(), 1U) << visible(job);
        EXPECT_TRUE(pieces[0].terminated);
        EXPECT_TRUE(pieces[0].malformed) << visible(job);
    }
}

}  // namespace
}  // namespace trv8::decoder::test

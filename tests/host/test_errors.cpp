/*
 * Builds errors and exceptions by hand and reads them back: the fields, null texts, the limits on
 * expression length and argument count, and what a copy keeps.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/errors.h"

namespace {

TEST(HostError, CarriesWhatTheDriverFilledIn) {
    static constexpr char16_t location[] = u".\\hpgl2";
    static constexpr char16_t revision[] = u"$Workfile: hpgl2 $ $Revision: 90 $";
    HT_Error e(nullptr, 100, location, u"pCF", revision);
    EXPECT_EQ(100, e.message_id());
    EXPECT_EQ(location, e.location());
    EXPECT_EQ(".\\hpgl2", e.location_ansi());
    EXPECT_EQ(std::u16string(u"pCF"), e.expression());
    EXPECT_EQ(revision, e.revision());
    EXPECT_EQ(0u, e.argument_count());
    EXPECT_EQ(2, e.exception_code());
    // Asked through the base class the code must still be 2, or a handler that catches
    // HT_Exception would see another value than one that catches HT_Error.
    EXPECT_EQ(2, static_cast<const HT_Exception&>(e).exception_code());
}

TEST(HostError, ExpressionIsCutTo259Units) {
    std::u16string long_expression(300, u'x');
    HT_Error e(nullptr, 103, u"here", long_expression.c_str(), u"rev");
    EXPECT_EQ(259u, std::u16string(e.expression()).size());
    // A null location and a null expression read back as empty texts.
    HT_Error none(nullptr, 103, nullptr, nullptr, u"rev");
    EXPECT_EQ(u"", std::u16string(none.expression()));
    EXPECT_EQ("", none.location_ansi());
}

TEST(HostError, CopyKeepsEveryFieldAndTheArguments) {
    HT_Error e(nullptr, 104, u"HPGL2_Driver::begin_picture", u"m_plotter_io", u"rev");
    e.add_argument(u"first");
    e.add_argument(u"second");
    HT_Error copy = e;
    EXPECT_EQ(104, copy.message_id());
    EXPECT_EQ(std::u16string(u"m_plotter_io"), copy.expression());
    EXPECT_EQ("HPGL2_Driver::begin_picture", copy.location_ansi());
    // Ends the test on a wrong count, because argument(1) below needs two arguments.
    ASSERT_EQ(2u, copy.argument_count());
    EXPECT_EQ(u"second", copy.argument(1));
}

TEST(HostException, ArgumentListHoldsAtMost32) {
    HT_Exception e(u"load failed");
    for (int i = 0; i < 32; ++i) EXPECT_TRUE(e.add_argument(u"caller"));
    // The 33rd argument is refused through the return value, without an exception, and the count
    // stays at 32.
    EXPECT_FALSE(e.add_argument(u"one too many"));
    EXPECT_EQ(32u, e.argument_count());
    EXPECT_STREQ("load failed", e.what());
}

}  // namespace

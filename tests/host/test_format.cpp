/*
 * Compares the host's printf-like UTF-16 formatter with exact expected texts, in any numeric
 * locale, in a fixed buffer and with wrong arguments, then checks joining strings and converting
 * them to and from UTF-8.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "host/ht_string.h"

namespace {

struct Format_Case {
    std::u16string expected;
    HT_String text;
};

TEST(Format, ConversionsCommandTextUses) {
    // The texts are formatted while the table is built, so a conversion that throws ends the test
    // before anything is compared.
    const Format_Case cases[] = {
        {u"PA10,20", HT_String().Format(u"%s%d,%d", u"PA", 10, 20)},
        {u"PA-5,-2147483648", HT_String().Format(u"%s%d,%d", u"PA", -5, INT32_MIN)},
        {u"PS8000,4000", HT_String().Format(u"PS%ld,%ld", 8000L, 4000L)},
        {u"PW0.350000", HT_String().Format(u"PW%f", 0.35)},
        {u"-0.500000", HT_String().Format(u"%f", -0.5)},
        {u"12.3", HT_String().Format(u"%.1f", 12.34)},
        {u"4B00409", HT_String().Format(u"%X", 0x4B00409)},
        {u"ffffffff", HT_String().Format(u"%x", -1)},
        {u"007|  7|7  ", HT_String().Format(u"%03d|%3d|%-3d", 7, 7, 7)},
        {u"100%", HT_String().Format(u"%d%%", 100)},
        {u"\x1b%0B;BP;IN;", HT_String().Format(u"%S%s", u"\x1b", u"%0B;BP;IN;")},
        {u"A", HT_String().Format(u"%c", u'A' + 0)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, c.text.text());
}

TEST(Format, RealsUseAPeriodWhateverTheLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because the next setlocale call may overwrite the text behind the pointer.
    std::string saved = previous ? previous : "C";
    // The first installed locale with a decimal comma is used; where none is installed the locale
    // stays as it was and the check still has to hold.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE"})
        if (std::setlocale(LC_NUMERIC, name)) break;
    EXPECT_EQ(u"1.500000", HT_String().Format(u"%f", 1.5).text());
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Format, FixedBufferIsCutButReportsTheWholeLength) {
    char16_t buffer[8];
    const HT_Format_Arg args[] = {HT_Format_Arg(1234567), HT_Format_Arg(89)};
    // The whole text "1234567,89" has 10 units; a buffer of 8 holds the first 7 and the
    // terminator.
    std::size_t n = HT_Format_Into(buffer, 8, u"%d,%d", args);
    EXPECT_EQ(10u, n);
    EXPECT_EQ(u"1234567", std::u16string(buffer));
}

TEST(Format, MismatchedArgumentsAreProgrammingErrors) {
    EXPECT_THROW(HT_String().Format(u"%d"), std::invalid_argument);
    EXPECT_THROW(HT_String().Format(u"%d", u"text"), std::invalid_argument);
    EXPECT_THROW(HT_String().Format(u"%q", 1), std::invalid_argument);
}

TEST(HostString, CopyAndConcatenate) {
    HT_String s;
    s.copy(u"IN;").concatenate(u"PU;");
    EXPECT_EQ(u"IN;PU;", s.text());
    EXPECT_EQ(6u, s.length());
}

TEST(HostString, Utf8RoundTripIncludingJapaneseAndAstral) {
    std::string text = "A1_縦 リソースＤＬＬ 😀";
    EXPECT_EQ(text, HT_Utf8(HT_Utf16(text)));
    // The byte 0xFF occurs in no UTF-8 sequence, so it is replaced on its own.
    EXPECT_EQ(u"\uFFFD", HT_Utf16("\xff"));
    EXPECT_EQ(u"a\uFFFD\uFFFD", HT_Utf16("a\xe3\x81"));  // cut short: each byte replaced
}

}  // namespace

// What the preview does not draw is reported, once each; what it knows is not.
#include "preview_fixtures.h"

namespace trv8::preview::test {
namespace {

using Strings = std::vector<std::string>;

// XX and YY come back with other parameters but are not listed again and keep their first place.
// Escape commands are listed with # in place of their number.
TEST(Report, UnknownCommandsAreListedOnceEachInTheOrderMet)
{
    const Plot plot{kLandscape};
    const std::string job =
        plot.job("XX1;YY100,0,90;XX2;" + ESC + "*v3S" + ESC + "*c5G" + "YY1,0,9;" + ESC + "z");
    EXPECT_EQ(render(job).report.unknown_commands, (Strings{"XX", "YY", "ESC*v#S", "ESC*c#G", "ESCz"}));
}

struct NoteCase {
    const char* name;
    std::string body;
    std::string note;
};

void PrintTo(const NoteCase& c, std::ostream* out)
{
    *out << c.name;
}

class Notes : public ::testing::TestWithParam<NoteCase> {};

TEST_P(Notes, SayWhatWasDrawnApproximatelyOrNotAtAll)
{
    const NoteCase& c = GetParam();
    const Preview preview = render(Plot{kLandscape}.job(c.body));
    // Comparing whole lists makes a second note fail as well. Two cases depend on this: FT11 is
    // given twice and method 4 is sent for two rows, yet each yields one note.
    EXPECT_EQ(preview.report.notes, Strings{c.note});
    // The commands in these bodies are known to the preview, so a note must not come with an entry
    // in the other list.
    EXPECT_TRUE(preview.report.unknown_commands.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Notes,
    ::testing::Values(
        NoteCase{"raster_fill_type", "FT11,1PUPA0,0RR40,40FT11,1", "fill type 11 is drawn solid"},
        NoteCase{"unknown_compression",
                 ESC + "%1A" + ESC + "*r1A" + ESC + "*b4m1W" + raw({0}) + ESC + "*b4m1W" + raw({0}) + ESC + "*rC",
                 "raster compression method 4 is not drawn"},
        NoteCase{"odd_coordinates", "PA10,10,20", "PA with an odd number of coordinates: the last is ignored"},
        NoteCase{"rotation_off_the_quarters", "RO45", "RO 45 is not a quarter turn and is ignored"},
        NoteCase{"plot_size_after_marks", "PUPA0,0PDPA400,0PU;PS4000,4000",
                 "PS after the first marks of the page is ignored"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Report, AJobOfTheDriversVocabularyIsDrawnWithoutReports)
{
    const Plot plot{kPortrait};
    // Puts pens, line types, hatched fills, polygons, arcs, an encoded polyline and a scaled
    // raster into one job. The std::string on the second line is needed, since two character
    // literals cannot be added with +.
    const std::string body =
        "NP256CR0,255,0,255,0,255PC1,0,0,0PC2,255,0,0LA1,4,2,4UL6,40,12,12,12,12,12MC1TR1SP1PUPA0,0" +
        std::string("PW0.350000LT6,4.000000,1") + plot.polyline({{10, 10}, {60, 10}}) + "LTWU0PW0.250000" + "SP2AC" +
        plot.at(10, 20) + "FT3,15,45PUPA" + plot.at(10, 20) + "PM0PDPA" + plot.at(60, 20) + "," + plot.at(30, 50) +
        "PM2FPFT4,15FTPUPA" + plot.at(40, 70) + "CI200PUPA" + plot.at(50, 70) + "PDAA" + plot.at(40, 70) +
        ",-90.0PUPA" + plot.at(20, 90) + "RR2,2EA" + plot.at(30, 100) + "PE<=" + pe_number(plot.X(5), false) +
        pe_number(plot.Y(5), false) + "=" + pe_number(plot.X(6), false) + pe_number(plot.Y(6), false) + ";" +
        "TR0MC0;" + ESC + "%1A" + ESC + "*p0P" + ESC + "*v1N" + ESC + "&a0N" + ESC + "*v6W" + raw({0, 3, 8, 8, 8, 8}) +
        ESC + "*r1s1T" + ESC + "*t72h72V" + ESC + "*b2M" + ESC + "*t300R" + ESC + "*r3A" + ESC + "*b0m3W" +
        raw({1, 2, 3}) + ESC + "*b2Y" + ESC + "*rC" + ESC + "*p1P" + ESC + "%0BMC1TR1;PUSP0;PG;RP2;";
    // PJL and device commands stand around the plot, so they too must pass without a report.
    const Preview preview = render(ESC + "%-12345X@PJL\r\n@PJL JOB\r\n" + device("!-1,1,2@GL2") + "MS-1,43,3;" +
                                   plot.job(body) + ESC + "%-12345X@PJL\r\n@PJL EOJ\r\n");
    // Comparing with an empty list makes a failure print the entries, which a test of empty()
    // would not.
    EXPECT_EQ(preview.report.unknown_commands, Strings{});
    EXPECT_EQ(preview.report.notes, Strings{});
}

}  // namespace
}  // namespace trv8::preview::test

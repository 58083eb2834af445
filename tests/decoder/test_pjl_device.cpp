// PJL framing, device escapes and the device's own "MS-1," commands.
#include "job_bytes.h"

namespace trv8::decoder::test {
namespace {

// A job header and trailer as the driver frames a job: PJL, language switch, device
// commands, paper size, HP-GL/2 entry; then the PJL end and the end emulation.
const std::string kHeader = ESC + "%-12345X@PJL\r\n" + "@PJL JOB\r\n" + "@PJL SET USERCODE=\"1234\"\r\n" +
                            "@PJL SET OUTBIN=LOWER\r\n" + "@PJL SET COPIERSTAMP=OFF\r\n" +
                            "@PJL ENTER LANGUAGE=GL2\r\n" + DEV + "!-1,1,2@GL2" + ESC + " " +
                            "MS-1,43,3;MS-1,25,2;MS-1,46,2;" + "MS-1,23,2;" + "MS-1,42,2;" + DEV + "51@A1" +
                            ESC + " " + ESC + "%0B;BP;IN;";
// The leading semicolon closes whatever command the drawing left open. The first exit sequence
// leads back to PJL for EOJ and RESET, the second leaves PJL, and the emulation switch comes last,
// after everything that belongs to the job.
const std::string kTrailer = ";PUSP0;PG;RP2;MS-1,6,2;" + ESC + "%-12345X@PJL\r\n" + "@PJL EOJ\r\n" +
                             "@PJL RESET\r\n" + ESC + "%-12345X" + DEV + "!-1,1,2@QLL" + ESC + " ";

TEST(JobFrame, HeaderSplitsIntoPjlDeviceAndHpglPieces)
{
    const auto pieces = decode_text(kHeader);
    ASSERT_TRUE(covers(pieces, kHeader.size()));
    // The lines come without their CR LF, and the exit sequence in front of the first @PJL is a
    // piece of its own.
    EXPECT_EQ(pjl_lines(pieces),
              (std::vector<std::string>{"@PJL", "@PJL JOB", "@PJL SET USERCODE=\"1234\"", "@PJL SET OUTBIN=LOWER",
                                        "@PJL SET COPIERSTAMP=OFF", "@PJL ENTER LANGUAGE=GL2"}));
    // A payload is what lies between the ESC DC2 in front and the ESC and space behind.
    EXPECT_EQ(device_payloads(pieces), (std::vector<std::string>{"!-1,1,2@GL2", "51@A1"}));
    EXPECT_EQ(device_commands(pieces),
              (std::vector<std::string>{"MS-1,43,3;", "MS-1,25,2;", "MS-1,46,2;", "MS-1,23,2;", "MS-1,42,2;"}));
    // Indexes 8 to 12 are the five MS commands. The semicolon after ESC %0B has no command to end,
    // so it becomes a separator at index 15 and BP follows at 16; the checks by index below rely
    // on this order.
    EXPECT_EQ(kinds(pieces), (std::vector<Kind>{Kind::Uel, Kind::Pjl, Kind::Pjl, Kind::Pjl, Kind::Pjl, Kind::Pjl,
                                                Kind::Pjl, Kind::DeviceEscape, Kind::DeviceCommand,
                                                Kind::DeviceCommand, Kind::DeviceCommand, Kind::DeviceCommand,
                                                Kind::DeviceCommand, Kind::DeviceEscape, Kind::Escape,
                                                Kind::Separator, Kind::Hpgl, Kind::Hpgl}));
    // MS commands are a kind of their own and do not turn up among the HP-GL/2 commands, although
    // they are written the same way.
    EXPECT_EQ(hpgl_commands(pieces), (std::vector<std::string>{"BP;", "IN;"}));
    EXPECT_TRUE(pieces[14].is_escape("%", 'B'));
    // The -1 is the first parameter and not part of the mnemonic, so 43 sits at index 1.
    EXPECT_EQ(pieces[8].ints(), (std::vector<long>{-1, 43, 3}));
    EXPECT_TRUE(pieces[8].terminated);
}

TEST(JobFrame, TrailerEndsPjlAndSwitchesEmulation)
{
    const auto pieces = decode_text(kTrailer);
    ASSERT_TRUE(covers(pieces, kTrailer.size()));
    // PU has no semicolon because SP follows it directly; the semicolon that opens the trailer is
    // a separator and is not listed.
    EXPECT_EQ(hpgl_commands(pieces), (std::vector<std::string>{"PU", "SP0;", "PG;", "RP2;"}));
    EXPECT_EQ(device_commands(pieces), (std::vector<std::string>{"MS-1,6,2;"}));
    EXPECT_EQ(pjl_lines(pieces), (std::vector<std::string>{"@PJL", "@PJL EOJ", "@PJL RESET"}));
    EXPECT_EQ(find_all(pieces, Kind::Uel).size(), 2U);
    ASSERT_EQ(pieces.back().kind, Kind::DeviceEscape);
    EXPECT_EQ(pieces.back().payload, "!-1,1,2@QLL");
    EXPECT_FALSE(pieces.back().short_form);
}

// The length takes in the lead-in and the ending: for !-1,1,2@GL2 it is 2 + 11 + 2 = 15, for the
// short 80 it is 2 + 2 + 1 = 5.
struct DeviceEscapeCase {
    const char* name;
    std::string bytes;
    std::string payload;
    bool short_form;
    std::size_t length;       // of the device escape
    Kind next;                // the piece after it
};

class DeviceEscapes : public ::testing::TestWithParam<DeviceEscapeCase> {};

TEST_P(DeviceEscapes, BoundaryAndPayload)
{
    const DeviceEscapeCase& c = GetParam();
    const auto pieces = decode_text(c.bytes);
    ASSERT_TRUE(covers(pieces, c.bytes.size()));
    // The kind of the second piece shows that the escape stopped at the right byte, so each case
    // needs bytes after its escape.
    ASSERT_GE(pieces.size(), 2U);
    EXPECT_EQ(pieces[0].kind, Kind::DeviceEscape);
    EXPECT_EQ(pieces[0].payload, c.payload);
    EXPECT_EQ(pieces[0].short_form, c.short_form);
    EXPECT_EQ(pieces[0].length, c.length);
    EXPECT_FALSE(pieces[0].malformed);
    EXPECT_EQ(pieces[1].kind, c.next);
}

// The long form ends with ESC and a space, the short form with a space alone. A space by itself
// can't decide: in "A B" it belongs to the payload. Nor can the next ESC and space: after "80 "
// they may close the following device escape, and searching for them would swallow both escapes
// into one.
INSTANTIATE_TEST_SUITE_P(
    Forms, DeviceEscapes,
    ::testing::Values(
        DeviceEscapeCase{"long_then_command", DEV + "!-1,1,2@GL2" + ESC + " MS-1,43,3;", "!-1,1,2@GL2", false, 15,
                         Kind::DeviceCommand},
        DeviceEscapeCase{"short_then_command", DEV + "80 MS-1,72,2,1;", "80", true, 5, Kind::DeviceCommand},
        DeviceEscapeCase{"short_then_device_escape", DEV + "80 " + DEV + "?6T,0" + ESC + " ", "80", true, 5,
                         Kind::DeviceEscape},
        DeviceEscapeCase{"short_then_hpgl_entry", DEV + "80 " + ESC + "%0B;BP;IN;", "80", true, 5, Kind::Escape},
        DeviceEscapeCase{"size_with_numbers", DEV + "?5420,594,T" + ESC + " " + DEV + "5@CT" + ESC + " ",
                         "?5420,594,T", false, 15, Kind::DeviceEscape},
        DeviceEscapeCase{"space_inside_long_form", DEV + "A B" + ESC + " " + ESC + "E", "A B", false, 7,
                         Kind::Escape},
        DeviceEscapeCase{"paper_type_suffix", DEV + "51@A3.Tracing" + ESC + " " + ESC + "%0B", "51@A3.Tracing",
                         false, 17, Kind::Escape}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PjlLines, SettingsCommandAndLineEnds)
{
    // The lines mix CR LF with a bare LF, blanks around the equals sign, a bare @PJL and lower
    // case, and each must still come out as one PJL piece.
    const std::string job = "@PJL SET USERCODE=\"12 34\"\r\n@PJL SET OUTBIN = LOWER\n@PJL ENTER LANGUAGE=GL2\r\n"
                            "@PJL\r\n@pjl set stamp=on\r\n";
    const auto pieces = decode_text(job);
    ASSERT_TRUE(covers(pieces, job.size()));
    ASSERT_EQ(pieces.size(), 5U);
    for (const Piece& p : pieces) EXPECT_EQ(p.kind, Kind::Pjl) << p;
    // The quotes are taken off the value, but the blank inside them stays.
    EXPECT_EQ(pieces[0].pjl_setting("USERCODE"), "12 34");
    EXPECT_EQ(pieces[0].pjl_command(), "SET");
    EXPECT_EQ(pieces[1].pjl_setting("OUTBIN"), "LOWER");
    // The text keeps the blanks around the equals sign that pjl_setting drops; only the line end
    // is gone.
    EXPECT_EQ(pieces[1].pjl_text(), "@PJL SET OUTBIN = LOWER");
    EXPECT_EQ(pieces[2].pjl_command(), "ENTER");
    EXPECT_EQ(pieces[2].pjl_setting("LANGUAGE"), "GL2");
    // A setting the line doesn't have gives nullopt, which is distinct from an empty value.
    EXPECT_EQ(pieces[2].pjl_setting("OUTBIN"), std::nullopt);
    EXPECT_EQ(pieces[3].pjl_command(), "");
    // The name is matched whatever its case, while the value comes back as written.
    EXPECT_EQ(pieces[4].pjl_setting("STAMP"), "on");
}

TEST(DeviceCommands, ParametersAndTermination)
{
    // The last command has no semicolon, so the end of the input has to close it.
    const std::string job = "MS-1,43,5,1;MS-1,96,10;MS-1,99,3";
    const auto pieces = decode_text(job);
    ASSERT_EQ(pieces.size(), 3U);
    EXPECT_EQ(pieces[0].ints(), (std::vector<long>{-1, 43, 5, 1}));
    // The text of a piece includes its semicolon, unlike its parameters.
    EXPECT_EQ(pieces[1].text, "MS-1,96,10;");
    EXPECT_EQ(pieces[1].ints(), (std::vector<long>{-1, 96, 10}));
    EXPECT_TRUE(pieces[1].terminated);
    EXPECT_FALSE(pieces[2].terminated);
    // Without its semicolon the command still has its kind and all its parameters; only terminated
    // tells the difference.
    EXPECT_EQ(pieces[2].ints(), (std::vector<long>{-1, 99, 3}));
    for (const Piece& p : pieces) EXPECT_EQ(p.kind, Kind::DeviceCommand);
}

}  // namespace
}  // namespace trv8::decoder::test

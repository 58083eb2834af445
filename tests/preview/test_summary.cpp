// The job summary names what the job asks of the printer in words.
#include "preview/summary.h"

#include "preview_fixtures.h"

namespace trv8::preview::test {
namespace {

// Goes through the decoder alone; nothing is rendered, so the summary rests on the decoded
// commands.
std::string summary_of(std::string_view job)
{
    const std::vector<std::uint8_t> bytes(job.begin(), job.end());
    return describe_job(decoder::decode(bytes));
}

// `lines` need not follow the order of the job: user_code expects the code first though the job
// begins before it.
struct WordsCase {
    const char* name;
    std::string job;
    std::vector<std::string> lines;  // each appears in the summary as a line, or the end of one
};

void PrintTo(const WordsCase& c, std::ostream* out)
{
    *out << c.name;
}

// The universal exit sequence, which hands over to PJL; the cases put it in front of PJL blocks
// and behind them.
const std::string kUel = ESC + "%-12345X";

class Words : public ::testing::TestWithParam<WordsCase> {};

TEST_P(Words, NameTheSettings)
{
    const WordsCase& c = GetParam();
    const std::string summary = summary_of(c.job);
    // The added line break pins the end of the line: "paper source: roll" does not match "paper
    // source: roll, for a size that is not standard". The start is left free, so a label or an
    // indent may come before. On failure the whole summary is printed.
    for (const std::string& line : c.lines)
        EXPECT_NE(summary.find(line + "\n"), std::string::npos) << line << "\n" << summary;
}

// The wording can depend on what came before. In emulation_switches the same kind of device
// command gives "emulation: HP-GL/2" ahead of the PJL job end and "after the job, emulation:
// QUILL" behind it, so the order of the pieces matters. In bypass_feed_and_own_size the size
// follows ?5 directly: ?5420,594,T is 420 x 594 mm.
INSTANTIATE_TEST_SUITE_P(
    Cases, Words,
    ::testing::Values(
        WordsCase{"user_code",
                  kUel + "@PJL\r\n@PJL JOB\r\n@PJL SET USERCODE=\"0042\"\r\n",
                  {"user code: 0042", "job begins"}},
        WordsCase{"output_tray_and_folding_line",
                  "@PJL SET OUTBIN=LOWER\r\n@PJL SET FOLD=ZIGZAG\r\n@PJL SET FOLDWIDTH=210\r\n",
                  {"output tray: lower tray", "folding: zigzag fold of a long sheet", "folding line every 210 mm"}},
        WordsCase{"folder_tray",
                  "@PJL SET COPIERFOLD=ON\r\n@PJL SET OUTBIN=FINISHERFOLD\r\n",
                  {"folding by the copier's folder: on", "output tray: the folder, folding as set there"}},
        WordsCase{"stamps",
                  "@PJL SET STAMP=ON\r\n@PJL SET PRINTERSTAMP=OFF\r\n@PJL SET COPIERSTAMP=ON\r\n",
                  {"folder stamp: on", "printer stamp: off", "copier stamp: on"}},
        WordsCase{"tray_as_set_at_the_printer", ESC + DC2 + "80 ", {"output tray as set at the printer"}},
        WordsCase{"roll_source",
                  "MS-1,43,3;MS-1,25,2;MS-1,46,2;MS-1,23,2;",
                  {"paper source: roll", "feed from the roll", "roll 2", "media: standard roll"}},
        WordsCase{
            "sheet_source", "MS-1,43,1;MS-1,24,7;MS-1,25,1;", {"paper source: sheet", "sheet feeder 7", "feed sheets"}},
        WordsCase{"irregular_roll",
                  "MS-1,43,5,1;MS-1,23,3;",
                  {"paper source: roll, for a size that is not standard",
                   "media: not a standard roll, or a size of its own"}},
        WordsCase{"paper_sizes",
                  device("51@A1") + device("52@A3R") + device("51@A2.Tracing"),
                  {"roll paper size: A1", "bypass sheet size: A3 fed turned", "roll paper size: A2, Tracing paper"}},
        WordsCase{"bypass_feed_and_own_size",
                  device("?6T,6") + device("?5420,594,T") + device("?5297,420,R") + device("5@CT"),
                  {"bypass feed: tracing paper", "bypass sheet of its own size: 420 x 594 mm",
                   "turned sheet size: 297 x 420 mm", "cut-sheet feed"}},
        WordsCase{"mirror_margins_position_direction",
                  "MS-1,42,1;MS-1,95,12;MS-1,96,3;MS-1,97,4;MS-1,98,5;MS-1,99,2;MS-1,103,2;",
                  {"mirrored printing: on", "top margin: 12 mm", "bottom margin: 3 mm", "left margin: 4 mm",
                   "right margin: 5 mm", "plot position on the roll: right", "feed direction: portrait first"}},
        WordsCase{"red_printing", "MS-1,72,3,1;MS-1,72,2,1;", {"red pens print in red", "images print in black"}},
        WordsCase{"emulation_switches",
                  device("!-1,1,2@GL2") + "MS-1,6,2;" + kUel + "@PJL\r\n@PJL EOJ\r\n@PJL RESET\r\n" + kUel +
                      device("!-1,1,2@QLL") + device("!0,1,2@P3"),
                  {"emulation: HP-GL/2", "back to the QUILL emulation after the job", "job ends", "printer reset",
                   "after the job, emulation: QUILL", "after the job, emulation: program 3"}},
        WordsCase{"unknown_device_command", "MS-1,77,1;", {"device command not known to the summary"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Summary, CountsThePageFrameAndWhatIsDrawn)
{
    const Plot plot{kPortrait};
    // 16 pixels at one bit make 2 bytes a row. The first row goes plain; the second is PackBits,
    // where 0xFF is -1 and so yields 0xF0 twice. Two transfers of 2 bytes give the 4 bytes
    // expected, and the ESC*b1Y between them gives the skipped row.
    const std::string image = ESC + "%1A" + ESC + "*v1N" + ESC + "*r16s2T" + ESC + "*t300R" + ESC + "*v255a255b255c0I" +
                              ESC + "*v0a0b0c1I" + ESC + "*r3A" + ESC + "*b0m2W" + raw({0xFF, 0}) + ESC + "*b1Y" + ESC +
                              "*b2m2W" + raw({0xFF, 0xF0}) + ESC + "*rC" + ESC + "%0B";
    // The counts below trace to pieces here: three points give 2 vectors, PDPU without a move a
    // point, CI twice 2 circles, AA an arc and RR a filled rectangle. PM0 to PM2 holds one
    // polygon, filled by FP and edged by EP; its sides do not count as vectors.
    const std::string body = "PC2,255,0,0" + plot.polyline({{10, 10}, {20, 10}, {20, 20}}) + "PUPA" + plot.at(5, 5) +
                             "PDPU" + "SP2PUPA" + plot.at(40, 40) + "CI100CI200PUPA" + plot.at(30, 30) + "PDAA" +
                             plot.at(40, 40) + ",90PUPA" + plot.at(10, 10) + "PM0PDPA" + plot.at(20, 10) + "," +
                             plot.at(20, 20) + "PM2FPEPRR10,10" + image + "PG;RP2;";
    const std::string job = plot.job(body);
    const std::string summary = summary_of(job);
    // 4800 units at 40 to the millimetre are 120 mm. RP2 asks for two more copies of the page, so
    // 3 in all.
    const std::vector<std::string> lines = {
        "plot size: 120.0 mm long x 80.0 mm wide (PS4800,3200)",
        "rotation: 90 degrees",
        "user units: 1016 to the inch",
        "pens used: 1 (0,0,0), 2 (255,0,0)",
        "vectors: 2",
        "polygons: 1 (1 filled, 1 edged)",
        "circles: 2",
        "arcs: 1",
        "rectangles: 1 filled, 0 edged",
        "points: 1",
        "Raster images: 1",
        "  image 1: 16 x 2 pixels, dithered monochrome, 1 plane a row, palette of 2 entries",
        "    2 rows sent, 1 rows skipped (zero data), compression method 0 (none) and 2 (PackBits), 4 bytes of raster data",
        "Pages: 1, copies: 3",
        "Total: " + std::to_string(job.size()) + " bytes"};
    for (const std::string& line : lines)
        EXPECT_NE(summary.find(line + "\n"), std::string::npos) << line << "\n" << summary;
}

// The rasters stand alone, without a plot around them. The phrases are looked for without a line
// break, so they may stand anywhere in a line.
TEST(Summary, ContoneImagesNameTheirLayout)
{
    // The single pixel takes three bytes here and one in the gray raster below.
    const std::string colour =
        ESC + "*v6W" + raw({0, 3, 8, 8, 8, 8}) + ESC + "*r3A" + ESC + "*b0m3W" + raw({1, 2, 3}) + ESC + "*rC";
    const std::string gray =
        ESC + "*v6W" + raw({0, 1, 255, 8, 8, 8}) + ESC + "*r3A" + ESC + "*b0m1W" + raw({9}) + ESC + "*rC";
    EXPECT_NE(summary_of(colour).find("contone colour, RGB 8 bits a component"), std::string::npos);
    EXPECT_NE(summary_of(gray).find("contone gray, one byte a pixel through the palette"), std::string::npos);
}

}  // namespace
}  // namespace trv8::preview::test

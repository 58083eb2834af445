// What a user can get wrong in the files trv8plot reads: each mistake stops plot and configure
// alike with a message that names the file, the place and what was expected, and nothing is
// written; files too large to read are refused by their size.
#include <sys/stat.h>

#include <filesystem>

#include "file_text.h"
#include "trv8plot_fixture.h"

namespace {

using namespace trv8::test;

// Writes faulty input files into the fixture's directory, runs the program on them and compares
// exit code, error text and the absence of output files. The bad-content tests walk a table of
// contents and messages and overwrite one input file per case, so an output left by one case would
// also fail the cases after it. The FIFO and size tests build their inputs once and vary the
// command line. The last test calls the reading function directly, where the limit is an argument
// and ten bytes are enough to cross it.
void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// A file that says it holds `bytes` and takes no room on the disk.
void write_sparse(const fs::path& file, std::uintmax_t bytes) {
    // resize_file changes only a file that exists, so an empty one is created first; this also
    // drops any earlier content.
    write(file, "");
    fs::resize_file(file, bytes);
}

struct Bad_File {
    const char* text;
    const char* message;  // after "trv8plot: "
};

TEST_F(Trv8plot, ABadConfigurationStopsPlotAndConfigureAlikeAndWritesNothing) {
    // Places are line and column counted from 1. In the first case the second line holds the comma
    // at column 24 and the brace that should have been a key at column 25, hence 2:25.
    const Bad_File cases[] = {
        {"{\n  \"media\": {\"copies\": 2,}\n}",
         "c.json:2:25: syntax error while parsing object key - unexpected '}'; expected string literal"},
        {R"({"media": {"copies": "two"}})", "c.json: media.copies: expected an integer from 1 to 999, got \"two\""},
        {R"({"media": {"colour": 1}})",
         "c.json: media.colour: unknown key (expected one of: size, source, type, copies, printable_area, orientation)"},
        {R"({"media": {"source": "P22"}})",
         "c.json: media.source: expected a source name from \"P0\" to \"P21\", got \"P22\""},
        {R"({"custom": {"YohakuTop": 250}})", "c.json: custom.YohakuTop: expected an integer from 0 to 200, got 250"},
        {R"({"custom": {"UserCode": "12345a"}})",
         "c.json: custom.UserCode: expected a user code of up to 8 digits 0 to 9, got \"12345a\""},
        {R"({"custom": {"Yohaku": 5}})",
         "c.json: custom.Yohaku: unknown setting \"Yohaku\"; expected a key of the custom settings list"},
        {R"({"model": 15})", "no model with Device_ID 15 in the model data; expected one of: TRV8_3000, TRV8_3100, TRV8_3200R, TRV8_3300R, TRV8_4000, TRV8_3050, TRV8_4100, TRV8_4200, TRV8_5000F, "
         "TRV8_5100F, TRV8_3500C, TRV8_6000F, TRV8_6100F, TRV8_7000F, TRV8_7100F (or their Device_IDs)"},
    };
    for (const Bad_File& bad : cases) {
        SCOPED_TRACE(bad.text);
        write(dir / "c.json", bad.text);
        // Both commands read the same c.json, so the one message in the table has to fit both.
        for (const char* command : {"plot --config c.json -o job.prn", "configure --config c.json --screenshot s.png"}) {
            SCOPED_TRACE(command);
            Outcome r = run(command);
            EXPECT_EQ(1, r.exit_code);
            // Only the start and the end are compared, because the table's model message carries
            // no file name; whatever stands between the prefix and the message is left open.
            EXPECT_TRUE(r.err.starts_with("trv8plot: ") && r.err.ends_with(std::string(bad.message) + "\n")) << r.err;
            EXPECT_EQ("", r.out);
            EXPECT_FALSE(fs::exists(dir / "job.prn"));
            EXPECT_FALSE(fs::exists(dir / "s.png"));
            // The configuration is an input even for configure, so a refused one must keep its
            // exact bytes.
            EXPECT_EQ(bad.text, slurp(dir / "c.json"));
        }
    }
}

TEST_F(Trv8plot, ABadDrawingStopsThePlotAndWritesNothing) {
    // A syntax error is placed at the last character of the offending token: "position" fills
    // columns 20 to 29 of the second line, hence 2:29. Indexes in a path count from 0, so
    // points[1][0] is the first coordinate of the second point, the 1.5.
    const Bad_File cases[] = {
        {"{\"primitives\": [\n  {\"type\": \"point\" \"position\": [0, 0]}]}",
         "d.json:2:29: syntax error while parsing object - unexpected string literal; expected '}'"},
        {R"({"primitives": [{"type": "polyline", "points": [[0, 0], [1.5, 1]]}]})",
         "d.json: primitives[0].points[1][0]: expected an integer from -1000000000 to 1000000000, got 1.5"},
        {R"({"primitives": [{"type": "rgb_image", "file": "none.png", "position": [0, 0]}]})",
         "d.json: primitives[0] (rgb_image): none.png: cannot be read: No such file or directory"},
        {R"({"primitives": [{"type": "rgb_image", "file": "a.png", "position": [0, 0], "size": [100000, 100000]}]})",
         "d.json: primitives[0].size[0]: expected an integer from 1 to 20000, got 100000"},
    };
    for (const Bad_File& bad : cases) {
        SCOPED_TRACE(bad.text);
        write(dir / "d.json", bad.text);
        Outcome r = run("plot --drawing d.json -o job.prn");
        EXPECT_EQ(1, r.exit_code);
        // The whole error output is compared here, so a second line or a missing file name fails
        // too.
        EXPECT_EQ("trv8plot: " + std::string(bad.message) + "\n", r.err);
        EXPECT_FALSE(fs::exists(dir / "job.prn"));
    }
}

// A FIFO nobody writes to would hold an open for reading forever: every input is refused by what
// it is before it is opened. Each run is bounded, so a regression fails instead of hanging.
TEST_F(Trv8plot, InputsThatAreNotRegularFilesAreRefusedByWhatTheyAreBeforeTheyAreOpened) {
    // Without the FIFO the cases below would meet a missing file instead, so the test stops here
    // if it cannot be made. Mode 0600 lets the owner read it, which keeps permissions from being
    // the reason for the refusal.
    ASSERT_EQ(0, ::mkfifo((dir / "fifo").c_str(), 0600));
    write(dir / "image.json", R"({"primitives": [{"type": "rgb_image", "file": "fifo", "position": [0, 0]}]})");
    write(dir / "nul.json",
          R"({"primitives": [{"type": "rgb_image", "file": "image.json\u0000/../x", "position": [0, 0]}]})");
    const std::pair<const char*, const char*> cases[] = {
        {"plot --config fifo -o job.prn", "fifo: cannot be read: not a regular file (a FIFO)"},
        {"plot --drawing fifo -o job.prn", "fifo: cannot be read: not a regular file (a FIFO)"},
        {"plot --drawing image.json -o job.prn",
         "image.json: primitives[0] (rgb_image): fifo: cannot be read: not a regular file (a FIFO)"},
        {"configure --config fifo --screenshot s.png", "fifo: cannot be read: not a regular file (a FIFO)"},
        // The system would read the name only up to the NUL.
        {"plot --drawing nul.json -o job.prn",
         "nul.json: primitives[0] (rgb_image): \"image.json\\u0000/../x\": cannot be read: the file name holds a NUL "
         "character"},
    };
    for (const auto& [command, message] : cases) {
        SCOPED_TRACE(command);
        // The command line is spelled out from timeout on, unlike the other calls, which begin
        // with the subcommand. A run that still hangs after 20 seconds is killed, and its exit
        // status is then not the 1 expected below.
        Outcome r = run(std::string("timeout -s KILL 20 '" TRV8PLOT "' ") + command, true);
        EXPECT_EQ(1, r.exit_code);
        EXPECT_EQ("trv8plot: " + std::string(message) + "\n", r.err);
        EXPECT_FALSE(fs::exists(dir / "job.prn"));
        EXPECT_FALSE(fs::exists(dir / "s.png"));
    }
}

TEST_F(Trv8plot, FilesLargerThanTheLimitAreRefusedByTheirSizeBeforeTheyAreRead) {
    // 1 << 30 is 1073741824 bytes, four times the limit of 256 * 1024 * 1024 = 268435456.
    write_sparse(dir / "huge.json", std::uintmax_t{1} << 30);
    const std::string refusal =
        "trv8plot: huge.json: 1073741824 bytes; files larger than 268435456 bytes (256 MiB) are refused\n";
    for (const char* command : {"plot --drawing huge.json -o job.prn", "plot --config huge.json -o job.prn",
                                "configure --config huge.json --screenshot s.png"}) {
        SCOPED_TRACE(command);
        Outcome r = run(command);
        EXPECT_EQ(1, r.exit_code);
        // One text serves all three commands: the refusal does not depend on whether the file was
        // given as a drawing or as a configuration.
        EXPECT_EQ(refusal, r.err);
        EXPECT_FALSE(fs::exists(dir / "job.prn"));
        EXPECT_FALSE(fs::exists(dir / "s.png"));
    }
}

TEST_F(Trv8plot, TheSizeLimitHoldsForFilesAndForWhatHasNoSize) {
    write(dir / "ten.json", "0123456789");
    // The limit itself is still allowed: ten bytes pass with a limit of 10 and are refused below
    // with a limit of 9.
    EXPECT_EQ("0123456789", trv8::app::read_file(dir / "ten.json", 10));
    const std::pair<fs::path, std::string> refused[] = {
        {dir / "ten.json", ": 10 bytes; files larger than 9 bytes are refused"},
        // A device never ends and a FIFO may never be written: neither is opened for reading.
        {"/dev/zero", ": cannot be read: not a regular file (a character device)"},
        {dir, ": cannot be read: not a regular file (a directory)"},
    };
    for (const auto& [file, message] : refused) {
        try {
            trv8::app::read_file(file, 9);
            // Reached only when read_file returns; without it a file wrongly accepted would pass
            // unnoticed.
            ADD_FAILURE() << file << " accepted";
        } catch (const std::runtime_error& error) {
            // The message begins with the path as it was handed over, here a full one, so the
            // expected text is built from the same path.
            EXPECT_EQ(file.string() + message, error.what());
        }
    }
}

}  // namespace

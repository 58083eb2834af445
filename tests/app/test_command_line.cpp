// The command line a new user expects: the models, overrides of the configuration, standard
// input, the preview of the job just written, and the exit statuses.
#include <nlohmann/json.hpp>

#include "trv8plot_fixture.h"

namespace {

using namespace trv8::test;

// The temporary stream closes at the end of the statement, so the file is complete before the next
// command reads it.
void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Samples the list at ids 0, 10 and 14, then asks for one model in its two forms, by id as text
// and by name as JSON. Both must lead to device 10.
TEST_F(Trv8plot, ModelsListsTheFifteenAndDescribesOne) {
    Outcome list = run("models");
    ASSERT_EQ(0, list.exit_code) << list.err;
    EXPECT_NE(std::string::npos, list.out.find("0          TRV8_3000    general"));
    EXPECT_NE(std::string::npos, list.out.find("10         TRV8_3500C   colour and user code  colour"));
    EXPECT_NE(std::string::npos, list.out.find("14         TRV8_7100F   finishing"));

    Outcome one = run("models 10");
    ASSERT_EQ(0, one.exit_code) << one.err;
    // The description has to start with this line, so nothing may be printed before it; the checks
    // after it look for text anywhere.
    EXPECT_TRUE(one.out.starts_with("TRV8_3500C (Device_ID 10), colour and user code settings dialog\n")) << one.out;
    EXPECT_NE(std::string::npos, one.out.find("0 ﾌﾟﾘﾝﾀｰの設定にしたがう, 1 本体ﾄﾚｲ")) << one.out;
    EXPECT_NE(std::string::npos, one.out.find("P4 (sheet feeder 7)")) << one.out;
    EXPECT_NE(std::string::npos, one.out.find("UserCode=\"\"")) << one.out;

    Outcome json = run("models TRV8_3500C --json");
    ASSERT_EQ(0, json.exit_code) << json.err;
    const nlohmann::json d = nlohmann::json::parse(json.out);
    EXPECT_EQ(10, d["device_id"]);
    EXPECT_EQ(6u, d["output_trays"].size());
    EXPECT_EQ(23u, d["end_emulations"].size());
    EXPECT_EQ(13u, d["sources"].size());
    // Sizes are in millimetres with the width first, so the upright A1 sheet is 594 by 841.
    EXPECT_EQ((std::vector<double>{594, 841}), d["sizes"]["A1_縦"].get<std::vector<double>>());
    EXPECT_TRUE(d["settings"].contains("UserCode"));
    // UserCode is there and Punch is not: the description lists what this model offers, not every
    // setting there is.
    EXPECT_FALSE(d["settings"].contains("Punch"));

    Outcome unknown = run("models TRV8_9");
    // A model name that is not known counts as a failure, status 1, and not as a wrong command
    // line, which gives 2.
    EXPECT_EQ(1, unknown.exit_code);
    EXPECT_NE(std::string::npos, unknown.err.find("no model \"TRV8_9\" in the model data; expected one of: TRV8_3000, "))
        << unknown.err;
}

// Checks an override twice: by what it puts into the job, and by comparing the job with one made
// from a configuration file with the same values.
TEST_F(Trv8plot, OverridesChangeTheConfigurationAndAreCheckedAgainstTheModel) {
    Outcome r = run("plot --model 10 --size A0_縦 --copies 3 --source P4 -o a0.prn");
    ASSERT_EQ(0, r.exit_code) << r.err;
    const std::string job = slurp(dir / "a0.prn");
    // P4 is sheet feeder 7 on this model, as its description says, and the 7 is the last number of
    // this command.
    EXPECT_NE(std::string::npos, job.find("MS-1,24,7;")) << "sheet feeder 7";
    Outcome summary = run("inspect --summary a0.prn");
    EXPECT_NE(std::string::npos, summary.out.find("copies: 3")) << summary.out;

    // The same as the configuration file would say it.
    write(dir / "same.json", R"({"model": 10, "media": {"size": "A0_縦", "copies": 3, "source": "P4"}})");
    ASSERT_EQ(0, run("plot --config same.json -o same.prn").exit_code);
    // The jobs are compared byte for byte, so an override that took another path through the
    // program with a different result would show at once.
    EXPECT_EQ(job, slurp(dir / "same.prn"));

    Outcome refused = run("plot --model 10 --size A0_横 -o no.prn");
    EXPECT_EQ(1, refused.exit_code);
    EXPECT_NE(std::string::npos,
              refused.err.find("command line: media.size: \"A0_横\" is not a paper size of TRV8_3500C (Device_ID 10); "
                               "expected one of: A0_縦, A1_縦, "))
        << refused.err;
    // The size is refused before the destination is opened, so not even an empty file remains.
    EXPECT_FALSE(fs::exists(dir / "no.prn"));
}

// The plain job is written first as the measure for what must not change when two settings are
// given on the command line.
TEST_F(Trv8plot, SetChangesOneCustomSettingAndKeepsTheRest) {
    ASSERT_EQ(0, run("plot -o plain.prn").exit_code);
    Outcome r = run("plot --set Mirror=1 --set UserCode=0042 -o mirrored.prn");
    ASSERT_EQ(0, r.exit_code) << r.err;
    const std::string job = slurp(dir / "mirrored.prn");
    EXPECT_NE(std::string::npos, job.find("MS-1,42,1;"));
    // Emulation stays on: the vectors are there as in the plain job.
    EXPECT_EQ(slurp(dir / "plain.prn").find("SP1PUPA0,0") != std::string::npos, job.find("SP1PUPA0,0") != std::string::npos);
    EXPECT_NE(std::string::npos, job.find("PD"));

    // The four cases fail at different points: no equals sign, a value of the wrong type, an
    // unknown key, and an integer that this model has no tray for. The last one names TRV8_3000,
    // the model used when none is given.
    const std::pair<const char*, const char*> bad[] = {
        {"--set Mirror", "expected KEY=VALUE"},
        {"--set Mirror=yes", "command line: custom.Mirror: expected an integer"},
        {"--set Nothing=1", "command line: custom.Nothing: unknown setting \"Nothing\""},
        {"--set OutTrayMode=9", "command line: custom.OutTrayMode: 9 is not an output tray of TRV8_3000"},
    };
    for (auto [args, message] : bad) {
        Outcome refused = run(std::string("plot -o bad.prn ") + args);
        // Any failing status will do here; the message tells the cases apart.
        EXPECT_NE(0, refused.exit_code) << args;
        EXPECT_NE(std::string::npos, refused.err.find(message)) << args << ": " << refused.err;
        EXPECT_FALSE(fs::exists(dir / "bad.prn"));
    }
}

// A dash stands for standard input, once for the drawing and once for the configuration. The
// second is compared with a run that reads the same file by name, and the jobs must be identical.
TEST_F(Trv8plot, ConfigurationAndDrawingComeFromStandardInput) {
    write(dir / "d.json", R"({"primitives": [{"type": "polyline", "points": [[0, 0], [100, 100]]}]})");
    Outcome r = run("plot --drawing - -o in.prn < d.json");
    ASSERT_EQ(0, r.exit_code) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("1 primitives"));
    write(dir / "c.json", R"({"media": {"copies": 2}})");
    ASSERT_EQ(0, run("plot --config - --drawing d.json -o c.prn < c.json").exit_code);
    ASSERT_EQ(0, run("plot --config c.json --drawing d.json -o file.prn").exit_code);
    EXPECT_EQ(slurp(dir / "file.prn"), slurp(dir / "c.prn"));

    write(dir / "bad.json", R"({"primitives": [5]})");
    Outcome bad = run("plot --drawing - -o bad.prn < bad.json");
    EXPECT_EQ(1, bad.exit_code);
    // The whole error output is compared. With no file name to give, the message names the source
    // as standard input and then the place in it, the element at index 0.
    EXPECT_EQ("trv8plot: standard input: primitives[0]: expected an object, got 5\n", bad.err);
}

TEST_F(Trv8plot, PreviewIsOfTheJobJustWrittenWhereverItWent) {
    // A stale plot.prn is not what is previewed: the configuration sends the job elsewhere.
    write(dir / "plot.prn", "stale");
    write(dir / "c.json", R"({"io": {"destination": "from_config.prn"}})");
    Outcome r = run("plot --config c.json --preview p.png");
    ASSERT_EQ(0, r.exit_code) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("p.png: ")) << r.out;
    // The old file must be left untouched, which shows that the job did go to from_config.prn.
    EXPECT_EQ("stale", slurp(dir / "plot.prn"));
    EXPECT_TRUE(fs::exists(dir / "p.png"));

    // These destinations leave nothing that could be read back for a picture. The combination is
    // refused as a usage error, and no q.png is made.
    for (const char* destination : {"-", "/dev/stdout", "/dev/null"}) {
        Outcome out = run(std::string("plot --preview q.png -o ") + destination);
        EXPECT_EQ(2, out.exit_code) << destination;
        EXPECT_EQ(std::string("trv8plot: --preview needs a file destination; ") + destination +
                      " leaves no job to read\n",
                  out.err);
        EXPECT_FALSE(fs::exists(dir / "q.png"));
    }
}

// Help and version requests succeed. An unknown option, no command at all, a copy count of 0 and a
// drawing that does not exist are all mistakes on the command line and give 2.
TEST_F(Trv8plot, ExitStatusesAreTheDocumentedOnes) {
    Outcome help = run("--help");
    EXPECT_EQ(0, help.exit_code);
    EXPECT_NE(std::string::npos, help.out.find("Exit status: 0 done; 1 failed")) << help.out;
    Outcome version = run("--version");
    EXPECT_EQ(0, version.exit_code);
    EXPECT_TRUE(version.out.starts_with("trv8plot ")) << version.out;
    EXPECT_EQ(2, run("plot --no-such-option").exit_code);
    EXPECT_EQ(2, run("").exit_code);
    EXPECT_EQ(2, run("plot --copies 0").exit_code);
    EXPECT_EQ(2, run("plot --drawing missing.json").exit_code);
}

// Going beyond the window is a warning and not an error: the status stays 0 and the job is
// written.
TEST_F(Trv8plot, ADrawingBeyondTheWindowIsReportedWithItsExtent) {
    write(dir / "big.json", R"({"primitives": [{"type": "polyline", "points": [[-5, 0], [20000, 30000]]}]})");
    Outcome r = run("plot --drawing big.json -o big.prn");
    ASSERT_EQ(0, r.exit_code) << r.err;
    // The points break the window on three sides: -5 is below 0, 20000 is more than 13795 and
    // 30000 more than 19630. At 600 dots per inch the window is about 584 by 831 mm, 10 mm less
    // each way than the A1 sheet.
    EXPECT_EQ("trv8plot: warning: big.json reaches from (-5, 0) to (20000, 30000) dots, beyond the window of 13795 x "
              "19630 dots (A1_縦 at 600 x 600 dpi); what lies outside is cut off\n",
              r.err);
    // The window follows the size.
    write(dir / "fits.json", R"({"primitives": [{"type": "polyline", "points": [[0, 0], [19000, 27000]]}]})");
    // Without a size the sheet is A1, and 19000 by 27000 is more than its 13795 by 19630 dots.
    EXPECT_NE("", run("plot --drawing fits.json -o a1.prn").err);
    Outcome a0 = run("plot --drawing fits.json --size A0_縦 -o a0.prn");
    EXPECT_EQ(0, a0.exit_code);
    // The same drawing on A0 must give no output at all on the error stream. That sheet is 841 mm
    // wide, about 19866 dots, so 19000 has room.
    EXPECT_EQ("", a0.err);
}

}  // namespace

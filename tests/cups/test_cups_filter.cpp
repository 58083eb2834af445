// The PPDs and the filter without a scheduler: every PPD passes cupstestppd; a job's choices
// give the bytes of the same settings in a configuration file; what a user gets wrong ends the
// job with an ERROR line and nothing on standard output.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>

#include "cups_test_support.h"
#include "host/custom.h"
#include "host/ht_string.h"
#include "printing/model_data.h"

namespace fs = std::filesystem;

namespace {

// What one run of the filter leaves behind. `messages` is standard error alone, since standard
// output goes to a file that is read back into `job`.
struct Filter_Run {
    int status = -1;
    std::string messages;
    std::vector<std::uint8_t> job;
};

// Runs the filter and trv8plot as child processes in one scratch folder. `last_status` is shared:
// each `shell` call overwrites it, so it has to be read before the next command, and the output
// files are reused from run to run.
class Filter : public ::testing::Test {
protected:
    // The process id keeps test programs running at the same time out of each other's folder.
    // Tests within one process use the same name in turn, which works because TearDown removes the
    // folder after each.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("trv8_cups_filter_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        trv8::test::write_file(dir / "drawing.json", trv8::test::small_drawing());
    }
    void TearDown() override { fs::remove_all(dir); }

    // Answers what the command writes to the pipe and leaves its exit code in `last_status`.
    // Reading to end of file before `pclose` keeps a child with much output from blocking on a
    // full pipe.
    std::string shell(const std::string& command) {
        std::string text;
        FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
        last_status = WEXITSTATUS(::pclose(pipe));
        return text;
    }

    // The filter as CUPS runs it: job-id user title copies options file, the PPD in $PPD.
    Filter_Run filter(const std::string& model, const std::string& options, const std::string& copies = "1",
               const fs::path& document = {}) {
        // The shell truncates this file before the filter starts, so a run that writes nothing
        // gives an empty `job` and not the bytes of the run before.
        fs::path out = dir / "job.prn";
        Filter_Run run;
        // The single quotes keep a list of options with spaces one argument, and an empty list an
        // argument of its own. The order of the redirections matters: `2>&1` first ties standard
        // error to the pipe, then `>` sends only standard output to the file. The other way round,
        // the messages would end up among the job's bytes.
        run.messages = shell("PPD=" + trv8::test::ppd_path(model).string() + " " + TRV8_CUPS_FILTER + " 7 user title " +
                             copies + " '" + options + "' " + (document.empty() ? dir / "drawing.json" : document).string() +
                             " 2>&1 >" + out.string());
        run.status = last_status;
        run.job = trv8::test::read_bytes(out);
        return run;
    }

    // trv8plot with a configuration of the model: its stored custom settings with `custom` over
    // them (the file's custom map replaces the model's whole), and `sections` as they are.
    std::vector<std::uint8_t> plot(const std::string& model, const std::map<std::string, std::string>& custom,
                                   const std::string& sections) {
        // The model's stored settings are the base because a case names only what its options
        // change; a configuration with just those would lose the rest.
        auto description = trv8::printing::load_model_description(fs::path(TRV8_BIN_DIR) / "TRV8_x64_10.DRC", model);
        std::map<std::string, std::string> settings;
        for (const auto& item : description.definition->get_plotter_configuration()->get_custom_configuration()->items()) {
            // Values are kept as JSON text: a string gets its quotes here, a number is written
            // bare. The values in `custom` must come in the same form, so a user code is
            // `"\"12345678\""` and a mirror switch is `"1"`.
            auto* text = dynamic_cast<const HT_Std_String_Custom_Data*>(item->get_data());
            settings[HT_Utf8(item->name())] =
                text ? (HT_Utf8(text->get_string()).insert(0, 1, '"') += '"') : std::to_string(HT_Custom_Long(item->get_data()));
        }
        for (const auto& [key, value] : custom) settings[key] = value;
        std::string json = "{\"model\": \"" + model + "\", \"custom\": {";
        // Only the first key finds the text ending in an open brace; later ones get a comma before
        // them. Mirror 1 and PlotPos 2 give `"Mirror": 1, "PlotPos": 2`.
        for (const auto& [key, value] : settings) json += (json.ends_with("{") ? "\"" : ", \"") + key + "\": " + value;
        // The first brace closes the custom map, so `sections` has to be empty or begin with its
        // own comma.
        json += "}" + sections + "}";
        trv8::test::write_file(dir / "config.json", json);
        shell(std::string(TRV8PLOT) + " plot --config " + (dir / "config.json").string() + " --drawing " +
              (dir / "drawing.json").string() + " -o " + (dir / "expected.prn").string() + " 2>&1");
        // EXPECT and not ASSERT, as a googletest ASSERT can't be used in a function that returns a
        // value.
        EXPECT_EQ(0, last_status) << json;
        return trv8::test::read_bytes(dir / "expected.prn");
    }

    fs::path dir;
    int last_status = -1;
};

TEST(Ppds, EveryModelHasOneAndEachPassesCupstestppd) {
    // cupstestppd checks that the filter a PPD names is in CUPS's filter folder.
    fs::path serverbin = fs::temp_directory_path() / ("trv8_serverbin_" + std::to_string(::getpid()));
    fs::create_directories(serverbin / "filter");
    // A link under the name the PPDs use lets the check find the filter without installing it.
    fs::create_symlink(TRV8_CUPS_FILTER, serverbin / "filter/trv8-cups");
    std::vector<fs::path> ppds = trv8::test::all_ppds();
    // The count also guards the loop below, which would pass without checking a thing if the list
    // were empty.
    EXPECT_EQ(15u, ppds.size());
    for (const fs::path& ppd : ppds) {
        std::string command = "CUPS_SERVERBIN=" + serverbin.string() + " cupstestppd -W all " + ppd.string() + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        std::string text;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
        int status = WEXITSTATUS(::pclose(pipe));
        EXPECT_EQ(0, status) << text;
        EXPECT_NE(std::string::npos, text.find(": PASS")) << text;
    }
    // The loop uses EXPECT so that a failing PPD still leads here. `remove_all` deletes the link
    // itself, not the filter it points to.
    fs::remove_all(serverbin);
}

// One job written twice: `options` and `copies` go to the filter, `custom` and `sections` to
// trv8plot's configuration.
struct Same_Bytes_Case {
    const char* model;
    const char* options;
    const char* copies;
    std::map<std::string, std::string> custom;
    const char* sections;
};

// The printable areas given here are the sheet less 10 mm each way: A3, 297 x 420, gives 287 x
// 410. A case with empty `sections` leaves medium and colour mode to the defaults.
const Same_Bytes_Case same_bytes_cases[] = {
    // A long size from the roll with a custom margin, a user code and the third program emulation.
    {"TRV8_3100", "PageSize=A1x2 InputSlot=P0 MirrorPrint=True TopMargin=Custom.25 UserCode=Custom.12345678 "
                  "EndEmulation=Program3 PlotPosition=Right", "2",
     {{"Mirror", "1"}, {"YohakuTop", "25"}, {"UserCode", "\"12345678\""}, {"EndEmuMode", "7"}, {"PlotPos", "2"}},
     R"(, "media": {"size": "A1x2_縦", "printable_area": [0, 584, 0, 1672], "source": "P0", "copies": 2})"},
    // The IPP names CUPS gives the options: media (a PWG size name and a source), mirror.
    {"TRV8_3100", "media=iso_a3_297x420mm,P4 mirror print-color-mode=monochrome sides=one-sided", "1",
     {{"Mirror", "1"}},
     R"(, "media": {"size": "A3_縦", "printable_area": [0, 287, 0, 410], "source": "P4"})"},
    {"TRV8_5100F", "OutputBin=LongFileFold FeedDirection=Portrait ImageProcessing=FullColor Stamp=True FolderStamp=True",
     "1", {{"OutTrayMode", "7"}, {"DirectPriSW", "0"}, {"GraySW", "0"}, {"Stamp", "1"}, {"FolderStamp", "1"}}, ""},
    {"TRV8_3500C", "ColorModel=Gray PenColor=Red ImageColor=Red FillMode=AllBlack OutputBin=FinisherTray", "1",
     {{"PenRed", "1"}, {"ImageRed", "1"}, {"Fill_Mode", "1"}, {"OutTrayMode", "5"}},
     R"(, "res_color_mem": {"name": "Monochrome_600", "color_code": 0, "resolution": [600, 600]})"},
};

TEST_F(Filter, ChoicesGiveTheBytesOfTheSameConfiguration) {
    for (const Same_Bytes_Case& c : same_bytes_cases) {
        SCOPED_TRACE(c.options);
        Filter_Run run = filter(c.model, c.options, c.copies);
        ASSERT_EQ(0, run.status) << run.messages;
        // One page is reported even where the case asks for two copies, as the plotter makes
        // those.
        EXPECT_NE(std::string::npos, run.messages.find("PAGE: 1 1")) << run.messages;
        EXPECT_EQ(plot(c.model, c.custom, c.sections), run.job);
    }
}

// `message` is looked for as a part of the output, so it may stop before the end of the line.
struct Refusal_Case {
    const char* model;
    const char* options;
    const char* copies;
    const char* message;
};

// The numeric cases sit one past the limit: 9 digits where 8 are allowed, 201 mm against 200, 1000
// copies against 999.
const Refusal_Case refusal_cases[] = {
    {"TRV8_3100", "UserCode=Custom.12a4", "1", "ERROR: UserCode: expected a user code of up to 8 digits 0 to 9, got \"12a4\""},
    {"TRV8_3100", "UserCode=Custom.123456789", "1", "ERROR: UserCode: expected a user code of up to 8 digits"},
    {"TRV8_3100", "TopMargin=Custom.201", "1", "ERROR: TopMargin: expected a whole number of millimetres from 0 to 200"},
    {"TRV8_3200R", "ColorModel=RedBlack Resolution=300dpi", "1", "ERROR: ColorModel and Resolution: the model has no Red_Black mode at 300 dpi"},
    {"TRV8_3100", "", "1000", "ERROR: copies: expected a number from 1 to 999, got 1000"},
    {"TRV8_3100", "", "three", "ERROR: copies: expected a whole number, got \"three\""},
};

TEST_F(Filter, RefusesWhatTheModelCannotTakeAndWritesNothing) {
    for (const Refusal_Case& c : refusal_cases) {
        SCOPED_TRACE(c.options);
        Filter_Run run = filter(c.model, c.options, c.copies);
        EXPECT_NE(0, run.status);
        EXPECT_NE(std::string::npos, run.messages.find(c.message)) << run.messages;
        // Holds only if the filter checks its choices before it writes the first byte of the job.
        EXPECT_TRUE(run.job.empty());
    }
}

TEST_F(Filter, RefusesADocumentItCannotRead) {
    // Options and copies are valid here, which leaves the document as the only reason to refuse.
    trv8::test::write_file(dir / "letter.txt", "Dear plotter,\n");
    Filter_Run run = filter("TRV8_3000", "", "1", dir / "letter.txt");
    EXPECT_NE(0, run.status);
    EXPECT_NE(std::string::npos, run.messages.find("not a PDF, SVG or XPS document, nor a JSON drawing")) << run.messages;
    EXPECT_TRUE(run.job.empty());
}

TEST_F(Filter, ReadsTheDocumentFromStandardInput) {
    // With no sixth argument a CUPS filter reads its document from standard input. The `''` holds
    // the place of the options, keeping the count at five.
    std::string messages = shell("PPD=" + trv8::test::ppd_path("TRV8_3000").string() + " " + TRV8_CUPS_FILTER +
                                 " 7 user title 1 '' <" + (dir / "drawing.json").string() + " 2>&1 >" +
                                 (dir / "stdin.prn").string());
    ASSERT_EQ(0, last_status) << messages;
    EXPECT_EQ(filter("TRV8_3000", "").job, trv8::test::read_bytes(dir / "stdin.prn"));
}

// Copies of a document of several pages: collated sets when the job asks (Collate, or IPP's
// multiple-document-handling), the pages sent again each once; else, as CUPS has it by default,
// the plotter replots each page.
TEST_F(Filter, CopiesOfADocumentAreCollatedSetsWhenTheJobAsks) {
    const fs::path pdf = dir / "sheets.pdf";
    trv8::test::write_pdf(pdf, 2);
    const Filter_Run once = filter("TRV8_3100", "", "1", pdf);
    ASSERT_EQ(0, once.status) << once.messages;
    // The expected job is the single-copy job twice over, which relies on equal input giving equal
    // bytes in each run.
    std::vector<std::uint8_t> two_sets = once.job;
    two_sets.insert(two_sets.end(), once.job.begin(), once.job.end());
    for (const char* options : {"Collate=True", "multiple-document-handling=separate-documents-collated-copies"}) {
        const Filter_Run sets = filter("TRV8_3100", options, "2", pdf);
        ASSERT_EQ(0, sets.status) << sets.messages;
        EXPECT_TRUE(sets.job == two_sets) << options << ": the pages 1, 2, 1, 2, each once";
        // CUPS counts each page sent: two sets of two.
        EXPECT_NE(std::string::npos, sets.messages.find("PAGE: 4 1")) << sets.messages;
        // Together with the line above this pins the count at exactly four.
        EXPECT_EQ(std::string::npos, sets.messages.find("PAGE: 5 1")) << sets.messages;
    }
    // The last entry asks for collating but keeps only one page, and sets of one page need no
    // collating, so the plotter replots that one too.
    for (const char* options : {"", "Collate=False", "multiple-document-handling=separate-documents-uncollated-copies",
                                "Collate=True page-ranges=2"}) {
        const fs::path out = dir / "uncollated.prn";
        const Filter_Run replotted = filter("TRV8_3100", options, "2", pdf);
        ASSERT_EQ(0, replotted.status) << replotted.messages;
        // `read_job` takes a path, so the bytes go back to a file.
        trv8::test::write_file(out, std::string(replotted.job.begin(), replotted.job.end()));
        const auto pieces = trv8::test::read_job(out);
        const auto pjl = trv8::decoder::pjl_lines(pieces);
        const bool one_page = std::string(options).find("page-ranges") != std::string::npos;
        EXPECT_EQ(one_page ? 1 : 2, std::count(pjl.begin(), pjl.end(), "@PJL JOB")) << options;
        const auto replots = trv8::decoder::find_hpgl(pieces, "RP");
        ASSERT_EQ(one_page ? 1u : 2u, replots.size()) << options;
        // RP counts the plots after the first: two copies give RP1. There is one such command for
        // each page sent.
        EXPECT_EQ("RP1;", replots[0]->text) << options;
    }
}

}  // namespace

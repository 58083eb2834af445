// Jobs through a real CUPS scheduler: a queue per case with a generated PPD and a file device,
// `lp` with the job's options, the job that arrives read back into its pieces.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <thread>

#include "cups_server.h"
#include "cups_test_support.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using trv8::test::contains;

namespace {

constexpr int processing = 5, stopped = 6, cancelled = 7, aborted = 8, completed = 9;
constexpr auto job_limit = 120s;

class Cupsd : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = std::make_unique<trv8::test::Cups_Server>(trv8::test::filter_dir(), trv8::test::filter_files());
        trv8::test::write_file(server->dir() / "small.json", trv8::test::small_drawing());
    }
    static void TearDownTestSuite() {
        std::vector<std::string> reports = server->take_sanitizer_reports();
        server.reset();
        for (const std::string& report : reports) ADD_FAILURE() << "sanitizer report from the filter:\n" << report;
    }

    // Prints the document on a new queue of the model and answers the job's bytes.
    static fs::path print(const std::string& queue, const std::string& model, const std::vector<std::string>& options,
                          const fs::path& document) {
        server->add_queue(queue, trv8::test::ppd_path(model));
        int job = server->submit(queue, document, options);
        int state = server->wait_for_state(job, {completed, aborted, cancelled, stopped}, job_limit);
        EXPECT_EQ(completed, state) << server->log_tail();
        return server->queue_output(queue);
    }

    static std::unique_ptr<trv8::test::Cups_Server> server;
};

std::unique_ptr<trv8::test::Cups_Server> Cupsd::server;

struct Job_Case {
    const char* queue;
    const char* model;
    std::vector<std::string> options;
    std::vector<std::string> pjl;     // among the PJL lines
    std::vector<std::string> device;  // among the device commands and escapes
    const char* replot;               // the RP command, or null for one copy
};

const Job_Case job_cases[] = {
    // Source 4 of the TRV8 3100 is its first bypass sheet: head 1, feeder 7.
    {"slot_tray_copies", "TRV8_3100", {"InputSlot=P4", "OutputBin=RearTray", "copies=3"},
     {"@PJL SET OUTBIN=LOWER"}, {"MS-1,43,1;", "MS-1,24,7;", "MS-1,25,1;"}, "RP2;"},
    // Source 1 of the TRV8 5000F is its fourth roll; the long fold of 210 mm goes to the folder.
    {"fold_stamp_code", "TRV8_5000F",
     {"InputSlot=P1", "OutputBin=LongFold210", "FolderStamp=True", "UserCode=Custom.4321"},
     {"@PJL SET USERCODE=\"4321\"", "@PJL SET OUTBIN=LOWER", "@PJL SET FOLD=ZIGZAG", "@PJL SET FOLDWIDTH=210",
      "@PJL SET STAMP=ON"},
     {"MS-1,43,3;", "MS-1,25,2;", "MS-1,46,4;"}, nullptr},
    {"mirror_quill", "TRV8_3000", {"MirrorPrint=True", "EndEmulation=QUILL"}, {}, {"MS-1,42,1;", "MS-1,6,2;", "!-1,1,2@QLL"},
     nullptr},
};

TEST_F(Cupsd, JobCarriesTheChosenOptions) {
    for (const Job_Case& c : job_cases) {
        SCOPED_TRACE(c.queue);
        auto pieces = trv8::test::read_job(print(c.queue, c.model, c.options, server->dir() / "small.json"));
        std::vector<std::string> pjl = trv8::decoder::pjl_lines(pieces);
        ASSERT_GE(pjl.size(), 2u);
        EXPECT_EQ("@PJL JOB", pjl[1]);
        for (const std::string& line : c.pjl) EXPECT_TRUE(contains(pjl, line)) << line;
        std::vector<std::string> device = trv8::decoder::device_commands(pieces);
        for (const std::string& p : trv8::decoder::device_payloads(pieces)) device.push_back(p);
        for (const std::string& command : c.device) EXPECT_TRUE(contains(device, command)) << command;
        auto replots = trv8::decoder::find_hpgl(pieces, "RP");
        if (c.replot) {
            ASSERT_EQ(1u, replots.size());
            EXPECT_EQ(c.replot, replots[0]->text);
        } else {
            EXPECT_TRUE(replots.empty());
        }
        EXPECT_FALSE(trv8::decoder::find_hpgl(pieces, "PE").empty()) << "the document's polylines";
        EXPECT_EQ("@PJL EOJ", pjl[pjl.size() - 2]);
    }
}

// What every application prints: a PDF, each page a job of the driver, copies by the plotter.
TEST_F(Cupsd, PdfPagesArriveAsJobsWithTheChosenOptions) {
    fs::path pdf = server->dir() / "sheets.pdf";
    trv8::test::write_pdf(pdf, 2);
    auto pieces = trv8::test::read_job(
        print("pdf", "TRV8_3100", {"InputSlot=P4", "OutputBin=RearTray", "copies=3"}, pdf));
    std::vector<std::string> pjl = trv8::decoder::pjl_lines(pieces);
    EXPECT_EQ(2, std::count(pjl.begin(), pjl.end(), "@PJL JOB")) << "a job for each page";
    EXPECT_EQ(2, std::count(pjl.begin(), pjl.end(), "@PJL SET OUTBIN=LOWER"));
    EXPECT_EQ(2, std::count(pjl.begin(), pjl.end(), "@PJL EOJ"));
    std::vector<std::string> device = trv8::decoder::device_commands(pieces);
    EXPECT_EQ(2, std::count(device.begin(), device.end(), "MS-1,24,7;")) << "the first bypass sheet";
    auto replots = trv8::decoder::find_hpgl(pieces, "RP");
    ASSERT_EQ(2u, replots.size());
    EXPECT_EQ("RP2;", replots[0]->text);
    EXPECT_FALSE(trv8::decoder::find_hpgl(pieces, "PE").empty() && trv8::decoder::find_hpgl(pieces, "PD").empty())
        << "the pages' vectors";
    // CUPS counts the pages the filter reports, each once: the plotter makes the copies.
    std::ifstream page_log(server->dir() / "log/page_log");
    std::string log = "\n";
    log.append(std::istreambuf_iterator<char>(page_log), std::istreambuf_iterator<char>());
    std::size_t line = log.find("\npdf ");
    ASSERT_NE(std::string::npos, line) << log;
    EXPECT_EQ(log.find(" total 2 ", line), log.find(" total ", line)) << log;
}

TEST_F(Cupsd, ListsTheFifteenModels) {
    auto r = server->run({"lpinfo", "-m"});
    ASSERT_EQ(0, r.status) << r.output;
    std::size_t models = 0;
    for (std::size_t at = 0; (at = r.output.find("KESTRELGRAPHIX TRV8 ", at)) != std::string::npos; ++at) ++models;
    EXPECT_EQ(15u, models) << r.output;
}

// The same settings in a configuration file plot the same bytes with trv8plot.
TEST_F(Cupsd, PpdChoicesGiveTheBytesOfTheSameConfiguration) {
    fs::path job = print("same_bytes", "TRV8_3100",
                         {"PageSize=A2.Transverse", "InputSlot=P2", "MediaType=Other", "Resolution=300dpi", "copies=2"},
                         server->dir() / "small.json");
    fs::path config = server->dir() / "same_bytes.json";
    trv8::test::write_file(config, R"({"model": "TRV8_3100",
        "media": {"size": "A2_横", "printable_area": [0, 584, 0, 410], "source": "P2", "type": "Other", "copies": 2},
        "res_color_mem": {"name": "Monochrome_300", "resolution": [300, 300], "color_code": 0}})");
    fs::path expected = server->dir() / "same_bytes.prn";
    std::string command = std::string(TRV8PLOT) + " plot --config " + config.string() + " --drawing " +
                          (server->dir() / "small.json").string() + " -o " + expected.string() + " >/dev/null";
    ASSERT_EQ(0, std::system(command.c_str()));
    EXPECT_EQ(trv8::test::read_bytes(expected), trv8::test::read_bytes(job));
}

// A cancel ends the job at once, and what the printer got still ends with the trailer.
TEST_F(Cupsd, CancelledJobEndsWithItsTrailer) {
    // The image where the filter, running as lp, can read it.
    fs::path image = server->dir() / "photo.jpg";
    fs::copy_file(fs::path(TRV8_SOURCE_DIR) / "data/images/sample_photo.jpg", image);
    fs::permissions(image, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::path drawing = server->dir() / "long.json";
    trv8::test::write_file(drawing, trv8::test::long_drawing(image));
    server->add_queue("cancel", trv8::test::ppd_path("TRV8_3100"));
    int job = server->submit("cancel", drawing, {});
    ASSERT_EQ(processing, server->wait_for_state(job, {processing, completed, aborted, stopped}, job_limit)) << server->log_tail();
    // The filter has begun writing once the first buffer reaches the file.
    auto deadline = std::chrono::steady_clock::now() + job_limit;
    std::error_code ignored;
    while (fs::file_size(server->queue_output("cancel"), ignored) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    auto r = server->run({"cancel", "cancel-" + std::to_string(job)});
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ(cancelled, server->wait_for_state(job, {cancelled, completed, aborted, stopped}, job_limit));
    // The job is cancelled at once; the filter still writes its trailer before it ends.
    ASSERT_TRUE(server->wait_for_idle("cancel", job_limit)) << server->log_tail();
    auto pieces = trv8::test::read_job(server->queue_output("cancel"));
    std::vector<std::string> pjl = trv8::decoder::pjl_lines(pieces);
    ASSERT_GE(pjl.size(), 4u);
    EXPECT_EQ("@PJL EOJ", pjl[pjl.size() - 2]) << server->log_tail();
    EXPECT_EQ("@PJL RESET", pjl[pjl.size() - 1]);
    EXPECT_EQ("!-1,1,2@GL2", trv8::decoder::device_payloads(pieces).back()) << "the end emulation comes last";
    // Forty sheet-sized images would be some 190000 rows.
    EXPECT_LT(trv8::decoder::find_all(pieces, trv8::decoder::Kind::RasterTransfer).size(), 20000u)
        << "the job stopped before its end";
}

}  // namespace

// The printer application end to end: a server on a loopback port with a scratch state folder,
// a printer for model 10 whose device is the test's socket listener, jobs sent with ipptool, the
// settings page in headless Chromium, and a restart. The jobs that arrive are decoded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <span>

#include "decoder/decoder.h"
#include "document_fixtures.h"
#include "pwg_page.h"
#include "server_fixture.h"
#include "web_form.h"

namespace printer_app_test {
namespace {

namespace dec = trv8::decoder;

// The name serves as the -d argument of the add subcommand, as the default printer of the
// fixture's helpers and as the path of the printer's web pages, so a change here carries through
// to all three.
const std::string printer_name = "plotter";
constexpr const char* model_driver = "trv8_3500c";  // Device_ID 10

// One server for every test of the program; the tests run in order and build on each other.
struct Shared {
    // The server and the listener live in one object, so a restart of the server leaves the
    // listener and its port as they were, and the device address stored with the printer still
    // leads to it.
    Printer_App_Server server;
    Job_Listener listener;
    // Index of the next job to fetch from the listener, counted over all tests and both printers.
    // Only next_job() raises it. A test that prints must fetch each job it causes, or the next
    // test reads a job that is not its own.
    std::size_t jobs_seen = 0;
};
// Null outside the run of the suite. The object is made in SetUpTestSuite() and not as a static
// object, so a failed start can be reported as a test failure with the server's log.
Shared* shared = nullptr;

class Printer_App : public ::testing::Test {
protected:
    // The pointer is set before the first assertion, because the failure messages read the log
    // through it and TearDownTestSuite() must find the object even when the start fails. The
    // server has to run before the add subcommand.
    static void SetUpTestSuite() {
        shared = new Shared;
        ASSERT_TRUE(shared->server.start()) << shared->server.log();
        // The listener exists as soon as Shared is built, so its port is known here and can be put
        // into the printer's device address.
        Command_Result added = shared->server.subcommand("add -d " + printer_name + " -m " + model_driver +
                                                         " -v socket://127.0.0.1:" +
                                                         std::to_string(shared->listener.port()));
        ASSERT_EQ(added.exit_code, 0) << added.output << shared->server.log();
    }
    static void TearDownTestSuite() {
        // Members are destroyed in reverse order of declaration, so the listener goes before the
        // server.
        delete shared;
        shared = nullptr;
    }
    // The accessors below dereference the pointer without a check. This assertion ends a test
    // before its body when the suite has no shared object.
    void SetUp() override { ASSERT_NE(shared, nullptr); }

    Printer_App_Server& server() { return shared->server; }
    fs::path dir() { return server().dir(); }

    // The next job the printer's device receives, decoded.
    std::vector<dec::Piece> next_job() {
        // The index counts from 0, so with two jobs already read this asks for the third. An empty
        // result is taken as no job having arrived.
        std::optional<std::string> job = shared->listener.job(shared->jobs_seen);
        if (!job) {
            // A function that returns a value cannot use the ASSERT macros, so the failure is
            // recorded and an empty list returned. The caller goes on with no pieces, and
            // jobs_seen stays as it was, so the next call asks for the same job.
            ADD_FAILURE() << "no job arrived\n" << server().log();
            return {};
        }
        ++shared->jobs_seen;
        // The bytes are kept in the fixture because the span given to the decoder points into
        // them. They stay in place until the next call of next_job() overwrites them.
        m_last_job = *job;
        // The listener delivers the job as characters and the decoder takes unsigned bytes. The
        // length comes from the string's size, so zero bytes within the job do not end it.
        return dec::decode(std::span(reinterpret_cast<const std::uint8_t*>(m_last_job.data()), m_last_job.size()));
    }

    // Writes the page to a file that each call overwrites, then hands it to print_raster(). The
    // attributes are whole lines of an ipptool test file, each with its line end. An empty string
    // is allowed and leaves the printer's defaults in force.
    Command_Result print_pwg(const Pwg_Page& page, const std::string& job_attributes,
                             const std::string& printer = printer_name) {
        const fs::path file = dir() / "page.pwg";
        EXPECT_TRUE(write_pwg_page(file, page));
        return print_raster(file, "image/pwg-raster", job_attributes, printer);
    }

    // Builds an ipptool request around the given attributes. They stand right after the job
    // group's GROUP line, so they are sent as job attributes, and the FILE line must follow them.
    // The DISPLAY lines put the job's state and message into the output, which the tests of
    // refused values search.
    Command_Result print_raster(const fs::path& file, const std::string& format, const std::string& job_attributes,
                                const std::string& printer = printer_name) {
        const fs::path test = write_test_file(dir(), "print-raster",
                                              "  OPERATION Print-Job\n"
                                              "  GROUP operation-attributes-tag\n"
                                              "  ATTR charset attributes-charset utf-8\n"
                                              "  ATTR naturalLanguage attributes-natural-language en\n"
                                              "  ATTR uri printer-uri $uri\n"
                                              "  ATTR name requesting-user-name test\n"
                                              "  ATTR mimeMediaType document-format " + format + "\n"
                                              "  GROUP job-attributes-tag\n" +
                                                  job_attributes + "\n  FILE " + file.string() +
                                                  "\n  STATUS successful-ok\n  DISPLAY job-state\n"
                                                  "  DISPLAY job-state-message\n");
        return server().ipptool(server().printer_uri(printer), test);
    }

    // The names go into the request as they are, so several are given as one list with commas and
    // no spaces, such as "media-supported,output-bin-supported".
    Command_Result printer_attributes(const std::string& names, const std::string& printer = printer_name) {
        const fs::path test = write_test_file(dir(), "attributes",
                                              "  OPERATION Get-Printer-Attributes\n"
                                              "  GROUP operation-attributes-tag\n"
                                              "  ATTR charset attributes-charset utf-8\n"
                                              "  ATTR naturalLanguage attributes-natural-language en\n"
                                              "  ATTR uri printer-uri $uri\n"
                                              "  ATTR keyword requested-attributes " +
                                                  names + "\n  STATUS successful-ok\n");
        return server().ipptool(server().printer_uri(printer), test);
    }

    // GoogleTest makes a new fixture object for each test, so these bytes do not outlast a test,
    // unlike the job count in Shared.
    std::string m_last_job;
};

// Compares whole entries, so a list that holds only "roll-10" does not contain "roll-1".
bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Cuts at each comma and keeps empty entries. "a,b" gives "a" and "b", "a," gives "a" and an empty
// entry, and an empty string gives one empty entry. A missing attribute read with value_or("")
// therefore has size 1, not 0.
std::vector<std::string> split(const std::string& values) {
    std::vector<std::string> list;
    std::size_t start = 0;
    // The comparison includes the end of the string, which is what yields the entry after a
    // trailing comma. The loop still ends, because the last round sets start to one past the size.
    while (start <= values.size()) {
        std::size_t comma = values.find(',', start);
        if (comma == std::string::npos) comma = values.size();
        list.push_back(values.substr(start, comma - start));
        start = comma + 1;
    }
    return list;
}

// Rows of the job's rasters that carry ink, and the rasters' declared widths.
struct Raster_Summary {
    // The row count goes by raster transfers. Where colour planes are sent as transfers of their
    // own, one row of the page can count more than once.
    int rasters = 0, inked_rows = 0;
    std::vector<long> widths;
};

// Goes through the pieces once, in the order of the job. It keeps counts and widths only, so the
// summary does not depend on the pieces afterwards.
Raster_Summary raster_summary(const std::vector<dec::Piece>& pieces) {
    Raster_Summary summary;
    for (const dec::Piece& piece : pieces) {
        // This test and the next are independent, so a piece that matches both final letters is
        // counted and also gives its width.
        if (piece.is_escape("*r", 'A')) ++summary.rasters;
        if (piece.is_escape("*r", 'S')) summary.widths.push_back(static_cast<long>(*piece.esc_value('S')));
        // Unpacking a row needs the compression method held in the piece's raster state. A
        // transfer without that state is passed over and not counted.
        if (piece.kind != dec::Kind::RasterTransfer || !piece.raster) continue;
        std::vector<std::uint8_t> row = dec::decompress_row(piece.raster->method, piece.data);
        // A row counts as inked when at least one unpacked byte is not zero. Testing the packed
        // data would not do, since its control bytes can be nonzero for a blank row.
        if (std::any_of(row.begin(), row.end(), [](std::uint8_t b) { return b != 0; })) ++summary.inked_rows;
    }
    return summary;
}

TEST_F(Printer_App, GetPrinterAttributesListsTheModelsMediaSourcesAndBins) {
    Command_Result r = printer_attributes(
        "media-supported,media-source-supported,output-bin-supported,media-type-supported,"
        "printer-resolution-supported,document-format-supported,print-color-mode-supported,"
        "trv8-end-emulation-supported,trv8-mirror-default,printer-make-and-model");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    // A missing attribute becomes a list with one empty entry, so the checks below fail with the
    // server's answer printed and nothing is read from an empty optional.
    const auto media = split(attribute_value(r.output, "media-supported").value_or(""));
    for (const char* name : {"iso_a0_841x1189mm", "iso_a1_594x841mm", "custom_a1-landscape_841x594mm",
                             "jis_b1_728x1030mm", "custom_a1x2_594x1682mm", "custom_a0x2_841x2378mm"})
        EXPECT_TRUE(contains(media, name)) << name << "\n" << r.output;
    EXPECT_EQ(media.size(), 18u) << r.output;  // the model's media set
    const auto sources = split(attribute_value(r.output, "media-source-supported").value_or(""));
    for (const char* name : {"roll-1", "roll-4", "by-pass-tray", "by-pass-tray-4", "tray-1", "tray-5"})
        EXPECT_TRUE(contains(sources, name)) << name << "\n" << r.output;
    // The whole value is compared, so the order of the entries counts too. A missing attribute is
    // an empty optional, which equals no string, and fails here.
    EXPECT_EQ(attribute_value(r.output, "output-bin-supported"),
              "printer-setting,main,top,left,finisher-top,finisher");
    EXPECT_EQ(attribute_value(r.output, "media-type-supported"), "roll-standard1,roll-standard3,roll-standard5,other");
    EXPECT_EQ(attribute_value(r.output, "printer-resolution-supported"), "300dpi,600dpi");
    EXPECT_EQ(attribute_value(r.output, "print-color-mode-supported"), "auto,color,monochrome");
    EXPECT_EQ(attribute_value(r.output, "printer-make-and-model"), "TRV8 3500C");
    EXPECT_EQ(attribute_value(r.output, "trv8-mirror-default"), "false");
    const auto emulations = split(attribute_value(r.output, "trv8-end-emulation-supported").value_or(""));
    // The exact count notices an emulation that is added or lost, and the name check after it ties
    // the list to a value that the later tests choose.
    EXPECT_EQ(emulations.size(), 23u);
    EXPECT_TRUE(contains(emulations, "quill")) << r.output;
}

TEST_F(Printer_App, PwgRasterPageArrivesAsTheDriversJobWithItsRasterRows) {
    Pwg_Page page;  // A4 at 300 dpi, a black block in the upper left quarter
    Command_Result r = print_pwg(page,
                                 "  ATTR collection media-col {\n"
                                 "    MEMBER keyword media-source by-pass-tray\n"
                                 "    MEMBER keyword media-size-name iso_a4_210x297mm\n"
                                 "  }\n"
                                 "  ATTR keyword output-bin finisher\n"
                                 "  ATTR text trv8-user-code 1234\n"
                                 "  ATTR boolean trv8-mirror true\n");
    // A fatal check, because after a failed request next_job() would wait for a job that may never
    // come.
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const std::vector<dec::Piece> job = next_job();
    const auto pjl = dec::pjl_lines(job);
    EXPECT_TRUE(contains(pjl, "@PJL SET USERCODE=\"1234\"")) << r.output;
    // The IPP keyword and the printer's own name differ: "finisher" in the request arrives as
    // FINISHERSHIFT in the job.
    EXPECT_TRUE(contains(pjl, "@PJL SET OUTBIN=FINISHERSHIFT"));
    EXPECT_TRUE(contains(pjl, "@PJL EOJ"));
    const auto commands = dec::device_commands(job);
    EXPECT_TRUE(contains(commands, "MS-1,42,1;"));             // mirror on
    EXPECT_TRUE(contains(commands, "MS-1,43,1;"));             // a sheet source: the bypass feed
    const auto payloads = dec::device_payloads(job);
    EXPECT_TRUE(contains(payloads, "52@A4.Plain")) << ::testing::PrintToString(payloads);
    EXPECT_NE(dec::first_hpgl(job, "PS"), nullptr);

    const Raster_Summary raster = raster_summary(job);
    // Only a lower bound, since the driver may send the page as more than one raster. The width
    // below must hold for each of them, while the inked rows are added up over all.
    EXPECT_GE(raster.rasters, 1);
    // The printable area of A4 less the 5 mm border, at 300 dpi: 200 mm is 2362 dots.
    ASSERT_FALSE(raster.widths.empty());
    for (long width : raster.widths) EXPECT_EQ(width, 2362);
    // The block is a quarter of the page high: about 3508 / 4 rows.
    EXPECT_NEAR(raster.inked_rows, 877, 3);
}

// URF, what Apple clients send, through PAPPL's raster path like a PWG page.
TEST_F(Printer_App, UrfPageArrivesAsTheDriversJobWithItsRasterRows) {
    const fs::path file = dir() / "page.urf";
    ASSERT_TRUE(write_urf_page(file, Pwg_Page{}));
    // Calls print_raster() directly, because print_pwg() would write a PWG file and name that
    // format. The page is the same default Pwg_Page, so the expected widths and rows match those
    // of the PWG test.
    Command_Result r = print_raster(file, "image/urf",
                                    "  ATTR collection media-col {\n"
                                    "    MEMBER keyword media-source by-pass-tray\n"
                                    "    MEMBER keyword media-size-name iso_a4_210x297mm\n"
                                    "  }\n");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const std::vector<dec::Piece> job = next_job();
    EXPECT_TRUE(contains(dec::pjl_lines(job), "@PJL EOJ"));
    EXPECT_TRUE(contains(dec::device_payloads(job), "52@A4.Plain")) << ::testing::PrintToString(dec::device_payloads(job));
    const Raster_Summary raster = raster_summary(job);
    EXPECT_GE(raster.rasters, 1);
    ASSERT_FALSE(raster.widths.empty());
    // The sheet is 210 mm wide, less 5 mm on either side. 200 / 25.4 * 300 is 2362.2, so 2362
    // dots.
    for (long width : raster.widths) EXPECT_EQ(width, 2362);
    EXPECT_NEAR(raster.inked_rows, 877, 3);
}

TEST_F(Printer_App, ColourAndGrayPagesArriveInTheirRasterModes) {
    struct Case {
        std::string type, color_mode;
        bool planes;  // colour rows: an empty plane, then the red and green planes (V), then blue
    };
    // The pixel type and the requested colour mode change together. The colour case must have
    // plane transfers and the gray case must have none.
    const Case cases[] = {{"srgb_8", "color", true}, {"sgray_8", "monochrome", false}};
    for (const Case& c : cases) {
        Pwg_Page page;
        page.type = c.type;
        // A fatal check inside the loop: going on after a failed request would pair the next case
        // with the wrong job.
        ASSERT_EQ(print_pwg(page, "  ATTR keyword print-color-mode " + c.color_mode + "\n").exit_code, 0);
        const std::vector<dec::Piece> job = next_job();
        std::size_t plane_transfers = 0;
        // The raster state is tested before its form is read, because a transfer may come without
        // one.
        for (const dec::Piece& piece : job)
            if (piece.kind == dec::Kind::RasterTransfer && piece.raster && piece.raster->form == 'V') ++plane_transfers;
        EXPECT_EQ(plane_transfers > 0, c.planes) << c.type;
        // Only a lower bound, below the 877 rows of the block, because inked plane transfers are
        // counted singly and can raise the figure in the colour case.
        EXPECT_GT(raster_summary(job).inked_rows, 800) << c.type;
    }
}

TEST_F(Printer_App, PdfDocumentArrivesAsTheDriversJobWithItsVectors) {
    const fs::path file = dir() / "lines.pdf";
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before ipptool opens it.
    std::ofstream(file, std::ios::binary) << trv8::test::pdf_document(210, 297, {trv8::test::paint_lines});
    // No output bin or resolution is given, so those come from the printer's defaults. The source
    // is sent as "auto" on purpose, to see it replaced by a stored one.
    const fs::path test = write_test_file(dir(), "print-pdf",
                                          "  OPERATION Print-Job\n"
                                          "  GROUP operation-attributes-tag\n"
                                          "  ATTR charset attributes-charset utf-8\n"
                                          "  ATTR naturalLanguage attributes-natural-language en\n"
                                          "  ATTR uri printer-uri $uri\n"
                                          "  ATTR name requesting-user-name test\n"
                                          "  ATTR mimeMediaType document-format application/pdf\n"
                                          "  GROUP job-attributes-tag\n"
                                          "  ATTR collection media-col {\n"
                                          "    MEMBER keyword media-size-name iso_a4_210x297mm\n"
                                          "    MEMBER keyword media-type other\n"
                                          "    MEMBER keyword media-source auto\n"
                                          "  }\n"
                                          "  ATTR integer copies 2\n"
                                          "  FILE " + file.string() + "\n  STATUS successful-ok\n");
    Command_Result r = server().ipptool(server().printer_uri(printer_name), test);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const std::vector<dec::Piece> job = next_job();
    const auto pjl = dec::pjl_lines(job);
    EXPECT_TRUE(contains(pjl, "@PJL JOB"));
    EXPECT_TRUE(contains(pjl, "@PJL EOJ"));
    EXPECT_TRUE(contains(dec::device_commands(job), "MS-1,43,3;"));  // "auto": the stored source, the first roll
    EXPECT_TRUE(contains(dec::device_commands(job), "MS-1,23,3;"));  // not a standard roll
    EXPECT_TRUE(contains(dec::device_payloads(job), "51@A4.Plain")) << ::testing::PrintToString(dec::device_payloads(job));
    // The page's lines stay vectors, and the driver replots the second copy.
    EXPECT_GT(dec::find_hpgl(job, "PD").size() + dec::find_hpgl(job, "PE").size(), 5u);
    // With no raster at all, the lines cannot have been turned into pixels on the way.
    EXPECT_EQ(raster_summary(job).rasters, 0);
    // The result is a pointer and may be null when the job has no such command, so it is checked
    // before its numbers are read.
    const dec::Piece* replot = dec::first_hpgl(job, "RP");
    ASSERT_NE(replot, nullptr);
    // RP counts the plots made after the first one, so two copies give 1.
    EXPECT_EQ(replot->ints(), std::vector<long>{1});
}

// The PJL jobs of a delivery, one a picture: each with the number of its HP-GL/2 commands but
// the replot (which tells the pages apart) and its replot count ("RP"; 0 when none).
struct Picture_Job {
    std::size_t commands = 0;
    long replots = 0;
};

// Splits one delivery at its "@PJL JOB" lines and adds each later HP-GL/2 command to the newest
// entry. A start line, 40 commands, RP1, another start line and 55 commands give two entries, with
// 40 commands and 1 replot, and 55 commands and 0.
std::vector<Picture_Job> picture_jobs(const std::vector<dec::Piece>& pieces) {
    std::vector<Picture_Job> jobs;
    for (const dec::Piece& piece : pieces) {
        // Only the start of the line is compared, so a JOB line that carries parameters also opens
        // an entry.
        if (piece.kind == dec::Kind::Pjl && piece.text.starts_with("@PJL JOB")) jobs.emplace_back();
        // Commands before the first JOB line are dropped. Without the test for an empty list,
        // back() would be called on it, which is undefined.
        if (jobs.empty() || piece.kind != dec::Kind::Hpgl) continue;
        // A replot without a number is recorded as 0. The command is kept out of the other count,
        // so that a page with a replot still has the same number of commands as the same page
        // without one.
        if (piece.is_hpgl("RP")) jobs.back().replots = piece.ints().empty() ? 0 : piece.ints().front();
        else ++jobs.back().commands;
    }
    return jobs;
}

// Two copies of a two-page PDF: collated sets (IPP's default, PAPPL's too) are the pages sent
// again, each once; uncollated, the plotter replots each page.
TEST_F(Printer_App, CopiesOfAMultiPageDocumentAreCollatedSetsUnlessTheJobSaysOtherwise) {
    const fs::path file = dir() / "two-pages.pdf";
    // The two pages are painted by different functions, which gives them different command counts.
    // Those counts are how the test recognises a page later.
    std::ofstream(file, std::ios::binary) << trv8::test::pdf_document(
        210, 297, {trv8::test::paint_lines, trv8::test::paint_areas});
    struct Case {
        std::string handling;          // multiple-document-handling; empty: none given
        std::vector<int> page_order;   // 0 the first page, 1 the second
        long replots;
    };
    // The case without an attribute must stay first, because its jobs supply the command counts
    // that identify the pages in all cases.
    const Case cases[] = {
        {"", {0, 1, 0, 1}, 0},
        {"separate-documents-collated-copies", {0, 1, 0, 1}, 0},
        {"separate-documents-uncollated-copies", {0, 1}, 1},
    };
    std::vector<std::size_t> page_commands;  // of each page, from the first case
    for (const Case& c : cases) {
        // For the empty case the whole line is left out instead of sent with an empty value, so
        // the server's own default decides.
        const std::string handling =
            c.handling.empty() ? "" : "  ATTR keyword multiple-document-handling " + c.handling + "\n";
        const fs::path test = write_test_file(dir(), "print-copies",
                                              "  OPERATION Print-Job\n"
                                              "  GROUP operation-attributes-tag\n"
                                              "  ATTR charset attributes-charset utf-8\n"
                                              "  ATTR naturalLanguage attributes-natural-language en\n"
                                              "  ATTR uri printer-uri $uri\n"
                                              "  ATTR name requesting-user-name test\n"
                                              "  ATTR mimeMediaType document-format application/pdf\n"
                                              "  GROUP job-attributes-tag\n"
                                              "  ATTR integer copies 2\n" +
                                                  handling + "  FILE " + file.string() + "\n  STATUS successful-ok\n");
        Command_Result r = server().ipptool(server().printer_uri(printer_name), test);
        ASSERT_EQ(r.exit_code, 0) << r.output;
        // One call of next_job() for each request: the collated sets are expected as four PJL jobs
        // within a single delivery, not as four deliveries.
        const std::vector<Picture_Job> jobs = picture_jobs(next_job());
        // Must be fatal, since the next line reads the first two entries and the loop below
        // indexes page_order by job.
        ASSERT_EQ(jobs.size(), c.page_order.size()) << c.handling;
        if (page_commands.empty()) page_commands = {jobs[0].commands, jobs[1].commands};
        // If both pages had the same number of commands, the comparison below would pass in any
        // order and prove nothing about collation.
        ASSERT_NE(page_commands[0], page_commands[1]) << "the two pages look alike";
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            // For the order 0, 1, 0, 1 the third job must have as many commands as the first, and
            // the fourth as many as the second.
            EXPECT_EQ(jobs[i].commands, page_commands[static_cast<std::size_t>(c.page_order[i])])
                << c.handling << ", job " << i;
            EXPECT_EQ(jobs[i].replots, c.replots) << c.handling << ", job " << i;
        }
    }
}

TEST_F(Printer_App, ValuesTheModelDoesNotTakeAbortTheJobAndSendNothing) {
    struct Case {
        std::string attribute, message;
    };
    // Each message names the attribute. The user code fails once for a letter and once for nine
    // digits, one more than the limit. For the output bin only the name is looked for, not the
    // wording.
    const Case cases[] = {
        {"ATTR text trv8-user-code 12a4", "trv8-user-code: expected a user code of up to 8 digits"},
        {"ATTR text trv8-user-code 123456789", "trv8-user-code: expected a user code of up to 8 digits"},
        {"ATTR keyword trv8-end-emulation bogus", "trv8-end-emulation: expected one of none, previous, quill"},
        {"ATTR keyword output-bin upper", "output-bin"},
    };
    for (const Case& c : cases) {
        Command_Result r = print_pwg(Pwg_Page{}, "  " + c.attribute + "\n");
        // The failure is read from the job state that print_raster() displays, not from ipptool's
        // exit code, which is not checked here.
        EXPECT_NE(r.output.find("job-state (enum) = aborted"), std::string::npos) << c.attribute << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.attribute << "\n" << r.output;
    }
    // Holds only if the earlier tests have fetched all their jobs with next_job(). One unread job
    // from them would fail this check although nothing was sent here.
    EXPECT_EQ(shared->listener.jobs_received(), shared->jobs_seen);
}

// The device lists of the Add Printer page and of `devices` on a machine without avahi-daemon
// (the test machines run none): the local kinds are listed, DNS-SD is left out with a message,
// and the server stays up.
TEST_F(Printer_App, DeviceListsWithoutAvahiDaemonLeaveOutDnsSdAndKeepTheServerUp) {
    Command_Result page = run_command("curl -s --max-time 60 '" + server().web_url("/addprinter") + "'");
    // Without its fail option curl exits with 0 for an HTTP error page too. The exit code shows
    // only that the server answered, so the searches below are needed to know what it answered.
    EXPECT_EQ(page.exit_code, 0) << page.output;
    EXPECT_NE(page.output.find("<select name=\"device_uri\""), std::string::npos) << page.output;
    EXPECT_NE(page.output.find("<option value=\"socket\">"), std::string::npos) << page.output;
    EXPECT_NE(page.output.find("trv8_3500c"), std::string::npos) << page.output;

    Command_Result devices = server().subcommand("devices");
    EXPECT_EQ(devices.exit_code, 0) << devices.output;
    // pgrep -x matches the exact process name and exits nonzero when it finds none. On a machine
    // that does run the daemon the message is not expected, and the check is skipped.
    if (run_command("pgrep -x avahi-daemon").exit_code != 0) {
        EXPECT_NE(devices.output.find("not looked for with DNS-SD"), std::string::npos) << devices.output;
    }

    EXPECT_TRUE(server().running()) << server().log();
    // A running process could still be stuck, so a request is sent as well to show that the server
    // answers after both listings.
    Command_Result r = printer_attributes("printer-state");
    EXPECT_EQ(r.exit_code, 0) << r.output << server().log();
}

// Headless Chromium, as root only without its sandbox.
std::string chromium(const fs::path& profile, const std::string& arguments) {
    // The timeout ends a browser that hangs, so the test cannot wait for ever. The arguments are
    // appended as given, so the caller must quote addresses and paths for the shell.
    std::string command = "timeout 90 chromium --headless --disable-gpu --disable-quic --no-first-run "
                          "--disable-background-networking --disable-component-update --disable-sync "
                          "--user-data-dir='" + profile.string() + "' ";
    if (::getuid() == 0) command += "--no-sandbox ";
    return command + arguments;
}

TEST_F(Printer_App, SettingsPageShowsTheModelsSettingsAndAChangeThereChangesTheNextJob) {
    const std::string page = server().web_url("/" + printer_name + "/printing");
    Command_Result shot = run_command(chromium(dir() / "chromium", "--window-size=1000,1700 --screenshot='" +
                                                                        std::string(SCREENSHOT) + "' '" + page + "'"));
    // The existence test comes first because file_size() throws for a missing file. The size limit
    // rejects a picture too small to show a filled page.
    EXPECT_TRUE(fs::exists(SCREENSHOT) && fs::file_size(SCREENSHOT) > 10000) << shot.output;
    Command_Result dom = run_command(chromium(dir() / "chromium", "--dump-dom '" + page + "'"));
    for (const char* label : {"Mirror image", "Emulation after the job", "User code (up to 8 digits)",
                              "Monochrome processing", "QUILL", "ﾌｨﾆｯｼｬｰﾄﾚｲ"})
        EXPECT_NE(dom.output.find(label), std::string::npos) << label << "\n" << dom.output.substr(0, 2000);

    // Save the page's form as the browser would, with the mirror box ticked and QUILL chosen
    // (and 300 dpi monochrome at the page's own size, which keeps the test page quick).
    Command_Result form = run_command("curl -s --max-time 30 '" + page + "'");
    // Starting from the fields the server sent keeps the session token and the settings that are
    // not changed here. A form built from nothing would lack the token and be refused.
    Form_Fields fields = form_fields(form.output);
    ASSERT_FALSE(fields.empty()) << form.output;
    // A browser sends "on" for a ticked box that has no value of its own, and sends nothing for a
    // box that is not ticked.
    set_field(fields, "trv8-mirror", "on");
    set_field(fields, "trv8-end-emulation", "quill");
    set_field(fields, "printer-resolution", "300dpi");
    set_field(fields, "print-color-mode", "monochrome");
    set_field(fields, "print-scaling", "none");
    // The --data option makes curl send a POST request, as a browser does when it submits the
    // form.
    Command_Result saved = run_command("curl -s --max-time 30 --data '" + url_encoded(fields) + "' '" + page + "'");
    EXPECT_NE(saved.output.find("Changes saved."), std::string::npos) << saved.output;

    // A form without the page's token changes nothing.
    Form_Fields forged = fields;
    // The copy differs from the accepted form only in its token and in the mirror, which it
    // unticks. The mirror command expected in the test page's job below shows that this change was
    // not applied.
    set_field(forged, "session", "forged");
    set_field(forged, "trv8-mirror", "");
    Command_Result refused = run_command("curl -s --max-time 30 --data '" + url_encoded(forged) + "' '" + page + "'");
    EXPECT_NE(refused.output.find("Invalid form submission."), std::string::npos) << refused.output;

    // The printer page's "Print Test Page" button: the test page goes out with the new settings.
    const std::string home = server().web_url("/" + printer_name);
    Form_Fields test_page;
    // Keeps nothing but the token, so that the fields of other forms on the printer's page are not
    // posted along with the action.
    for (const auto& field : form_fields(run_command("curl -s --max-time 30 '" + home + "'").output))
        if (field.first == "session") test_page.push_back(field);
    set_field(test_page, "action", "print-test-page");
    Command_Result printed = run_command("curl -s --max-time 30 --data '" + url_encoded(test_page) + "' '" + home + "'");
    const std::vector<dec::Piece> job = next_job();
    EXPECT_TRUE(contains(dec::device_commands(job), "MS-1,42,1;")) << printed.output;
    EXPECT_TRUE(contains(dec::device_commands(job), "MS-1,6,2;"));  // before the QUILL switch
    EXPECT_TRUE(contains(dec::device_payloads(job), "!-1,1,2@QLL"));
    EXPECT_GT(raster_summary(job).inked_rows, 100);
}

// A value the model does not take, typed on the settings page (or sent by
// Set-Printer-Attributes), is refused when it is saved: the page says what was wrong and every
// earlier value stays (here the mirror, ticked
// by the test before, although the refused forms untick it). The 3500C has no margins; a
// 4200 beside it has four.
TEST_F(Printer_App, SettingsPageRefusesABadValueOnSaveAndKeepsTheOldValues) {
    const std::string margins_printer = "plotter4200";
    // This printer uses the same listener, so its jobs join the same sequence and next_job()
    // serves both printers. The name is used again by the next test.
    Command_Result added = server().subcommand("add -d " + margins_printer + " -m trv8_4200 -v socket://127.0.0.1:" +
                                               std::to_string(shared->listener.port()));
    ASSERT_EQ(added.exit_code, 0) << added.output;
    struct Case {
        std::string printer, field, value, message;
    };
    // The third user code holds markup, and its expected message shows the value escaped for HTML.
    // The margin of 201 is one over the largest value, as the 200 saved further down is accepted.
    const Case cases[] = {
        {printer_name, "trv8-user-code", "12a4",
         "User code (up to 8 digits): expected a user code of up to 8 digits 0 to 9, got &quot;12a4&quot;"},
        {printer_name, "trv8-user-code", "123456789", "got &quot;123456789&quot;"},
        {printer_name, "trv8-user-code", "<b>1", "got &quot;&lt;b"},
        {printer_name, "trv8-end-emulation", "bogus", "Emulation after the job: expected one of none, previous, quill"},
        {margins_printer, "trv8-top-margin", "201", "Top margin (mm): expected"},
        {margins_printer, "trv8-left-margin", "-1", "Left margin (mm): expected"},
        {margins_printer, "trv8-bottom-margin", "ten", "Bottom margin (mm): expected"},
    };
    for (const Case& c : cases) {
        const std::string page = server().web_url("/" + c.printer + "/printing");
        // The page is fetched anew for each case, so each form starts from the values stored at
        // that moment and carries a current token.
        Form_Fields fields = form_fields(run_command("curl -s --max-time 30 '" + page + "'").output);
        ASSERT_FALSE(fields.empty()) << c.printer;
        // A second, valid change goes along with the bad value. If the server stored the good
        // fields of a refused form, the mirror would turn false and the check after the loop would
        // fail.
        set_field(fields, "trv8-mirror", "");
        set_field(fields, c.field, c.value);
        const std::string saved =
            run_command("curl -s --max-time 30 --data '" + url_encoded(fields) + "' '" + page + "'").output;
        const std::size_t banner = saved.find("<div class=\"banner\">");
        // substr() throws for a position past the end, so a page without a banner is handled
        // apart. The 300 characters keep the search for the message near the banner.
        const std::string shown = banner == std::string::npos ? "no banner" : saved.substr(banner, 300);
        // Position 0 means that the text begins with the refusal. "no banner" and a banner with
        // other words both fail.
        EXPECT_EQ(shown.find("<div class=\"banner\">Not saved: "), 0u) << c.field << "=" << c.value << ": " << shown;
        EXPECT_NE(shown.find(c.message), std::string::npos) << c.field << "=" << c.value << ": " << shown;
    }
    // Set-Printer-Attributes is refused the same way.
    const fs::path set = write_test_file(dir(), "set-user-code",
                                         "  OPERATION Set-Printer-Attributes\n"
                                         "  GROUP operation-attributes-tag\n"
                                         "  ATTR charset attributes-charset utf-8\n"
                                         "  ATTR naturalLanguage attributes-natural-language en\n"
                                         "  ATTR uri printer-uri $uri\n"
                                         "  GROUP printer-attributes-tag\n"
                                         "  ATTR text trv8-user-code-default 12a4\n"
                                         "  STATUS client-error-attributes-or-values-not-supported\n");
    Command_Result refused = server().ipptool(server().printer_uri(printer_name), set);
    EXPECT_EQ(refused.exit_code, 0) << refused.output;
    Command_Result r = printer_attributes("trv8-mirror-default,trv8-user-code-default,trv8-end-emulation-default");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(attribute_value(r.output, "trv8-mirror-default"), "true") << r.output;
    EXPECT_EQ(attribute_value(r.output, "trv8-end-emulation-default"), "quill") << r.output;
    // A user code that is absent and one that is empty both pass. The 1234 of the PWG test was an
    // attribute of that job and must not show up as the printer's default.
    EXPECT_EQ(attribute_value(r.output, "trv8-user-code-default").value_or(""), "") << r.output;

    // A good value on the 4200's page is saved, so the refusals above were the values'.
    const std::string page = server().web_url("/" + margins_printer + "/printing");
    Form_Fields fields = form_fields(run_command("curl -s --max-time 30 '" + page + "'").output);
    set_field(fields, "trv8-top-margin", "200");
    const std::string saved = run_command("curl -s --max-time 30 --data '" + url_encoded(fields) + "' '" + page + "'").output;
    EXPECT_NE(saved.find("Changes saved."), std::string::npos);
    Command_Result margins = printer_attributes("trv8-top-margin-default,trv8-left-margin-default", margins_printer);
    EXPECT_EQ(attribute_value(margins.output, "trv8-top-margin-default"), "200") << margins.output;
    // The refused -1 went to this field, so the 0 shows that it left no trace and that saving the
    // top margin did not touch it.
    EXPECT_EQ(attribute_value(margins.output, "trv8-left-margin-default"), "0") << margins.output;
}

// The 4200's sources past PAPPL's 16 are a setting of their own: listed, shown on the settings
// page, and a job that names one is fed from it.
TEST_F(Printer_App, SourcesPastPapplsSixteenAreASettingOfTheirOwn) {
    // The printer must already exist, so this test fails when it is run without the one before.
    const std::string printer = "plotter4200";  // added by the test before
    Command_Result r = printer_attributes("media-source-supported,trv8-media-source-more-supported,"
                                          "trv8-media-source-more-default", printer);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const auto sources = split(attribute_value(r.output, "media-source-supported").value_or(""));
    const auto more = split(attribute_value(r.output, "trv8-media-source-more-supported").value_or(""));
    EXPECT_EQ(sources.size(), 16u + 1) << r.output;  // the first 16 and PAPPL's "auto"
    // That makes 7 entries. The check is fatal because the second and the last entry are read
    // further down.
    ASSERT_EQ(more.size(), 1u + 22 - 16) << r.output;  // "none" and P16 to P21
    EXPECT_EQ(more.front(), "none");
    // A source in both lists could be chosen in two places, so the lists must have nothing in
    // common.
    for (const std::string& source : more) EXPECT_FALSE(contains(sources, source)) << source;
    EXPECT_EQ(attribute_value(r.output, "trv8-media-source-more-default"), "none");

    Command_Result dom = run_command(chromium(dir() / "chromium", "--dump-dom '" + server().web_url("/" + printer + "/printing") + "'"));
    EXPECT_NE(dom.output.find("More paper sources"), std::string::npos);
    EXPECT_NE(dom.output.find("<option value=\"" + more.back() + "\">"), std::string::npos);

    const std::string size = "  ATTR collection media-col {\n    MEMBER keyword media-size-name iso_a4_210x297mm\n  }\n";
    // A job without the extra setting is sent first, to have its commands for comparison. It must
    // be fetched before the next one is printed.
    ASSERT_EQ(print_pwg(Pwg_Page{}, size, printer).exit_code, 0);
    const std::vector<std::string> usual = dec::device_commands(next_job());
    // The first and the last of the extra sources are tried, so a mapping that is off by one at
    // either end is likely to be noticed.
    for (const std::string& source : {more[1], more.back()}) {
        ASSERT_EQ(print_pwg(Pwg_Page{}, size + "  ATTR keyword trv8-media-source-more " + source + "\n", printer).exit_code, 0);
        const std::vector<std::string> fed = dec::device_commands(next_job());
        // Differing commands show that the setting had an effect, and the next check that the job
        // still has a command of the family by which the other tests recognise the paper source.
        EXPECT_NE(fed, usual) << source;
        EXPECT_TRUE(std::any_of(fed.begin(), fed.end(), [](const std::string& c) { return c.starts_with("MS-1,43,"); }));
    }
    // No job is fetched for this request. If it did send one, the test that follows would read it
    // in place of its own.
    Command_Result bad = print_pwg(Pwg_Page{}, size + "  ATTR keyword trv8-media-source-more tray-99\n", printer);
    EXPECT_NE(bad.output.find("trv8-media-source-more: expected one of none"), std::string::npos) << bad.output;
}

TEST_F(Printer_App, PrinterAndSettingsSurviveARestart) {
    // The stop must end with exit code 0. The same object is then started again with the same
    // folder, so what the new process knows of the printer is what the old one stored.
    EXPECT_EQ(server().stop(), 0) << server().log();
    ASSERT_TRUE(server().start()) << server().log();
    Command_Result r = printer_attributes(
        "trv8-mirror-default,trv8-end-emulation-default,printer-make-and-model,printer-resolution-default");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    // The three stored settings checked here were made on the settings page in an earlier test, so
    // this test too depends on the order of the run.
    EXPECT_EQ(attribute_value(r.output, "printer-resolution-default"), "300dpi");
    EXPECT_EQ(attribute_value(r.output, "trv8-mirror-default"), "true");
    EXPECT_EQ(attribute_value(r.output, "trv8-end-emulation-default"), "quill");
    EXPECT_EQ(attribute_value(r.output, "printer-make-and-model"), "TRV8 3500C");
    // The job names no attributes, so the mirror command below can come only from the stored
    // default. Its arrival at the listener also shows that the device address was kept.
    ASSERT_EQ(print_pwg(Pwg_Page{}, "").exit_code, 0);
    EXPECT_TRUE(contains(dec::device_commands(next_job()), "MS-1,42,1;"));
}

}  // namespace
}  // namespace printer_app_test

// Documents through `trv8plot plot`: actual size, several pages to one destination, and the
// errors a user can cause.
#include <cmath>

#include <algorithm>

#include "document_fixtures.h"
#include "io_test_support.h"
#include "plot_fixture.h"

namespace trv8::test {
namespace {

using decoder::Kind;

// The end points of every pen-down stretch written as PE runs, in plotter units.
std::vector<std::pair<decoder::PePoint, decoder::PePoint>> pe_segments(const std::vector<decoder::Piece>& pieces) {
    std::vector<std::pair<decoder::PePoint, decoder::PePoint>> out;
    for (const decoder::Piece* pe : decoder::find_hpgl(pieces, "PE")) {
        // Starts at 1 because each stretch pairs a point with the one before it. A pen-up point
        // adds no stretch of its own but is the start of the next one. Pairs stay within one PE
        // run, so a line split over two runs would count as two segments.
        const auto& points = pe->pe->points;
        for (std::size_t i = 1; i < points.size(); ++i)
            if (!points[i].pen_up) out.emplace_back(points[i - 1], points[i]);
    }
    return out;
}

TEST_F(Document_Plot, AnA1SheetPlotsAtActualSizeOnA1Paper) {
    // The default configuration's A1 paper has a printable area 10 mm smaller than the sheet;
    // the drawing lies inside it, so the sheet keeps its scale.
    fs::path pdf = write("a1.pdf", pdf_document(594, 841, {straight_line(47, 400, 500)}));
    app::Plot_Options options;
    // Set here because plot() fills in its A4 configuration only when none is given.
    options.config = write_config("{}");
    Plot_Run run = plot(pdf, options);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("shrunk"), std::string::npos) << run.err;
    auto pieces = decoder::decode(job());
    auto segments = pe_segments(pieces);
    ASSERT_EQ(segments.size(), 1u);
    auto [a, b] = segments[0];
    // The hypotenuse gives the line's length whichever way the sheet is turned. 500 mm is 500 /
    // 25.4 * 600, about 11811 dots.
    double length_dots = std::hypot(b.real_x() - a.real_x(), b.real_y() - a.real_y());
    EXPECT_NEAR(length_dots / 600 * 25.4, 500, 0.1);  // 600 dots per inch
}

TEST_F(Document_Plot, APageLargerThanTheAreaIsShrunkAndSaysSo) {
    fs::path pdf = write("a0.pdf", pdf_document(841, 1189, {straight_line(20, 600, 800)}));
    Plot_Run run = plot(pdf);
    ASSERT_EQ(run.status, 0) << run.err;
    // The tighter direction sets the scale: 200 / 841 is 0.238 and 287 / 1189 is 0.241, so the
    // width decides and the message rounds to 24 %.
    EXPECT_NE(run.err.find("page 1: 841 x 1189 mm does not fit the printable area of 200 x 287 mm; shrunk to 24 %"),
              std::string::npos)
        << run.err;
}

TEST_F(Document_Plot, ThreePagesAreThreeCompleteJobsInOrderInOneFile) {
    std::vector<Page_Painter> pages;
    for (int i = 0; i < 3; ++i) pages.push_back(straight_line(20, 20, 50 + 50 * i));
    fs::path pdf = write("three.pdf", pdf_document(210, 297, pages));
    Plot_Run run = plot(pdf);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("3 pages"), std::string::npos) << run.out;
    auto pieces = decoder::decode(job());
    // Keeps just the lines that open and close a job, so comparing the whole list proves both
    // their number and that no job starts before the previous one has ended.
    std::vector<std::string> framing;
    for (const std::string& line : decoder::pjl_lines(pieces))
        if (line == "@PJL JOB" || line == "@PJL EOJ") framing.push_back(line);
    EXPECT_EQ(framing, (std::vector<std::string>{"@PJL JOB", "@PJL EOJ", "@PJL JOB", "@PJL EOJ", "@PJL JOB", "@PJL EOJ"}));
    // Each job holds its own page's line: 50, 100 and 150 mm, in that order.
    auto segments = pe_segments(pieces);
    ASSERT_EQ(segments.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        auto [a, b] = segments[std::size_t(i)];
        // The tolerance of 0.1 mm is a little over 2 dots.
        EXPECT_NEAR(std::abs(b.real_x() - a.real_x()) / 600 * 25.4, 50 + 50 * i, 0.1);
    }
}

TEST_F(Document_Plot, ChosenPagesArePlottedInTheOrderGiven) {
    std::vector<Page_Painter> pages;
    // Page n gets a line of 20 * n mm, so a line's length tells which page it came from.
    for (int i = 0; i < 4; ++i) pages.push_back(straight_line(20, 20, 20 + 20 * i));
    app::Plot_Options options;
    options.document.pages = "4,1-2";
    std::vector<int> started;
    // Packs both arguments into one number: 13 is the first of 3. The expected 13, 23, 33 show
    // that the callback gets the position among the chosen pages, not the page number in the
    // document.
    options.on_page = [&](int page, int count) { started.push_back(page * 10 + count); };
    options.document.page_lines = true;
    Plot_Run run = plot(write("four.pdf", pdf_document(210, 297, pages)), options);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(started, (std::vector<int>{13, 23, 33}));
    // The second page plotted is the document's page 1, so this line must carry both numbers.
    EXPECT_NE(run.err.find("page 2 of 3: " + (dir / "four.pdf").string() + " page 1, actual size: 1 primitives, "),
              std::string::npos)
        << run.err;
    auto segments = pe_segments(decoder::decode(job()));
    ASSERT_EQ(segments.size(), 3u);
    // The choice "4,1-2" means pages 4, 1 and 2, hence 80, 20 and 40 mm.
    const double lengths[] = {80, 20, 40};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(std::abs(segments[std::size_t(i)].second.real_x() - segments[std::size_t(i)].first.real_x()) / 600 * 25.4,
                    lengths[i], 0.1);
}

TEST_F(Document_Plot, ABlankPageGetsNoJobAndSaysSo) {
    fs::path pdf = write("blank.pdf", pdf_document(210, 297, {[](_cairo*) {}, straight_line(20, 20, 50)}));
    Plot_Run run = plot(pdf);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("blank.pdf: page 1: nothing to plot; no job for it"), std::string::npos) << run.err;
    // The count is of pages that gave a job, so the blank one is left out although the run
    // succeeds.
    EXPECT_NE(run.out.find("1 page,"), std::string::npos) << run.out;
}

TEST_F(Document_Plot, PagesToAPrinterSocketGoThroughOneConnection) {
    io_test::Tcp_Listener printer;  // serves one connection only
    ASSERT_TRUE(printer.ok());
    io_test::Received received;
    // The handler must be in place before run_plot connects. It reads until the sender closes its
    // end, so the bytes of both pages gather in one buffer.
    printer.serve([&](int connection) {
        received = io_test::read_to_end(connection);
        ::close(connection);
    });
    std::vector<Page_Painter> pages{straight_line(20, 20, 50), straight_line(20, 20, 60)};
    app::Plot_Options options;
    // plot() would replace the destination with job.prn, so this test fills in the options and
    // calls run_plot itself.
    options.destination = "socket://127.0.0.1:" + std::to_string(printer.port());
    fs::path pdf = write("two.pdf", pdf_document(210, 297, pages));
    options.drawing = pdf;
    options.module = DRIVER_MODULE;
    options.config = write_config(a4_configuration());
    std::ostringstream out, err;
    ASSERT_EQ(app::run_plot(options, out, err), 0) << err.str();
    // The handler writes to `received` by reference, so it may be read only after this returns.
    printer.join();
    EXPECT_TRUE(received.clean_end);
    std::vector<std::uint8_t> job(received.bytes.begin(), received.bytes.end());
    std::vector<std::string> lines = decoder::pjl_lines(decoder::decode(job));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "@PJL EOJ"), 2);
}

// Bad input: a message naming the file (and the page) and what is wrong, and no job file.
struct Bad_Input {
    const char* name;
    // A string with its own length, since the bytes may hold a NUL: binary.dat begins with one and
    // passes its size, 11, explicitly.
    std::string bytes;
    const char* pages;
    const char* message;
};

// Takes its scratch folder from Document_Plot, named after the running test and its parameter, so
// no case sees another's job.prn.
class Bad_Document : public Document_Plot, public ::testing::WithParamInterface<Bad_Input> {};

TEST_P(Bad_Document, IsRefusedWithAMessageAndNoJob) {
    const Bad_Input& bad = GetParam();
    fs::path file = write(bad.name, bad.bytes);
    app::Plot_Options options;
    // A case without a page range leaves the option at its default.
    if (*bad.pages) options.document.pages = bad.pages;
    Plot_Run run = plot(file, options);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(std::string(bad.name) + ": " + bad.message), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir / "job.prn"));
}

std::string two_pages() { return pdf_document(210, 297, {straight_line(20, 20, 50), straight_line(20, 20, 60)}); }

INSTANTIATE_TEST_SUITE_P(
    Documents, Bad_Document,
    ::testing::Values(
        Bad_Input{"range.pdf", two_pages(), "2-3", "page 3 is out of range; the document has 2 pages"},
        Bad_Input{"cut.pdf", "%PDF-1.5\n1 0 obj\n<< /Type /Catalog", "", "cannot be read as PDF"},
        Bad_Input{"binary.dat", std::string("\x00\x01\x02\x03garbage", 11), "", "not a PDF, SVG or XPS document, nor a JSON drawing"},
        Bad_Input{"sheet.ps", "%!PS-Adobe-3.0\n0 0 moveto 100 100 lineto stroke showpage\n", "",
                  "not a PDF, SVG or XPS document, nor a JSON drawing"},
        Bad_Input{"empty.zip", "PK\x03\x04 nothing else", "", "cannot be read as XPS"}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in a parameter's name, so
        // "range.pdf" becomes "range". The part before the dot must differ between cases, as
        // duplicate names are rejected.
        std::string name = info.param.name;
        return name.substr(0, name.find('.'));
    });

}  // namespace
}  // namespace trv8::test

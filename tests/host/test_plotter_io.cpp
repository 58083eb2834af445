/*
 * Runs print jobs through the plotter output object into a temporary directory and checks what
 * reaches the disk. The fixture wires a definition, its configuration and a job status to the
 * output object; each test then sets a destination, opens, writes and closes. Output becomes
 * visible at the destination only on a successful close, and the outcome is reported back through
 * the job status.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/class_factory.h"

namespace {

namespace fs = std::filesystem;

struct Status : HT_Job_Status {
    int cancel = 0;
    int reports = 0;
    HT_Plotter_IO::Outcome outcome{};
    // Answers only the cancellation query from the settable field; other codes get 0.
    int status(int code) override { return code == query_cancelled ? cancel : 0; }
    void output_finished(const HT_Plotter_IO& io) override {
        ++reports;
        outcome = io.outcome();
    }
};

class PlotterIO : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep parallel runs and neighbouring tests apart, so checks
        // that count directory entries see one job's files.
        dir = fs::temp_directory_path() / ("trv8_io_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        HT_Std_Plotter_Class_Factory factory;
        definition = factory.HD_Create_Plotter_Definition(nullptr);
        auto config = factory.HD_Create_Plotter_Configuration(u"", u"", u"");
        config->set_io_configuration(factory.HD_Create_Plotter_IO_Configuration());
        definition->set_plotter_configuration(config);
        auto shoebox = factory.HD_Create_Shoebox();
        shoebox->set_job_status(&status);
        definition->set_shoebox(shoebox);
        io = factory.HD_Create_Plotter_IO(nullptr);
        // Binding comes last, once the definition holds both the configuration with the
        // destination and the shoebox with the job status.
        io->bind(definition);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Has to run before open for the job to go to this path.
    void destination(const fs::path& p) {
        definition->get_plotter_configuration()->get_io_configuration()->destination = HT_Utf16(p.string());
    }
    static std::string content(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir;
    // Declared before the definition and the output object, so it is destroyed after them; the
    // shoebox was given its address.
    Status status;
    HT_Smart_Pointer<HT_Plotter_Definition> definition;
    HT_Smart_Pointer<HT_Plotter_IO> io;
};

TEST_F(PlotterIO, JobAppearsWhenItCloses) {
    destination(dir / "job.prn");
    io->open({u"doc"});
    ASSERT_TRUE(io->is_open());
    EXPECT_EQ(7u, io->write("PA10,20", 7));
    EXPECT_FALSE(fs::exists(dir / "job.prn"));
    io->close();
    io->close();  // a second close is harmless
    EXPECT_EQ("PA10,20", content(dir / "job.prn"));
    EXPECT_EQ(HT_Plotter_IO::Outcome::delivered, io->outcome());
    EXPECT_EQ(7u, io->bytes_delivered());
    // Two closes still produce one report.
    EXPECT_EQ(1, status.reports);
}

TEST_F(PlotterIO, CancelledJobLeavesTheOldFileAlone) {
    { std::ofstream(dir / "job.prn") << "previous job"; }
    destination(dir / "job.prn");
    io->open({u"doc"});
    io->write("PA10,20", 7);
    // Raised after the write, so the job already has data to discard when it closes.
    status.cancel = 1;
    io->close();
    EXPECT_EQ(HT_Plotter_IO::Outcome::cancelled, status.outcome);
    EXPECT_EQ("previous job", content(dir / "job.prn"));
    // The old file is the single entry left, which shows that the cancelled job kept no partial
    // file beside it.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST_F(PlotterIO, UnopenableDestinationIsReported) {
    destination(dir / "missing" / "job.prn");
    io->open({u"doc"});
    EXPECT_FALSE(io->is_open());
    EXPECT_EQ(0u, io->write("x", 1));
    // The failure is reported from the open itself, as this test makes no close call.
    EXPECT_EQ(HT_Plotter_IO::Outcome::failed, status.outcome);
    EXPECT_NE(std::string::npos, io->error().find("missing"));
}

TEST_F(PlotterIO, FullDiskFailsTheJobAndWritesNothing) {
    destination(dir / "job.prn");
    HT_Output_Faults::set_file_capacity(3);
    io->open({u"doc"});
    std::string big(200000, 'x');  // more than the stream buffers
    EXPECT_LT(io->write(big.data(), static_cast<std::uint32_t>(big.size())), big.size());
    io->close();
    // Lifted only after the close, so that closing also runs against the full disk, and lifted at
    // all because the limit would carry over into later tests.
    HT_Output_Faults::clear();
    EXPECT_EQ(HT_Plotter_IO::Outcome::failed, io->outcome());
    EXPECT_FALSE(fs::exists(dir / "job.prn"));
    EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace

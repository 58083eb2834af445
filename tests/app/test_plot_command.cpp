// trv8plot as a user runs it: destinations, failures and what is left behind.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <thread>

#include "host/output_stream.h"
#include "plot_command.h"
#include "trv8plot_fixture.h"

namespace {

using namespace trv8::test;

// The summary has to state the size of the file as it stands on disk, so the byte count is taken
// from the file and looked for in the program's output.
TEST_F(Trv8plot, DefaultPlotWritesPlotPrnAndASummary) {
    Outcome r = run("plot");
    ASSERT_EQ(0, r.exit_code) << r.err;
    ASSERT_TRUE(fs::exists(dir / "plot.prn"));
    std::string job = slurp(dir / "plot.prn");
    EXPECT_NE(std::string::npos, job.find("SP1PUPA0,0"));
    EXPECT_NE(std::string::npos, r.out.find("plot.prn: " + std::to_string(job.size()) + " bytes, "));
    EXPECT_NE(std::string::npos, r.out.find(" primitives"));
}

// A printer on a loopback port that keeps what it receives.
class Listener {
public:
    // Binding with the port left at zero lets the kernel pick a free one, which getsockname then
    // reads back. The socket is already listening when the constructor returns, so a plot can
    // connect even before the thread has reached accept.
    Listener() {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_socket, 1);
        // In and out: the size of the buffer going in, the size of the address coming back.
        socklen_t n = sizeof a;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&a), &n);
        m_port = ntohs(a.sin_port);
        // Serves a single connection and reads until the sender closes it. The thread holds
        // `this`, so the object has to stay where it is while the thread runs.
        m_thread = std::thread([this] {
            int peer = ::accept(m_socket, nullptr, nullptr);
            char buffer[4096];
            for (ssize_t k; (k = ::read(peer, buffer, sizeof buffer)) > 0;) m_received.append(buffer, static_cast<std::size_t>(k));
            ::close(peer);
        });
    }
    // After received() the thread is no longer joinable, and joining it again would throw; a
    // listener whose data was never asked for is joined here, before its socket is closed.
    ~Listener() {
        if (m_thread.joinable()) m_thread.join();
        ::close(m_socket);
    }
    int port() const { return m_port; }
    // Joining first means the sender has closed the connection and the text is complete. Call it
    // once: a second join on the same thread throws.
    std::string received() {
        m_thread.join();
        return m_received;
    }

private:
    int m_socket, m_port;
    std::thread m_thread;
    // Written by the thread and read only after the join, which is why it needs no lock.
    std::string m_received;
};

// The job written to a file is the reference; the other destinations must match it byte for byte,
// which also shows that nothing else, such as the summary, is mixed into the job.
TEST_F(Trv8plot, FileStandardOutputAndSocketGetTheSameBytes) {
    ASSERT_EQ(0, run("plot -o file.prn").exit_code);
    std::string file = slurp(dir / "file.prn");

    // Standard output by any of its names, into a file or a pipe: the job alone, the summary
    // with the messages.
    for (const char* name : {"-", "/dev/stdout"}) {
        for (const char* into : {"> stdout.prn", "| cat > stdout.prn"}) {
            SCOPED_TRACE(std::string(name) + " " + into);
            // The redirection of the messages stands before `into`, so that with a pipe it belongs
            // to trv8plot and not to cat.
            std::string command =
                "cd '" + dir.string() + "' && '" TRV8PLOT "' plot -o " + name + " 2>err.txt " + into;
            ASSERT_EQ(0, std::system(command.c_str()));
            EXPECT_EQ(file, slurp(dir / "stdout.prn"));
            // The summary begins with the destination as the user spelt it, so `-` gives "-: " and
            // not a resolved name.
            EXPECT_TRUE(slurp(dir / "err.txt").starts_with(std::string(name) + ": ")) << slurp(dir / "err.txt");
        }
    }

    Listener printer;
    Outcome r = run("plot -o socket://127.0.0.1:" + std::to_string(printer.port()));
    ASSERT_EQ(0, r.exit_code) << r.err;
    // received() returns once the program's end of the connection is closed, so a job cut short
    // would show as a difference here.
    EXPECT_EQ(file, printer.received());
}

struct Failing_Destination {
    const char* name;
    std::string destination;
    std::string message;
};

TEST_F(Trv8plot, UnusableDestinationFailsAndLeavesNoFile) {
    // A port nobody listens on: take a free one and close it again.
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    std::string closed_port = std::to_string(ntohs(a.sin_port));
    ::close(s);

    // The failures come at different moments: the missing directory when the stream is opened, the
    // refused port when connecting, and /dev/full, which opens normally, only when data is
    // written.
    const Failing_Destination cases[] = {
        {"missing directory", "no/such/dir/job.prn", "Error opening output stream. (HPGL2_Driver::begin_picture: m_plotter_io)"},
        {"refused connection", "socket://127.0.0.1:" + closed_port, "Connection refused"},
        {"full disk", "/dev/full", "No space left on device"},
    };
    for (const auto& c : cases) {
        Outcome r = run("plot -o " + c.destination);
        EXPECT_NE(0, r.exit_code) << c.name;
        EXPECT_NE(std::string::npos, r.err.find(c.message)) << c.name << ": " << r.err;
        // Standard output stays empty, as the summary is for finished jobs.
        EXPECT_TRUE(r.out.empty()) << c.name;
    }
    // Checked after all the cases together: neither a partial job nor a temporary file may remain.
    EXPECT_TRUE(fs::is_empty(dir));
}

// Only the driver module is copied, without its neighbour. The message has to name the file looked
// for, whose name is the module's with "Res.dll" at the end.
TEST_F(Trv8plot, ModuleWithoutItsResourceModuleIsRefused) {
    fs::copy_file(DRIVER_MODULE, dir / "TRV8_x64_10.hdi");
    Outcome r = run("plot --module TRV8_x64_10.hdi -o job.prn");
    EXPECT_NE(0, r.exit_code);
    EXPECT_NE(std::string::npos, r.err.find("リソースＤＬＬが不明です: TRV8_x64_10Res.dll")) << r.err;
    EXPECT_FALSE(fs::exists(dir / "job.prn"));
}

// The copies are given as text where a number belongs, so the configuration is refused. The old
// job must still be whole, which rules out emptying the destination before the configuration is
// accepted.
TEST_F(Trv8plot, ExistingJobSurvivesAFailedPlot) {
    { std::ofstream(dir / "job.prn") << "previous job"; }
    { std::ofstream(dir / "bad.json") << "{\"media\": {\"copies\": \"two\"}}"; }
    Outcome r = run("plot --config bad.json -o job.prn");
    EXPECT_NE(0, r.exit_code);
    EXPECT_NE(std::string::npos, r.err.find("bad.json")) << r.err;
    EXPECT_EQ("previous job", slurp(dir / "job.prn"));
}

TEST_F(Trv8plot, InspectListsThePieces) {
    ASSERT_EQ(0, run("plot -o job.prn").exit_code);
    Outcome r = run("inspect job.prn");
    EXPECT_EQ(0, r.exit_code) << r.err;
    EXPECT_NE(std::string::npos, r.out.find("SP")) << r.out;
    EXPECT_NE(0, run("inspect missing.prn").exit_code);
}

// The demo's job in words: the tray, the stamps, the paper source and size, the emulation after
// the job, and the sample's photo among the raster images.
TEST_F(Trv8plot, SummaryOfTheDemoJobNamesItsSettingsInWords) {
    ASSERT_EQ(0, run("plot -o demo.prn").exit_code);
    Outcome r = run("inspect --summary demo.prn");
    ASSERT_EQ(0, r.exit_code) << r.err;
    for (const char* words : {"output tray: upper tray", "copier stamp: off", "paper source: roll", "roll 2",
                              "roll paper size: A1", "after the job, emulation: HP-GL/2",
                              "image 1: 2400 x 1800 pixels, dithered colour"})
        EXPECT_NE(std::string::npos, r.out.find(words)) << words << "\n" << r.out;
}

// The configured model's data lies beneath the configuration: what the file leaves out is the
// model's.
TEST_F(Trv8plot, TheConfiguredModelsDataLiesBeneathTheConfiguration) {
    // The literal is split because a hex escape takes every hex digit that follows: "\x1280" would
    // be read as one number, not as \x12 and the text "80".
    const std::string tray_escape_80 = "\x1b\x12" "80 ";  // paper-type models send their tray after GL2
    struct Case {
        const char* config;
        // What the job is expected to hold. Each flag is compared with whether the text was found,
        // so a setting that turns up where it does not belong fails as well.
        bool model_0_tray, tray_escape, first_roll, replot;
    };
    // RP gives the number of repeats after the first plot, so three copies appear as RP2; the
    // cases that leave the copies out expect none.
    const Case cases[] = {
        {R"({"media": {"copies": 3}})", true, false, true, true},  // the first model, TRV8_3000, on its first roll
        {R"({"media": {"source": "P1"}})", true, false, false, false},
        {R"({"model": "TRV8_3200R"})", false, true, false, false},  // its rolls take no roll selection
        {R"({"model": 2})", false, true, false, false},
    };
    for (const Case& c : cases) {
        { std::ofstream(dir / "plot.json") << c.config; }
        Outcome r = run("plot --config plot.json -o job.prn");
        ASSERT_EQ(0, r.exit_code) << c.config << ": " << r.err;
        std::string job = slurp(dir / "job.prn");
        EXPECT_EQ(c.model_0_tray, job.find("@PJL SET COPIERFOLD=OFF\r\n@PJL SET OUTBIN=UPPER\r\n") != std::string::npos) << c.config;
        EXPECT_EQ(c.tray_escape, job.find(tray_escape_80) != std::string::npos) << c.config;
        EXPECT_EQ(c.first_roll, job.find("MS-1,25,2;MS-1,46,1;") != std::string::npos) << c.config;
        EXPECT_EQ(c.replot, job.find("RP2;") != std::string::npos) << c.config;
    }
    // Model 2 by name and by number is the same job.
    { std::ofstream(dir / "plot.json") << R"({"model": "TRV8_3200R"})"; }
    ASSERT_EQ(0, run("plot --config plot.json -o by_name.prn").exit_code);
    { std::ofstream(dir / "plot.json") << R"({"model": 2})"; }
    ASSERT_EQ(0, run("plot --config plot.json -o by_number.prn").exit_code);
    EXPECT_EQ(slurp(dir / "by_name.prn"), slurp(dir / "by_number.prn"));
}

// A number is looked up as a Device_ID and a text as a model name, each with its own message.
// There is no falling back to the first model, as there is when the configuration names none.
TEST_F(Trv8plot, AModelTheDataLacksFailsWithoutAJob) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"model": 15})", "no model with Device_ID 15 in the model data"},
        {R"({"model": "TRV8_9999"})", "no model \"TRV8_9999\" in the model data"},
    };
    for (auto [config, message] : cases) {
        { std::ofstream(dir / "plot.json") << config; }
        Outcome r = run("plot --config plot.json -o job.prn");
        EXPECT_NE(0, r.exit_code) << config;
        EXPECT_NE(std::string::npos, r.err.find(message)) << r.err;
        EXPECT_FALSE(fs::exists(dir / "job.prn"));
    }
}

// The resource module is copied this time, so start-up gets past the failure in
// ModuleWithoutItsResourceModuleIsRefused and stops at the model data instead.
TEST_F(Trv8plot, ModuleWithoutItsModelDataIsRefused) {
    fs::path bin = fs::path(DRIVER_MODULE).parent_path();
    fs::copy_file(DRIVER_MODULE, dir / "TRV8_x64_10.hdi");
    fs::copy_file(bin / "TRV8_x64_10Res.dll", dir / "TRV8_x64_10Res.dll");
    Outcome r = run("plot --module TRV8_x64_10.hdi -o job.prn");
    EXPECT_NE(0, r.exit_code);
    EXPECT_NE(std::string::npos,
              r.err.find("INTERNAL ERROR - Driver initialization failure (HT_HPGL2_Plotter_Definition::initMetaCaps: DRC File)"))
        << r.err;
    EXPECT_FALSE(fs::exists(dir / "job.prn"));
}

// Calls run_plot in this process, because a limit set through HT_Output_Faults would not reach a
// child started by run().
TEST_F(Trv8plot, SimulatedFullDiskFailsTheJobWithoutAFile) {
    trv8::app::Plot_Options options;
    options.destination = (dir / "job.prn").string();
    options.module = DRIVER_MODULE;
    HT_Output_Faults::set_file_capacity(4);
    std::ostringstream out, err;
    int code = trv8::app::run_plot(options, out, err);
    // Cleared straight after the run, since the limit would otherwise stay in force for later
    // tests in this process.
    HT_Output_Faults::clear();
    EXPECT_EQ(1, code);
    EXPECT_NE(std::string::npos, err.str().find("No space left on device")) << err.str();
    EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace

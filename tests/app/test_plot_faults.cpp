// trv8plot when its output fails at any write, the printer resets or stalls, the destination
// cannot be written, and its input files are cut short or corrupt: a non-zero exit, a message
// that names what failed, and no job left behind.
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <set>
#include <sstream>
#include <vector>

#include "decoder/decoder.h"
#include "image_fixtures.h"
#include "io_test_support.h"
#include "output_stream_impl.h"
#include "plot_command.h"
#include "trv8plot_fixture.h"

namespace {

using namespace trv8::test;
namespace images = trv8::input::testing;

// Four bytes a pixel, row by row, fully opaque. At 24 x 16 the largest red is 23 * 7 = 161 and the
// largest green 15 * 9 = 135; from 37 columns or 29 rows on, the values wrap round at 256.
std::vector<std::uint8_t> rgba_gradient(int width, int height) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 9), 90, 255});
    return rgba;
}

// Returns a set because directory iteration has no fixed order; two listings can then be compared
// directly.
std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

// Puts a small drawing with lines, a filled polygon, an arc and both kinds of image into the test
// directory. Most tests here either plot it with a fault set in this process, or use run() where
// the fault lies in the files themselves.
class Plot_Faults : public Trv8plot {
protected:
    void SetUp() override {
        Trv8plot::SetUp();
        images::write_rgba_png(dir / "photo.png", 24, 16, rgba_gradient(24, 16));
        write(dir / "drawing.json", R"({"primitives": [
            {"type": "polyline", "points": [[100, 100], [5000, 100], [5000, 4000], [100, 4000], [100, 100]]},
            {"type": "polygon", "points": [[600, 600], [1600, 600], [1600, 1600]], "color": [255, 0, 0]},
            {"type": "elliptical_arc", "center": [3000, 3000], "radii": [400, 400]},
            {"type": "shared_image", "file": "photo.png", "position": [2000, 2000], "size": [240, 160]},
            {"type": "rgb_image", "file": "photo.png", "position": [4000, 2000]}
        ]})");
    }
    // Faults and timeouts belong to the process, not to the fixture. gtest calls TearDown even
    // after a failed ASSERT has left the test early, so one test's fault cannot spill into the
    // next.
    void TearDown() override {
        HT_Output_Faults::clear();
        ht_output_detail::set_timeouts_for_testing({0, 0});
        Trv8plot::TearDown();
    }
    static void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    // trv8plot plot in this process, so that the host's fault hooks reach the job.
    Outcome plot(const std::string& drawing, const std::string& destination) {
        trv8::app::Plot_Options options;
        options.drawing = dir / drawing;
        options.destination = destination;
        options.module = DRIVER_MODULE;
        std::ostringstream out, err;
        int code = trv8::app::run_plot(options, out, err);
        return {code, out.str(), err.str()};
    }
    // The plot with the output's write call numbered `n` failing.
    Outcome plot_failing_write(std::uint64_t n) {
        // The fault is set just before the plot and cleared just after, so the checks and file
        // operations between two calls run without it.
        HT_Output_Faults::fail_write(n);
        Outcome r = plot("drawing.json", (dir / "job.prn").string());
        HT_Output_Faults::clear();
        return r;
    }
};

TEST_F(Plot_Faults, AWriteFailingAnywhereFailsTheJobOnceAndLeavesNoFile) {
    // The job's write count: the first failing call the job no longer reaches.
    Outcome clean = plot("drawing.json", (dir / "job.prn").string());
    ASSERT_EQ(0, clean.exit_code) << clean.err;
    // From here on, `fails` is a write the job reaches and `succeeds` one it does not. Doubling
    // finds such a pair: a job of 1000 writes stops at 512 and 1024.
    std::uint64_t fails = 1, succeeds = 2;
    while (plot_failing_write(succeeds).exit_code != 0) {
        fails = succeeds, succeeds *= 2;
        // Ends the search if every run fails for some other reason, which doubling alone would
        // never notice.
        ASSERT_LT(succeeds, 1u << 20) << "the job never succeeds";
    }
    // The run that ended the loop succeeded and left its job behind.
    fs::remove(dir / "job.prn");
    // Halves the gap while keeping one end failing and the other succeeding; from 512 and 1024 it
    // takes nine runs to reach 1000 and 1001.
    while (succeeds - fails > 1) {
        const std::uint64_t middle = (fails + succeeds) / 2;
        (plot_failing_write(middle).exit_code != 0 ? fails : succeeds) = middle;
        fs::remove(dir / "job.prn");
    }
    // With the two numbers adjacent, the last write that can fail is also the number of writes in
    // the job.
    const std::uint64_t writes = fails;
    ASSERT_GT(writes, 100u);

    // Every write of the header and of the trailer, and a sample of the drawing's (the driver's
    // own tests fail each of its writes).
    std::vector<std::uint64_t> sample;
    // For 1000 writes this picks 128: the first 40, the last 40 (961 to 1000) and the 48 multiples
    // of 19 in between.
    for (std::uint64_t n = 1; n <= writes; ++n)
        if (n <= 40 || n % 19 == 0 || n + 40 > writes) sample.push_back(n);
    // Compared as the whole of the error output, so a failure reported a second time, by a later
    // write or while closing, fails the test.
    const std::string message = "trv8plot: the job failed: " + (dir / "job.prn").string() + ": Input/output error\n";
    const std::set<std::string> inputs = {"drawing.json", "photo.png"};
    for (std::uint64_t n : sample) {
        SCOPED_TRACE("write " + std::to_string(n) + " of " + std::to_string(writes));
        Outcome r = plot_failing_write(n);
        ASSERT_EQ(1, r.exit_code);
        ASSERT_EQ(message, r.err);
        ASSERT_EQ("", r.out);
        // Comparing the full listing also catches a temporary file under any name, and an input
        // file that was removed by mistake.
        ASSERT_EQ(inputs, names_in(dir)) << "a job or its temporary file was left";
    }
}

// A drawing whose job is about seven megabytes, more than the socket buffers hold: each point of a
// triangle strip costs a polygon of its own.
void write_long_drawing(const fs::path& file) {
    std::ofstream out(file);
    out << R"({"primitives": [{"type": "triangle_strip", "points": [)";
    // The multipliers scatter the points over 0 to 12999 by 0 to 18999, the same way on every run.
    // The counter has 64 bits because the second product reaches about 20.9 billion, beyond 32
    // bits.
    for (std::int64_t i = 0; i < 200000; ++i)
        out << (i ? "," : "") << "[" << (i * 7919) % 13000 << "," << (i * 104729) % 19000 << "]";
    out << "]}]}";
}

TEST_F(Plot_Faults, APrinterResettingMidJobFailsTheJob) {
    write_long_drawing(dir / "long.json");
    io_test::Tcp_Listener printer;
    ASSERT_TRUE(printer.ok());
    printer.serve([](int connection) {
        char head[1000];
        // recv may return less than asked for, so it loops until 1000 bytes have come; the reset
        // then falls in the middle of the job and not at the connection.
        for (std::size_t got = 0; got < sizeof head;) {
            const ssize_t n = ::recv(connection, head + got, sizeof head - got, 0);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        // Lingering switched on with a time of zero makes close send a reset instead of the normal
        // end of a connection.
        const linger reset{1, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        ::close(connection);
    });
    const std::string destination = "socket://127.0.0.1:" + std::to_string(printer.port());
    Outcome r = plot("long.json", destination);
    EXPECT_EQ(1, r.exit_code);
    // Which of the two errors the program sees depends on timing: the reset itself, or a write to
    // a connection already known to be broken.
    EXPECT_TRUE(r.err == "trv8plot: the job failed: " + destination + ": Connection reset by peer\n" ||
                r.err == "trv8plot: the job failed: " + destination + ": Broken pipe\n")
        << r.err;
    EXPECT_EQ("", r.out);
}

TEST_F(Plot_Faults, APrinterThatStopsReadingIsGivenUpAfterTheSendTimeout) {
    write_long_drawing(dir / "long.json");
    // The second value is the send timeout in milliseconds, the same 200 that the message quotes.
    ht_output_detail::set_timeouts_for_testing({0, 200});
    io_test::Tcp_Listener printer(false, 4096);
    ASSERT_TRUE(printer.ok());
    std::promise<void> done;
    // The shared future can be copied, so the lambda holding it can be copied too, which a plain
    // future would prevent.
    printer.serve([finished = done.get_future().share()](int connection) {
        finished.wait();  // takes nothing until the job has given up
        ::close(connection);
    });
    const std::string destination = "socket://127.0.0.1:" + std::to_string(printer.port());
    Outcome r = plot("long.json", destination);
    // Must come after the plot has returned: released earlier, the connection would close and the
    // job would fail with another error. Without it the serving thread would wait on.
    done.set_value();
    EXPECT_EQ(1, r.exit_code);
    EXPECT_EQ("trv8plot: the job failed: " + destination + ": printer stopped accepting data (timed out after 200 ms)\n",
              r.err);
}

TEST_F(Plot_Faults, ADestinationThatCannotBeWrittenIsAnOpenError) {
    write(dir / "a_file", "not a directory");
    fs::create_directory(dir / "read_only");
    // Read and search permission stay, so the directory can still be entered and listed; only
    // creating a file in it is refused.
    fs::permissions(dir / "read_only", fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        std::string destination, reason;
        bool as_root;  // root may write into a read-only directory
    };
    const Case cases[] = {
        {"read_only/job.prn", "Permission denied", false},
        {"a_file/job.prn", "Not a directory", true},
        {"/proc/job.prn", "", true},  // no one creates files there; the reason is the kernel's
    };
    for (const Case& c : cases) {
        // Permission bits do not stop root, so that case would succeed and prove nothing.
        if (::geteuid() == 0 && !c.as_root) continue;
        Outcome r = run("plot -o " + c.destination);
        EXPECT_NE(0, r.exit_code) << c.destination;
        const std::string message = "trv8plot: Error opening output stream. (HPGL2_Driver::begin_picture: m_plotter_io): " +
                                    c.destination + ": " + c.reason;
        EXPECT_TRUE(r.err.starts_with(message) && r.err.ends_with("\n")) << r.err;
        // An empty reason means that only the beginning of the message is known; the check above
        // has already covered it.
        if (!c.reason.empty()) {
            EXPECT_EQ(message + "\n", r.err);
        }
        // An absolute destination replaces `dir` when the paths are joined, so the /proc case
        // looks at /proc/job.prn itself.
        EXPECT_FALSE(fs::exists(dir / c.destination));
    }
    EXPECT_TRUE(fs::is_empty(dir / "read_only"));
    fs::permissions(dir / "read_only", fs::perms::owner_all);
}

TEST_F(Plot_Faults, AnImageFileCutShortOrCorruptStopsThePlotNamingDrawingPrimitiveAndFile) {
    const std::string png = images::read_bytes(dir / "photo.png");
    images::write_rgb_jpeg(dir / "photo.jpg", 16, 16, std::vector<std::uint8_t>(16 * 16 * 3, 120));
    const std::string jpeg = images::read_bytes(dir / "photo.jpg");
    std::string flipped = png;
    // The length stays as it was, so the damage has to be noticed from the contents and not from
    // reaching the end too early.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x55);  // inside the image data
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;  // how the message goes on after the file's name
    };
    // Twelve bytes hold the eight-byte PNG signature and the length of the first chunk, enough to
    // be taken for a PNG but not to give its size. The empty file has no signature and so is no
    // known format at all.
    const Case cases[] = {
        {"cut.png", png.substr(0, png.size() / 2), ": PNG: "},
        {"head.png", png.substr(0, 12), ": PNG: "},
        {"flipped.png", flipped, ": PNG: "},
        {"cut.jpg", jpeg.substr(0, jpeg.size() / 2), ": JPEG: "},
        {"empty.png", "", ": not a PNG or JPEG file"},
    };
    for (const Case& c : cases) {
        images::write_bytes(dir / c.name, c.bytes);
        for (const char* type : {"shared_image", "rgb_image"}) {
            SCOPED_TRACE(std::string(c.name) + " as " + type);
            // The valid point in front gives the image index 1, so the message must count the
            // primitives from zero and name the one that failed.
            write(dir / "d.json", std::string(R"({"primitives": [{"type": "point", "position": [0, 0]}, {"type": ")") +
                                      type + R"(", "file": ")" + c.name + R"(", "position": [0, 100]}]})");
            Outcome r = run("plot --drawing d.json -o job.prn");
            EXPECT_NE(0, r.exit_code);
            EXPECT_TRUE(r.err.starts_with("trv8plot: d.json: primitives[1] (" + std::string(type) + "): " + c.name +
                                          c.reason))
                << r.err;
            EXPECT_FALSE(fs::exists(dir / "job.prn"));
        }
    }
}

TEST_F(Plot_Faults, AModelDataFileCutShortOrMissingStopsPlotAndConfigureNamingTheFile) {
    const fs::path bin = fs::path(DRIVER_MODULE).parent_path();
    fs::copy_file(DRIVER_MODULE, dir / "TRV8_x64_10.hdi");
    fs::copy_file(bin / "TRV8_x64_10Res.dll", dir / "TRV8_x64_10Res.dll");
    write(dir / "c.json", "{}");
    const std::string model_data = slurp(bin / "TRV8_x64_10.DRC");
    const std::string file = (dir / "TRV8_x64_10.DRC").string();
    struct Cut {
        const char* where;
        // Found by searching the real model data rather than fixed, where a cut has to fall inside
        // a particular construct.
        std::size_t at;  // bytes kept; npos: no file at all
        std::string says;  // after the file's name: ":LINE:COL: expected" for a syntax error
    };
    const Cut cuts[] = {
        {"no file", std::string::npos, ": the model data file cannot be read"},
        {"in the comments before the models", 300, ": \\DPIA_directory lists no model"},
        {"in the first model's entry", model_data.find("TRV8_3000 {") + 20, ":"},
        {"in a nested node", model_data.find("custom {") + 100, ":"},
        {"in a text", model_data.find("info = \"") + 15, ":"},
        {"in the last sets", model_data.size() - 200, ":"},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.where);
        // Removes the previous cut, so that the npos case really runs without a file.
        fs::remove(dir / "TRV8_x64_10.DRC");
        if (cut.at != std::string::npos) write(dir / "TRV8_x64_10.DRC", model_data.substr(0, cut.at));
        for (const char* command : {"plot --module TRV8_x64_10.hdi -o job.prn",
                                    "configure --module TRV8_x64_10.hdi --config c.json --screenshot s.png"}) {
            SCOPED_TRACE(command);
            Outcome r = run(command);
            EXPECT_NE(0, r.exit_code);
            // The message gives the full path, although the module was named relative to the
            // directory.
            const std::size_t at = r.err.find(file + cut.says);
            ASSERT_NE(std::string::npos, at) << r.err;
            // A bare ":" marks the cuts that end in a syntax error; for these a line and a column
            // must follow the file's name. Their values are left open, as they move with the model
            // data.
            if (cut.says == ":") {
                int line = 0, column = 0;
                EXPECT_EQ(2, std::sscanf(r.err.c_str() + at + file.size(), ":%d:%d: expected", &line, &column)) << r.err;
            }
            EXPECT_FALSE(fs::exists(dir / "job.prn"));
            EXPECT_FALSE(fs::exists(dir / "s.png"));
            // configure may write to its configuration, so it must still hold exactly what the
            // test put there.
            EXPECT_EQ("{}", slurp(dir / "c.json"));
        }
    }
}

// The model data file is not held to what the dialogs take: its user code reaches the driver as
// it is written there.
TEST_F(Plot_Faults, AUserCodeFromTheModelDataThatIsNotDigitsIsLeftOutWithAWarning) {
    const fs::path bin = fs::path(DRIVER_MODULE).parent_path();
    fs::copy_file(DRIVER_MODULE, dir / "TRV8_x64_10.hdi");
    fs::copy_file(bin / "TRV8_x64_10Res.dll", dir / "TRV8_x64_10Res.dll");
    std::string model_data = slurp(bin / "TRV8_x64_10.DRC");
    const std::string empty_code = "UserCode         = \"\"";
    // The search starts at the entry of the model the job uses, so an empty code in an earlier
    // model is not the one replaced. A missing entry ends in npos as well, which the next line
    // catches.
    const std::size_t at = model_data.find(empty_code, model_data.find("TRV8_3100 {"));
    ASSERT_NE(std::string::npos, at);
    // The file gets an escaped quote inside the text. Sent as it is, the code would be 12, its
    // quote would close the PJL value, and a COPIES setting would follow on the same line.
    model_data.replace(at, empty_code.size(), "UserCode         = \"12\\\" @PJL SET COPIES=99\"");
    write(dir / "TRV8_x64_10.DRC", model_data);
    write(dir / "c.json", R"({"model": "TRV8_3100"})");
    Outcome r = run("plot --module TRV8_x64_10.hdi --config c.json -o job.prn");
    // A bad user code costs the job only the code: the exit status is still zero and the warning
    // is the whole of the error output.
    EXPECT_EQ(0, r.exit_code) << r.err;
    EXPECT_EQ("trv8plot: warning: the user code holds characters other than digits 0 to 9, so the job went out "
              "without it\n",
              r.err);
    const std::string job = slurp(dir / "job.prn");
    const std::vector<std::string> lines = trv8::decoder::pjl_lines(
        trv8::decoder::decode(std::span(reinterpret_cast<const std::uint8_t*>(job.data()), job.size())));
    // The USERCODE line itself stays in the job, with an empty value.
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "@PJL SET USERCODE=\"\""));
    // Looks through every PJL line, not just the one for the user code, since the text must not
    // surface anywhere in the job's settings.
    for (const std::string& line : lines) EXPECT_EQ(std::string::npos, line.find("COPIES")) << line;
}

}  // namespace

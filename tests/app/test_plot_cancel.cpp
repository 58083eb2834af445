// trv8plot cancelled by a signal while its job goes into a FIFO: the job stops at once, and the
// reader gets an ended job (raster ended, PJL job closed), not one cut inside a raster transfer.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <span>
#include <thread>

#include "decoder/decoder.h"
#include "trv8plot_fixture.h"

extern char** environ;

namespace {

using namespace trv8::test;
using Clock = std::chrono::steady_clock;

// Reads the FIFO: `pause_after` bytes, then nothing until `resume` is set, then to the end.
std::string read_with_pause(const fs::path& fifo, std::size_t pause_after, std::promise<void>& paused,
                            std::shared_future<void> resume) {
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string got;
    char chunk[4096];
    bool waited = false;
    for (;;) {
        if (!waited && got.size() >= pause_after) {
            paused.set_value();
            resume.wait_for(std::chrono::seconds(20));
            waited = true;
        }
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) break;
        got.append(chunk, static_cast<std::size_t>(n));
    }
    if (!waited) paused.set_value();
    ::close(fd);
    return got;
}

// Waits for the child at most `bound`; kills it past that. Answers its wait status.
int wait_bounded(pid_t child, std::chrono::seconds bound) {
    const auto end = Clock::now() + bound;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (Clock::now() > end) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status;
}

class Plot_Cancel : public Trv8plot, public ::testing::WithParamInterface<int> {};

TEST_P(Plot_Cancel, ASignalMidRasterEndsTheJobThatTheFifoGets) {
    const int signal_number = GetParam();
    const fs::path fifo = dir / "printer.fifo";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    std::promise<void> paused, resume;
    // The sample's first raster runs from about 12 KB to 640 KB of its 1 MB job.
    auto reader = std::async(std::launch::async, [&] {
        return read_with_pause(fifo, 300'000, paused, resume.get_future().share());
    });

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (dir / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    const std::string destination = fifo.string();
    char* argv[] = {const_cast<char*>(TRV8PLOT), const_cast<char*>("plot"), const_cast<char*>("-o"),
                    const_cast<char*>(destination.c_str()), nullptr};
    pid_t child = 0;
    ASSERT_EQ(0, ::posix_spawn(&child, TRV8PLOT, &actions, nullptr, argv, environ));
    posix_spawn_file_actions_destroy(&actions);

    ASSERT_EQ(std::future_status::ready, paused.get_future().wait_for(std::chrono::seconds(20)));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the program is now waiting for room
    ::kill(child, signal_number);
    resume.set_value();
    const int status = wait_bounded(child, std::chrono::seconds(20));
    const std::string job = reader.get();

    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(130, WEXITSTATUS(status));
    EXPECT_EQ("trv8plot: the job was cancelled; " + destination + " got " + std::to_string(job.size()) +
                  " bytes, ended where it stopped\n",
              slurp(dir / "err.txt"));
    EXPECT_LT(job.size(), 640'000u) << "the job was not cancelled in its first raster";

    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(job.data()), job.size());
    const std::vector<trv8::decoder::Piece> pieces = trv8::decoder::decode(bytes);
    ASSERT_GT(pieces.size(), 6u);
    for (const auto& piece : pieces) ASSERT_FALSE(piece.truncated || piece.malformed) << piece.offset;
    // The raster is ended after its last row, then the PJL job is closed.
    std::vector<std::string> tail;
    const auto last_row = std::find_if(pieces.rbegin(), pieces.rend(), [](const trv8::decoder::Piece& piece) {
        return piece.kind == trv8::decoder::Kind::RasterTransfer;
    });
    ASSERT_NE(last_row, pieces.rend());
    for (auto piece = last_row.base(); piece != pieces.end(); ++piece) tail.push_back(piece->text);
    const auto ends = [&](std::string_view text) { return std::find(tail.begin(), tail.end(), text) != tail.end(); };
    EXPECT_TRUE(ends("\x1b*rC")) << ::testing::PrintToString(tail);
    EXPECT_TRUE(ends("@PJL EOJ\r\n"));
    EXPECT_TRUE(ends("@PJL RESET\r\n"));
    EXPECT_EQ(pieces[pieces.size() - 2].kind, trv8::decoder::Kind::Uel);
}

INSTANTIATE_TEST_SUITE_P(Signals, Plot_Cancel, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGINT ? "Interrupt"
                                                : info.param == SIGTERM ? "Terminate"
                                                                        : "HangUp");
                         });

}  // namespace

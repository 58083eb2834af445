// Standard output ("-"), exercised in a child process whose fd 1 is a pipe we read.

#include "host/output_stream.h"
#include "io_test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

using io_test::job_bytes;

struct Child_Result {
    std::string output;
    int status = 0;
};

// Runs `body` in a child whose standard output is a pipe (with no reader when `reader_gone`);
// its answer is the child's exit code. Answers what came through the pipe and how it ended.
Child_Result run_with_stdout_pipe(const std::function<int()>& body, bool reader_gone = false) {
    int ends[2];
    if (::pipe(ends) != 0) return {"", -1};
    if (reader_gone) ::close(ends[0]);
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGPIPE, SIG_DFL);  // a stream that lets SIGPIPE through kills the child
        if (!reader_gone) ::close(ends[0]);
        ::dup2(ends[1], STDOUT_FILENO);
        ::close(ends[1]);
        ::_exit(body());
    }
    ::close(ends[1]);
    Child_Result result;
    if (!reader_gone) {
        result.output = io_test::read_to_end(ends[0]).bytes;
        ::close(ends[0]);
    }
    ::waitpid(child, &result.status, 0);
    return result;
}

bool exited_with_zero(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

const std::string marker = "|still open";

struct Stdout_Case {
    const char* name;
    bool commit;
};

void PrintTo(const Stdout_Case& c, std::ostream* out) { *out << c.name; }

class Stdout_Output : public testing::TestWithParam<Stdout_Case> {};

TEST_P(Stdout_Output, WritesTheJobAndLeavesStandardOutputOpen) {
    const bool commit = GetParam().commit;
    // Ends with a small write, so a tail is still buffered when the job is abandoned.
    const std::string data = job_bytes(200'000, 17);
    const std::string tail = "TAIL";
    const std::string job = data + tail;
    const Child_Result result = run_with_stdout_pipe([&]() -> int {
        HT_Output_Faults::set_file_capacity(0);  // standard output is no file destination
        std::string error;
        auto stream = HT_Output_Stream::open("-", error, 1000);
        if (!stream) return 10;
        if (io_test::write_in_pieces(*stream, data, {1, 999, 5000}) != data.size()) return 11;
        if (stream->write(tail.data(), tail.size()) != tail.size()) return 11;
        if (stream->finish(commit) != commit) return 12;
        stream.reset();
        if (::fcntl(STDOUT_FILENO, F_GETFD) < 0) return 13;
        if (::write(STDOUT_FILENO, marker.data(), marker.size()) !=
            static_cast<ssize_t>(marker.size()))
            return 14;
        return 0;
    });
    ASSERT_TRUE(exited_with_zero(result.status)) << "child status " << result.status;
    if (commit) {
        EXPECT_TRUE(result.output == job + marker)
            << "received " << result.output.size() << " bytes";
    } else {
        // Whatever was flushed went out; the buffered tail must not follow.
        ASSERT_TRUE(result.output.ends_with(marker));
        const std::string sent = result.output.substr(0, result.output.size() - marker.size());
        EXPECT_LT(sent.size(), job.size());
        EXPECT_TRUE(job.starts_with(sent));
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, Stdout_Output,
                         testing::Values(Stdout_Case{"Commit", true},
                                         Stdout_Case{"Abandon", false}),
                         [](const testing::TestParamInfo<Stdout_Case>& info) {
                             return info.param.name;
                         });

TEST(Stdout_Output_Failure, ClosedReaderFailsTheJobInsteadOfKillingTheProcess) {
    const Child_Result result = run_with_stdout_pipe(
        [] {
            std::string error;
            auto stream = HT_Output_Stream::open("-", error);
            if (!stream) return 10;
            if (stream->write("0123456789", 10) != 10) return 11;
            if (stream->finish(true)) return 12;
            if (stream->error() != "standard output: Broken pipe") return 13;
            return 0;
        },
        true);
    EXPECT_FALSE(WIFSIGNALED(result.status)) << "killed by signal " << WTERMSIG(result.status);
    EXPECT_TRUE(exited_with_zero(result.status)) << "child status " << result.status;
}

}  // namespace

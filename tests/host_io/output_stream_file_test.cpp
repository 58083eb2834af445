// Jobs written to regular files: committed only by finish(true), never half-written over an
// existing file, and failing cleanly when the disk fills.

#include "host/output_stream.h"
#include "io_test_support.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using io_test::job_bytes;
using io_test::open_ok;
using io_test::read_file;
using io_test::Scratch_Dir;
using io_test::write_in_pieces;
using Names = std::vector<std::string>;

bool exists(const std::string& path) { return std::filesystem::exists(path); }

// One job for the commit test: `size` bytes written in sizes cycling through `pieces`, into a
// stream with the given buffer. `name` becomes the last part of the test's name, so it must be
// unique and alphanumeric.
struct Commit_Case {
    const char* name;
    std::size_t size;
    std::size_t buffer_size;
    std::vector<std::size_t> pieces;
};

void PrintTo(const Commit_Case& c, std::ostream* out) { *out << c.name; }

class File_Commit : public testing::TestWithParam<Commit_Case> {};

TEST_P(File_Commit, JobAppearsOnlyAtCommitAndIsByteIdentical) {
    const Commit_Case& job = GetParam();
    Scratch_Dir dir;
    const std::string destination = dir / "job.prn";
    const std::string data = job_bytes(job.size);

    auto stream = open_ok(destination, job.buffer_size);
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(write_in_pieces(*stream, data, job.pieces), data.size());
    EXPECT_EQ(stream->bytes_accepted(), data.size());
    // Has to be asked before finish(true), while the bytes are accepted but not yet committed.
    EXPECT_FALSE(exists(destination)) << "visible before commit";
    // Unnamed until the commit, so that a job killed outright leaves nothing in the directory.
    EXPECT_EQ(dir.entries(), Names{}) << "a temporary file can be seen";

    ASSERT_TRUE(stream->finish(true)) << stream->error();
    EXPECT_FALSE(stream->failed());
    // Success must leave the error text empty, not merely answer true.
    EXPECT_EQ(stream->error(), "");
    EXPECT_TRUE(read_file(destination) == data) << "content differs";
    EXPECT_EQ(dir.entries(), Names{"job.prn"}) << "temporary file left behind";
}

// The sizes sit around the buffer's edges. An empty job makes no write call, yet the commit must
// still create the file. In the straddling case 1 + 4095 fills a buffer exactly and 4097 exceeds
// one by a byte. In the large case two rounds take 2,097,196 bytes and the last piece is cut to
// 1,048,532. A buffer size of 0 has to work as well.
INSTANTIATE_TEST_SUITE_P(
    Jobs, File_Commit,
    testing::Values(Commit_Case{"Empty", 0, 4096, {1}},
                    Commit_Case{"SmallPiecesWithinOneBuffer", 1000, 4096, {1, 7, 13}},
                    Commit_Case{"WholeBuffers", 3 * 4096, 4096, {4096}},
                    Commit_Case{
                        "PiecesStraddlingBuffers", 100'000, 4096, {1, 4095, 4097, 3, 10'000}},
                    Commit_Case{"LargeWritesPastTheBuffer",
                                3 << 20,
                                HT_Output_Stream::default_buffer_size,
                                {(1 << 20) + 5, 17}},
                    Commit_Case{"Unbuffered", 5000, 0, {1, 100}}),
    [](const testing::TestParamInfo<Commit_Case>& info) { return info.param.name; });

TEST(File_Output, CommittedFileGetsTheUmaskPermissions) {
    Scratch_Dir dir;
    // The mask belongs to the whole process, so it is put back straight after the open, before an
    // assertion can leave the test. The permissions must thus come from the mask in force at the
    // open, not at the commit.
    const mode_t previous = ::umask(027);
    auto stream = open_ok(dir / "job.prn");
    ::umask(previous);
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(stream->finish(true));
    struct stat info {};
    ASSERT_EQ(::stat((dir / "job.prn").c_str(), &info), 0);
    // A new file's 0666 without the mask's 027 leaves 0640.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(File_Output, CommitReplacesAnExistingFileOnlyAtTheEnd) {
    Scratch_Dir dir;
    const std::string destination = dir / "job.prn";
    io_test::write_file(destination, "previous job");
    // About 195 times the 1024-byte buffer, so much of the new job has left memory when the old
    // content is read back below.
    const std::string data = job_bytes(200'000, 7);

    auto stream = open_ok(destination, 1024);
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(stream->write(data.data(), data.size()), data.size());
    EXPECT_EQ(read_file(destination), "previous job");
    ASSERT_TRUE(stream->finish(true)) << stream->error();
    EXPECT_TRUE(read_file(destination) == data);
    EXPECT_EQ(dir.entries(), Names{"job.prn"});
}

TEST(File_Output, CommitThroughASymbolicLinkReplacesTheFileItPointsTo) {
    Scratch_Dir dir;
    io_test::write_file(dir / "real.prn", "old");
    // The target is relative, so it resolves against the link's own directory, not the directory
    // the test runs in.
    std::filesystem::create_symlink("real.prn", dir / "link.prn");

    auto stream = open_ok(dir / "link.prn");
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(stream->write("new", 3), 3u);
    ASSERT_TRUE(stream->finish(true)) << stream->error();
    // is_symlink looks at the link itself. A commit that renamed its file over the link would
    // leave a regular file here and "old" in real.prn.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.prn"));
    EXPECT_EQ(read_file(dir / "real.prn"), "new");
}

TEST(File_Output, NamesUpToTheSystemsLimitAreWritten) {
    Scratch_Dir dir;
    // 255 bytes is the usual longest file name on Linux. A temporary name formed by lengthening
    // the job's name would not fit, so these lengths show that the commit does not depend on one.
    for (const std::size_t length : {std::size_t{250}, std::size_t{255}}) {
        // The four characters of ".prn" are part of the length: 251 times 'j' and the extension
        // make 255.
        const std::string name = std::string(length - 4, 'j') + ".prn";
        auto stream = open_ok(dir / name);
        ASSERT_NE(stream, nullptr) << length;
        ASSERT_EQ(stream->write("job", 3), 3u);
        ASSERT_TRUE(stream->finish(true)) << stream->error();
        EXPECT_EQ(read_file(dir / name), "job");
    }
}

// SIGKILL gives no chance to clean up: the job's file must not be in the directory meanwhile.
TEST(File_Output, AJobKilledOutrightLeavesNothingBehind) {
    Scratch_Dir dir;
    io_test::write_file(dir / "job.prn", "previous job");
    // The child reports through this pipe that its write is done, so the kill lands in the middle
    // of a job and not before it starts.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must not return into the test runner, or the remaining tests would run twice; it
    // ends by the kill, or by _exit if pause() returns.
    if (child == 0) {
        std::string error;
        auto stream = HT_Output_Stream::open(dir / "job.prn", error, 4096);
        const std::string data = job_bytes(100'000);
        // The byte is sent even if the open failed, so the parent does not wait in vain. 100,000
        // bytes are well past the 4096-byte buffer.
        if (stream) stream->write(data.data(), data.size());
        (void)!::write(ready[1], "w", 1);
        ::pause();  // killed here, mid-job
        ::_exit(0);
    }
    ::close(ready[1]);
    char signal_byte = 0;
    // The parent has closed its own write end, so a child that dies early gives end of file here,
    // a failed check and not a hang.
    EXPECT_EQ(::read(ready[0], &signal_byte, 1), 1);
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // waitpid has returned, so the child's descriptors are closed and the directory shows its
    // final state. Ending by a signal confirms that no ordinary exit ran the stream's cleanup.
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(dir.entries(), Names{"job.prn"});
    EXPECT_EQ(read_file(dir / "job.prn"), "previous job");
}

// The two ways to give up a job: by saying so, or by destroying the stream with no finish at all.
enum class Ending { finish_without_commit, destroyed_unfinished };

struct Abandon_Case {
    const char* name;
    Ending ending;
    bool existing_file;
};

void PrintTo(const Abandon_Case& c, std::ostream* out) { *out << c.name; }

class File_Abandon : public testing::TestWithParam<Abandon_Case> {};

TEST_P(File_Abandon, LeavesNoTraceAndDoesNotTouchAnExistingFile) {
    const Abandon_Case& job = GetParam();
    Scratch_Dir dir;
    const std::string destination = dir / "job.prn";
    if (job.existing_file) io_test::write_file(destination, "previous job");
    // Twelve buffers of 4096 bytes and 848 bytes more, so the job does not end on a buffer
    // boundary.
    const std::string data = job_bytes(50'000);

    auto stream = open_ok(destination, 4096);
    ASSERT_NE(stream, nullptr);
    // Enough to have flushed into the temporary file, with a tail still buffered.
    ASSERT_EQ(write_in_pieces(*stream, data, {333}), data.size());
    if (job.ending == Ending::finish_without_commit) {
        EXPECT_FALSE(stream->finish(false));
        // Asking for a commit after the job was given up must not bring it back.
        EXPECT_FALSE(stream->finish(true)) << "a second finish must answer the first result";
    }
    // In the destroyed case this is the first end the job gets. The directory is read only
    // afterwards, so cleanup done by the destructor counts for both cases.
    stream.reset();

    if (job.existing_file) {
        EXPECT_EQ(read_file(destination), "previous job");
        EXPECT_EQ(dir.entries(), Names{"job.prn"});
    } else {
        EXPECT_EQ(dir.entries(), Names{});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, File_Abandon,
    testing::Values(Abandon_Case{"FinishFalse", Ending::finish_without_commit, false},
                    Abandon_Case{"FinishFalseOverExisting", Ending::finish_without_commit, true},
                    Abandon_Case{"Destroyed", Ending::destroyed_unfinished, false},
                    Abandon_Case{"DestroyedOverExisting", Ending::destroyed_unfinished, true}),
    [](const testing::TestParamInfo<Abandon_Case>& info) { return info.param.name; });

TEST(File_Output, FinishedStreamKeepsItsResultAndTakesNoMoreBytes) {
    Scratch_Dir dir;
    auto stream = open_ok(dir / "job.prn");
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(stream->write("abc", 3), 3u);
    ASSERT_TRUE(stream->finish(true));
    EXPECT_EQ(stream->write("def", 3), 0u);
    // The argument no longer matters after the first finish: the commit stands, the answer stays
    // true and the file is not withdrawn.
    EXPECT_TRUE(stream->finish(false));
    EXPECT_EQ(stream->bytes_accepted(), 3u);
    stream.reset();
    EXPECT_EQ(read_file(dir / "job.prn"), "abc");
}

// ---- Simulated full disk ---------------------------------------------------------------------

class Full_Disk : public testing::Test {
protected:
    // Members are built in this order and destroyed in reverse. The faults are cleared before a
    // test sets its own and again after the directory is gone, and each of the two strings is made
    // from the member above it.
    io_test::Fault_Reset reset_;
    Scratch_Dir dir_;
    std::string destination_ = dir_ / "job.prn";
    std::string no_space_ = destination_ + ": No space left on device";
};

TEST_F(Full_Disk, SmallWritesFailWhenABufferCannotBeWrittenAndNothingIsCommitted) {
    // Three full buffers of 256 bytes make 768 and fit; a fourth would need 1024, so the failure
    // comes while the job is still being written.
    HT_Output_Faults::set_file_capacity(1000);
    const std::string data = job_bytes(5000);
    auto stream = open_ok(destination_, 256);
    ASSERT_NE(stream, nullptr);

    const std::size_t accepted = write_in_pieces(*stream, data, {10});
    EXPECT_LT(accepted, data.size());
    // The stream's own count must agree with the sum of the answers its writes gave, including the
    // short one.
    EXPECT_EQ(stream->bytes_accepted(), accepted);
    EXPECT_TRUE(stream->failed());
    EXPECT_EQ(stream->error(), no_space_);
    EXPECT_EQ(dir_.entries(), Names{}) << "the partial temporary file should be gone at once";

    EXPECT_EQ(stream->write("x", 1), 0u);
    // The refused byte must not be counted.
    EXPECT_EQ(stream->bytes_accepted(), accepted);
    EXPECT_FALSE(stream->finish(true));
    EXPECT_EQ(stream->error(), no_space_);
    EXPECT_FALSE(exists(destination_));
}

TEST_F(Full_Disk, LargeWriteAnswersWhatTheDiskTook) {
    HT_Output_Faults::set_file_capacity(1000);
    const std::string data = job_bytes(4096);
    auto stream = open_ok(destination_, 256);
    ASSERT_NE(stream, nullptr);
    // The write is far larger than the 256-byte buffer, so it reaches the limit within the call.
    // The answer is the exact 1000 bytes taken, not zero and not the full size.
    EXPECT_EQ(stream->write(data.data(), data.size()), 1000u);
    EXPECT_EQ(stream->bytes_accepted(), 1000u);
    EXPECT_EQ(stream->error(), no_space_);
    EXPECT_FALSE(stream->finish(true));
    EXPECT_FALSE(exists(destination_));
}

TEST_F(Full_Disk, FailureOfTheBufferedTailShowsAtFinish) {
    // The limit applies to the stream's writes; write_file below uses an ofstream and still
    // succeeds.
    HT_Output_Faults::set_file_capacity(0);
    io_test::write_file(destination_, "previous job");
    auto stream = open_ok(destination_);
    ASSERT_NE(stream, nullptr);
    // Buffered: no system write has been tried yet.
    EXPECT_EQ(stream->write("0123456789", 10), 10u);
    // The stream cannot know of the full disk yet, which is why a caller has to check finish() and
    // not only write().
    EXPECT_FALSE(stream->failed());

    EXPECT_FALSE(stream->finish(true));
    EXPECT_EQ(stream->error(), no_space_);
    EXPECT_EQ(read_file(destination_), "previous job");
    EXPECT_EQ(dir_.entries(), Names{"job.prn"});
}

TEST_F(Full_Disk, CapacityIsSharedByAllFileJobsUntilCleared) {
    // The first job uses 1000 of the 1500 bytes, leaving 500, too few for the second. A limit kept
    // per file would let both through.
    HT_Output_Faults::set_file_capacity(1500);
    const std::string data = job_bytes(1000);
    auto write_job = [&](const std::string& name) {
        auto stream = open_ok(dir_ / name);
        // Either step may report the full disk, depending on what is buffered, so the job counts
        // as written only if both succeed. The stream is destroyed when the lambda returns, before
        // the next job starts.
        return stream != nullptr && stream->write(data.data(), data.size()) == data.size() &&
               stream->finish(true);
    };
    EXPECT_TRUE(write_job("first.prn"));
    EXPECT_FALSE(write_job("second.prn"));
    HT_Output_Faults::clear();
    EXPECT_TRUE(write_job("third.prn"));
    // The extra parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(dir_.entries(), (Names{"first.prn", "third.prn"}));
}

// ---- Open errors -----------------------------------------------------------------------------

struct Open_Error_Case {
    const char* name;
    // Joined without a separator, so it carries its own leading slash; empty names the scratch
    // directory itself.
    std::string relative;  // appended to the scratch directory
    // The system's own text for the error, compared in full after the destination and a colon.
    std::string reason;
};

void PrintTo(const Open_Error_Case& c, std::ostream* out) { *out << c.name; }

class Path_Open_Error : public testing::TestWithParam<Open_Error_Case> {};

TEST_P(Path_Open_Error, AnswersNullNamingDestinationAndReason) {
    Scratch_Dir dir;
    // Serves twice: as the plain file that one case uses like a directory, and as the sole entry
    // expected afterwards, so a leftover from a failed open would show.
    io_test::write_file(dir / "plain.txt", "x");
    const std::string destination = dir.path() + GetParam().relative;
    std::string error;
    EXPECT_EQ(HT_Output_Stream::open(destination, error), nullptr);
    EXPECT_EQ(error, destination + ": " + GetParam().reason);
    EXPECT_EQ(dir.entries(), Names{"plain.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Paths, Path_Open_Error,
    testing::Values(Open_Error_Case{"MissingDirectory", "/missing/job.prn",
                                    "No such file or directory"},
                    Open_Error_Case{"Directory", "", "Is a directory"},
                    Open_Error_Case{"FileAsDirectory", "/plain.txt/job.prn", "Not a directory"}),
    [](const testing::TestParamInfo<Open_Error_Case>& info) { return info.param.name; });

TEST(File_Output, UnwritableDirectoryIsAnOpenError) {
    // The superuser passes the permission checks, so the open would succeed and the test would
    // prove nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any directory";
    Scratch_Dir dir;
    const std::string read_only = dir / "read-only";
    std::filesystem::create_directory(read_only);
    // Read and search rights remain, so the path can still be looked up and only creating a file
    // in it is refused.
    std::filesystem::permissions(read_only, std::filesystem::perms::owner_read |
                                                std::filesystem::perms::owner_exec);
    const std::string destination = read_only + "/job.prn";
    std::string error;
    EXPECT_EQ(HT_Output_Stream::open(destination, error), nullptr);
    EXPECT_EQ(error, destination + ": Permission denied");
    // Scratch_Dir restores rights on its top directory only, so the nested one gets its own back
    // here before the removal.
    std::filesystem::permissions(read_only, std::filesystem::perms::owner_all);
}

TEST(File_Output, EmptyDestinationIsAnOpenError) {
    std::string error;
    EXPECT_EQ(HT_Output_Stream::open("", error), nullptr);
    // Only the presence of a message is required, since there is no destination to name in it.
    EXPECT_NE(error, "");
}

}  // namespace

/*
 * Gives repeated, independent streams over one job, whatever its origin. The constructor settles
 * on a descriptor in fd_ that can be read at any offset: a regular file's own, or that of a
 * temporary file filled by spool(). check_head then refuses what is no job, and open() hands out
 * sources that each keep their own position. Refusals and read errors leave as std::runtime_error
 * through fail(), with the job's name in front.
 */
#include "job_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>
#include <stdexcept>
#include <vector>

namespace trv8::app {

namespace {

constexpr std::size_t kHeadBytes = 4096;
constexpr std::size_t kChunk = std::size_t{1} << 16;

[[noreturn]] void fail(const std::string& name, const std::string& what) {
    throw std::runtime_error(name + ": " + what);
}

// Reads the job's file from its start, whoever else reads it.
class FileSource : public trv8::decoder::ByteSource {
public:
    FileSource(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    std::size_t read(std::uint8_t* into, std::size_t most) override {
        for (;;) {
            const ssize_t n = pread(fd_, into, most, at_);
            if (n >= 0) {
                at_ += n;
                return static_cast<std::size_t>(n);
            }
            if (errno != EINTR) fail(name_, std::string("read failed: ") + std::strerror(errno));
        }
    }

private:
    int fd_;
    std::string name_;
    off_t at_ = 0;
};

std::size_t read_some(int fd, std::uint8_t* into, std::size_t most, const std::string& name) {
    for (;;) {
        const ssize_t n = ::read(fd, into, most);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) fail(name, std::string("read failed: ") + std::strerror(errno));
    }
}

}  // namespace

JobFile::JobFile(const std::filesystem::path& job) : name_(job == "-" ? "standard input" : job.string()) {
    if (job == "-") {
        spool(STDIN_FILENO);
    } else {
        const int fd = ::open(job.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) fail(name_, std::string("cannot be read: ") + std::strerror(errno));
        struct stat st {};
        // Where fstat fails the kind is unknown, and the file is spooled as a pipe would be.
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            fd_ = fd;
        } else {
            // A pipe or a device gives its bytes once: kept for the reads to come.
            try {
                spool(fd);
            } catch (...) {
                close(fd);
                throw;
            }
            close(fd);
        }
    }
    // The one check for regular files and for spooled jobs under 4096 bytes; longer spooled jobs
    // were already checked in spool() and pass again.
    check_head();
}

JobFile::~JobFile() {
    if (fd_ >= 0) close(fd_);
}

void JobFile::spool(int from) {
    std::FILE* spool = std::tmpfile();
    if (!spool) fail(name_, std::string("cannot be kept: ") + std::strerror(errno));
    fd_ = dup(fileno(spool));
    std::fclose(spool);  // the file lives on, unnamed, while fd_ is open
    if (fd_ < 0) fail(name_, std::string("cannot be kept: ") + std::strerror(errno));
    std::vector<std::uint8_t> chunk(kChunk);
    std::uintmax_t total = 0;
    bool checked = false;
    while (const std::size_t n = read_some(from, chunk.data(), chunk.size(), name_)) {
        if (::write(fd_, chunk.data(), n) != static_cast<ssize_t>(n))
            fail(name_, std::string("cannot be kept: ") + std::strerror(errno));
        total += n;
        // The first bytes tell a job from anything else before the rest is read.
        if (!checked && total >= kHeadBytes) {
            // With reads of 1000 bytes this happens once, at the fifth, when total reaches 5000
            // and so passes 4096.
            check_head();
            checked = true;
        }
        // Tested after the write, so exactly 4 GiB still passes; the shift by 30 turns bytes into
        // GiB for the message.
        if (total > max_spooled_job_bytes)
            fail(name_, "more than " + std::to_string(max_spooled_job_bytes >> 30) + " GiB; larger jobs are refused");
    }
}

void JobFile::check_head() const {
    std::vector<std::uint8_t> head(kHeadBytes);
    // pread leaves the file offset alone, so the check may run in the middle of spool() and the
    // next write still appends.
    const ssize_t n = pread(fd_, head.data(), head.size(), 0);
    if (n < 0) fail(name_, std::string("read failed: ") + std::strerror(errno));
    const auto span = std::span<const std::uint8_t>(head.data(), static_cast<std::size_t>(n));
    if (const auto why = trv8::decoder::why_not_a_job(span)) fail(name_, "holds no job: " + *why);
}

// The source borrows fd_ and never closes it, so this JobFile must outlive every source it opens.
std::unique_ptr<trv8::decoder::ByteSource> JobFile::open() const {
    return std::make_unique<FileSource>(fd_, name_);
}

}  // namespace trv8::app

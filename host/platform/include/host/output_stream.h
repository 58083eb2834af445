#pragma once
// The byte sink behind HT_Plotter_IO: one destination for one job.
//
// Destinations:
//   "-"                    standard output
//   "socket://HOST:PORT"   raw TCP printing (the port 9100 protocol): connect, send, shut down
//   any other text         a path. A regular file (or a path that does not exist yet) is written
//                          to a temporary file beside it and renamed into place only by a
//                          successful finish(true); an existing device or FIFO (/dev/usb/lp0,
//                          /dev/full) is written directly.
//
// Writes are buffered: the driver writes one command per call and the stream must not make
// one system call per command. A failed or short write answers fewer bytes than asked, and
// every later write answers 0; the destination is then never committed.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class HT_Output_Stream {
public:
    // Opens the destination. Answers null with a message in `error` naming the destination and
    // the reason ("socket://10.0.0.9:9100: Connection refused").
    static std::unique_ptr<HT_Output_Stream> open(const std::string& destination, std::string& error,
                                                  std::size_t buffer_size = default_buffer_size);

    // Abandons a job that was not finished with commit: the temporary file is removed and an
    // existing destination file is left untouched.
    virtual ~HT_Output_Stream() = default;

    // Accepts `count` bytes; answers how many were accepted (fewer than `count` on failure).
    virtual std::size_t write(const void* bytes, std::size_t count) = 0;

    // Ends the job: flushes what is buffered and, with `commit`, makes the job visible (renames
    // the temporary file into place, shuts the socket down cleanly). Without `commit`, or when
    // the stream has failed, the job is abandoned as by the destructor. Answers true when the
    // whole job reached the destination. A second call answers the first call's result.
    virtual bool finish(bool commit) = 0;

    virtual bool failed() const = 0;
    // Why the stream failed, naming the destination; empty while it has not.
    virtual const std::string& error() const = 0;
    // Bytes accepted so far.
    virtual std::uint64_t bytes_accepted() const = 0;
    virtual const std::string& destination() const = 0;

    static constexpr std::size_t default_buffer_size = 64 * 1024;
};

// Fault simulation, so that a full disk or a failing device can be tested without one.
// While a capacity is set, every file destination accepts at most that many bytes in all and
// then fails as a full disk (ENOSPC) would. While a failing write is set, the write call of that
// number (1 is the next one, counted over every destination) fails as a device error (EIO)
// would, whatever the destination. clear() ends both.
namespace HT_Output_Faults {
void set_file_capacity(std::uint64_t bytes);
void fail_write(std::uint64_t call);
void clear();
}  // namespace HT_Output_Faults

#pragma once
// The byte sink behind HT_Plotter_IO: one destination for one job.
//
// Destinations:
//   "-"                    standard output (so are /dev/stdout, /dev/fd/1 and /proc/self/fd/1)
//   "socket://HOST:PORT"   raw TCP printing (the port 9100 protocol): connect, send, shut down
//                          our side, and the job is delivered once the printer has closed its
//                          side too
//   any other text         a path. A regular file (or a path that does not exist yet) is written
//                          to an unnamed temporary file in its directory and linked into place
//                          only by a successful finish(true); an existing device or FIFO
//                          (/dev/usb/lp0, /dev/full) is written directly.
//
// Writes are buffered: the driver writes one command per call and the stream must not make
// one system call per command. A failed or short write answers fewer bytes than asked, and
// every later write answers 0; the destination is then never committed.
//
// Every wait is bounded: a destination must take each 64 KiB within the send time-out, and
// once the job is cancelled (the `cancelled` question given to open answers true) a wait lasts
// at most a short grace more, so the end of a cancelled job still goes out to a destination that
// takes it while one that does not is given up at once.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class HT_Output_Stream {
public:
    // Opens the destination. Answers null with a message in `error` naming the destination and
    // the reason ("socket://10.0.0.9:9100: Connection refused"). `cancelled`, when given, is
    // asked during every wait, the opening's included.
    static std::unique_ptr<HT_Output_Stream> open(const std::string& destination, std::string& error,
                                                  std::size_t buffer_size = default_buffer_size,
                                                  std::function<bool()> cancelled = {});

    // The destination is this process's standard output, by "-" or by a name of it.
    static bool is_standard_output(const std::string& destination);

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
    // Ends a cancelled job whose end has been written: a destination that keeps what it gets (a
    // device, a FIFO, standard output, a printer socket) gets the buffered rest and is closed as
    // after a complete job, so the device sees an ended job; a file is abandoned. Answers what
    // finish answers.
    virtual bool finish_cancelled() = 0;

    virtual bool failed() const = 0;
    // Why the stream failed, naming the destination; empty while it has not.
    virtual const std::string& error() const = 0;
    // Bytes accepted so far.
    virtual std::uint64_t bytes_accepted() const = 0;
    // Bytes the destination holds: what was handed to a device, FIFO or socket, a committed
    // file's whole job, nothing of an abandoned file.
    virtual std::uint64_t bytes_at_destination() const = 0;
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

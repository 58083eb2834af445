#pragma once
// One zlib stream inflated on several cores. The compressed bytes are cut into chunks; every
// chunk but the first is decoded on its own thread from the first deflate block start found in
// it, with the 32 KiB window before it unknown (its bytes stand as markers until the chunk
// before is done). A chunk's bytes are kept only where the chunk before ends exactly at that
// start, so that what is handed out is always what a serial inflate makes; elsewhere (a false
// start, blocks the search cannot see) the stream goes on serially from the last sure place.
// Errors come from that verified chain only, at the first corrupt place, in zlib's words.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>

class HT_Thread_Pool;

namespace trv8::input {

// Why a zlib stream could not be inflated, in zlib's words ("invalid distance too far back").
struct Inflate_Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// How the stream is cut: chunks of compressed bytes (1 KiB at the least) and how many of them
// are held at once, from the first whose bytes are not handed out (0: four per thread of the
// pool, 8 MB of input on 8 threads). Memory is about 2 bytes per inflated byte of each chunk
// in flight while the window before it is unknown, ~1.3 MB a chunk for a photo; the buffers
// of chunks passed are kept for those read next. A chunk
// stops after 4 times its size in inflated bytes; the rest of it is inflated serially, so a
// stream that shrank more than that gains less.
// `spare_threads` of the pool's are left to the consumer's own threads (0: the workers are
// the pool's and the caller helps them while it waits).
struct Parallel_Inflate_Tuning {
    std::size_t chunk_bytes = 256 * 1024;
    std::size_t chunks_in_flight = 0;
    std::size_t spare_threads = 0;
};

// Inflates one zlib stream (its 2-byte header already checked and skipped by the caller) on the
// threads of `pool`, handing out the inflated bytes in order. Memory stays bounded (a window of
// chunks in flight, ~8 MB of compressed input by default) whatever the stream's size.
//
// From the first next() until the stream is done (next() answered empty or threw) or the
// inflater is destroyed, the pool runs the inflater's loop: another loop started on the same
// pool meanwhile waits for it, so a consumer that runs loops of its own while inflating gives
// the inflater a pool of its own. A pool of one thread, or a call from inside one of the pool's
// tasks, inflates on the calling thread alone. The input is read on a thread of the
// inflater's own, from the first next() on, so that the caller's thread takes no part in it.
class Parallel_Inflater {
public:
    // Gives up to `room` compressed bytes into `to`, 0 at the end of the input; called on the
    // inflater's reading thread, one call at a time. May throw (the caller's own errors, e.g.
    // a chunk CRC, pass through next() once the stream needs the bytes that could not be given).
    using Source = std::function<std::size_t(std::uint8_t* to, std::size_t room)>;
    using Tuning = Parallel_Inflate_Tuning;

    Parallel_Inflater(Source source, std::uint64_t expected_bytes, HT_Thread_Pool& pool, Tuning tuning = {});
    ~Parallel_Inflater();
    Parallel_Inflater(const Parallel_Inflater&) = delete;
    Parallel_Inflater& operator=(const Parallel_Inflater&) = delete;

    // The next inflated bytes in stream order (valid until the next call); empty once
    // `expected_bytes` have been handed out and the stream's end checked as libpng does (a wrong
    // Adler-32 after the final block is "incorrect data check"; bytes past `expected_bytes` and
    // whatever follows the final block are ignored). Throws Inflate_Error, "Not enough image
    // data" when the stream ends before `expected_bytes`.
    std::span<const std::uint8_t> next();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace trv8::input

// Fuzz target: a zlib stream inflated by the parallel inflater in small chunks on four threads,
// against zlib's serial inflate as libpng drives it (the bytes asked for, then the rest of the
// stream for its check value only): the same bytes handed out and the same message, or abort.
// The input's first byte picks the chunk size, the next two the bytes asked for; the rest is
// the stream after its 2-byte header.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/thread_pool.h"
#include "inflate_check.h"

namespace {

using trv8::input::inflate_check::Result;
using trv8::input::inflate_check::zlib_inflate;

Result parallel_inflate(const std::vector<std::uint8_t>& stream, std::uint64_t expected, std::size_t chunk_bytes) {
    static HT_Thread_Pool pool(3);
    return trv8::input::inflate_check::parallel_inflate(stream, expected, pool, {chunk_bytes, 0},
                                                        [](std::size_t) { return std::size_t{777}; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::size_t chunk_bytes = 1024 * (1 + data[0] % 4);
    const std::uint64_t expected = (std::uint64_t{data[1]} << 8 | data[2]) * 16;
    std::vector<std::uint8_t> stream(size - 1);
    stream[0] = 0x78, stream[1] = 0x9c;
    std::memcpy(stream.data() + 2, data + 3, size - 3);
    const Result want = zlib_inflate(stream, expected), got = parallel_inflate(stream, expected, chunk_bytes);
    if (got.message != want.message || got.bytes != want.bytes) {
        std::fprintf(stderr, "parallel inflate: %zu bytes, \"%s\"; zlib: %zu bytes, \"%s\"\n", got.bytes.size(),
                     got.message.c_str(), want.bytes.size(), want.message.c_str());
        std::abort();
    }
    return 0;
}

// Fuzz target: a zlib stream inflated by the parallel inflater in small chunks on four threads,
// against zlib's serial inflate as libpng drives it (the bytes asked for, then the rest of the
// stream for its check value only): the same bytes handed out and the same message, or abort.
// The input's first byte picks the chunk size, the next two the bytes asked for; the rest is
// the stream after its 2-byte header.
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/thread_pool.h"
#include "parallel_inflate.h"

namespace {

struct Result {
    std::vector<std::uint8_t> bytes;
    std::string message;
};

Result zlib_inflate(const std::vector<std::uint8_t>& stream, std::uint64_t expected) {
    z_stream z{};
    inflateInit(&z);
    z.next_in = const_cast<std::uint8_t*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    Result result;
    result.bytes.resize(expected);
    z.next_out = result.bytes.data();
    z.avail_out = static_cast<uInt>(expected);
    int r = Z_OK;
    while (z.avail_out > 0 && (r = inflate(&z, Z_NO_FLUSH)) == Z_OK) {
    }
    result.bytes.resize(z.total_out);
    if (z.total_out < expected) {
        result.message = r == Z_DATA_ERROR ? z.msg : "Not enough image data";
    } else {
        std::uint8_t scratch[4096];
        while (r == Z_OK && z.avail_in > 0) {
            z.next_out = scratch;
            z.avail_out = sizeof scratch;
            r = inflate(&z, Z_NO_FLUSH);
        }
        if (r == Z_DATA_ERROR && std::string(z.msg) == "incorrect data check") result.message = z.msg;
    }
    inflateEnd(&z);
    return result;
}

Result parallel_inflate(const std::vector<std::uint8_t>& stream, std::uint64_t expected, std::size_t chunk_bytes) {
    static HT_Thread_Pool pool(3);
    std::size_t at = 2;
    Result result;
    try {
        trv8::input::Parallel_Inflater inflater(
            [&](std::uint8_t* to, std::size_t room) {
                const std::size_t n = std::min({room, stream.size() - at, std::size_t{777}});
                std::memcpy(to, stream.data() + at, n);
                at += n;
                return n;
            },
            expected, pool, {chunk_bytes, 0});
        for (auto piece = inflater.next(); !piece.empty(); piece = inflater.next())
            result.bytes.insert(result.bytes.end(), piece.begin(), piece.end());
    } catch (const trv8::input::Inflate_Error& e) {
        result.message = e.what();
    }
    return result;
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

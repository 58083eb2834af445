#pragma once
// The parallel inflater and zlib's serial inflate as libpng drives it, side by side for the
// tests and the fuzz target: the bytes each hands out for a zlib stream and the message it
// fails with.

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/thread_pool.h"
#include "parallel_inflate.h"

namespace trv8::input::inflate_check {

using Bytes = std::vector<std::uint8_t>;

struct Result {
    Bytes bytes;
    std::string message;
};

// zlib's inflate as libpng drives it: `expected` bytes of room; once they are made, the rest
// of the stream only for its check value.
inline Result zlib_inflate(const Bytes& stream, std::uint64_t expected) {
    z_stream z{};
    inflateInit(&z);
    z.next_in = const_cast<Bytes::value_type*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    Result result;
    result.bytes.resize(expected);
    z.next_out = result.bytes.data();
    z.avail_out = static_cast<uInt>(expected);
    int r = Z_OK;
    while (z.avail_out > 0) {
        r = inflate(&z, Z_NO_FLUSH);
        if (r != Z_OK) break;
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

// The parallel inflater over the stream past its header, given to it in pieces of
// `piece_at(offset)` bytes at most.
inline Result parallel_inflate(const Bytes& stream, std::uint64_t expected, HT_Thread_Pool& pool,
                               const Parallel_Inflate_Tuning& tuning,
                               const std::function<std::size_t(std::size_t)>& piece_at) {
    std::size_t at = 2;
    auto source = [&](std::uint8_t* to, std::size_t room) {
        const std::size_t n = std::min({room, stream.size() - at, piece_at(at)});
        std::memcpy(to, stream.data() + at, n);
        at += n;
        return n;
    };
    Result result;
    try {
        Parallel_Inflater inflater(source, expected, pool, tuning);
        for (auto piece = inflater.next(); !piece.empty(); piece = inflater.next())
            result.bytes.insert(result.bytes.end(), piece.begin(), piece.end());
    } catch (const Inflate_Error& e) {
        result.message = e.what();
    }
    return result;
}

}  // namespace trv8::input::inflate_check

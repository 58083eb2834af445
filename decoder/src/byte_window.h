// The bytes of a job the reader is looking at: the whole job when it is in memory, or a window
// over a stream that holds only what the piece being read needs, so that a job of any size is
// read in bounded memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "decoder/decoder.h"

namespace trv8::decoder {

class ByteWindow {
public:
    explicit ByteWindow(std::span<const std::uint8_t> whole) : whole_(whole) {}
    explicit ByteWindow(ByteSource& source) : source_(&source) {}

    // Whether the job has a byte at `i`, reading on to it.
    bool has(std::size_t i);
    // After has(i).
    std::uint8_t operator[](std::size_t i) const;
    // Bytes [from, to) as text, after has(to - 1).
    std::string text(std::size_t from, std::size_t to) const;
    // Up to `count` bytes from `from` on appended to `out`, as many as the job has; the count taken.
    std::size_t take(std::size_t from, std::size_t count, std::vector<std::uint8_t>& out);
    // Passes over `count` bytes from `from` that nothing reads again; the count the job had.
    std::size_t skip(std::size_t from, std::size_t count);
    // Nothing before `i` is read again.
    void release_before(std::size_t i);

private:
    bool streamed() const { return source_ != nullptr; }
    const std::uint8_t* at(std::size_t i) const;

    std::span<const std::uint8_t> whole_;
    ByteSource* source_ = nullptr;
    std::vector<std::uint8_t> buffer_;  // streamed: the job's bytes from base_ on
    std::vector<std::uint8_t> chunk_;   // streamed: what one read gives
    std::size_t first_ = 0;             // of buffer_ still needed
    std::size_t base_ = 0;              // job offset of buffer_[0]
    bool ended_ = false;
};

}  // namespace trv8::decoder

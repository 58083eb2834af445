#pragma once
// A byte stream read ahead on a thread of its own, a block at a time, so that reading it (the
// system calls, whatever checks the reader makes) overlaps with the work of the thread that
// takes the bytes.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace trv8::input {

class Read_Ahead {
public:
    // Gives up to `room` bytes into `to`; 0 at the end of the stream or at a fault. It is
    // called on the reading thread only, and not again after answering 0.
    using Read = std::function<std::size_t(std::uint8_t* to, std::size_t room)>;

    explicit Read_Ahead(Read read, std::size_t block_bytes = std::size_t{1} << 20);
    // Stops the reading thread (at most one read of `read` later).
    ~Read_Ahead();
    Read_Ahead(const Read_Ahead&) = delete;
    Read_Ahead& operator=(const Read_Ahead&) = delete;

    // The next bytes of the stream, up to `room`, in order; 0 once `read` has answered 0 and
    // everything before has been taken. An exception `read` threw is thrown here instead.
    std::size_t read(std::uint8_t* to, std::size_t room);

private:
    static constexpr std::size_t slots = 4;
    void fill();

    Read m_read;
    const std::size_t m_block_bytes;
    std::vector<std::uint8_t> m_blocks;
    std::size_t m_sizes[slots] = {};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::uint64_t m_filled = 0, m_taken = 0;  // blocks so far
    std::size_t m_at = 0;                     // taken of the oldest filled block
    bool m_ended = false, m_stopping = false;
    std::exception_ptr m_failure;
    std::thread m_thread;  // last: it starts once the rest is made
};

}  // namespace trv8::input

/*
 * A producer thread fills a ring of four blocks while the caller's thread copies out of them.
 * fill() writes a block outside the lock and publishes it by raising m_filled; read() drains it
 * and gives it back by raising m_taken. The end or a fault is published with the last block, so
 * bytes that came before it are still delivered first.
 */
#include "read_ahead.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace trv8::input {

Read_Ahead::Read_Ahead(Read read, std::size_t block_bytes)
    : m_read(std::move(read)),
      m_block_bytes(std::max<std::size_t>(1, block_bytes)),
      m_blocks(slots * m_block_bytes),
      m_thread([this] { fill(); }) {}

Read_Ahead::~Read_Ahead() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_changed.notify_all();
    }
    m_thread.join();
}

void Read_Ahead::fill() {
    for (;;) {
        std::uint64_t n;
        {
            std::unique_lock lock(m_mutex);
            // The difference is the number of blocks in use: with 5 filled and 1 taken all four
            // are full, and block 5 goes into slot 1 once m_taken is 2.
            m_changed.wait(lock, [&] { return m_stopping || m_filled - m_taken < slots; });
            if (m_stopping) return;
            n = m_filled;
        }
        std::uint8_t* block = m_blocks.data() + (n % slots) * m_block_bytes;
        std::size_t size = 0;
        bool ended = false;
        std::exception_ptr failure;
        try {
            while (size < m_block_bytes) {
                const std::size_t got = m_read(block + size, m_block_bytes - size);
                if (got == 0) {
                    ended = true;
                    break;
                }
                size += got;
            }
        } catch (...) {
            // An exception leaving the thread's function would terminate the program, so it is
            // kept for read() to rethrow on the caller's thread.
            failure = std::current_exception();
            ended = true;
        }
        std::lock_guard lock(m_mutex);
        m_sizes[n % slots] = size;
        ++m_filled;
        m_ended = ended;
        m_failure = failure;
        m_changed.notify_all();
        if (ended) return;
    }
}

std::size_t Read_Ahead::read(std::uint8_t* to, std::size_t room) {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_taken < m_filled || m_ended; });
        if (m_taken == m_filled) {
            if (m_failure) std::rethrow_exception(m_failure);
            return 0;
        }
        const std::size_t slot = m_taken % slots, left = m_sizes[slot] - m_at;
        if (left == 0) {  // the block is used up: back to the reader
            ++m_taken, m_at = 0;
            m_changed.notify_all();
            continue;
        }
        const std::size_t n = std::min(room, left);
        const std::uint8_t* from = m_blocks.data() + slot * m_block_bytes + m_at;
        m_at += n;
        lock.unlock();  // the block stays the reader's to leave alone until it is given back
        std::memcpy(to, from, n);
        return n;
    }
}

}  // namespace trv8::input

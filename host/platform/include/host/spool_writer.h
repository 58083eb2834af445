#pragma once
// Appends a decoder's rows to a picture spool on a thread of its own, a block of rows at a
// time, so that the decoder goes on making rows while the file takes the ones before. The
// blocks are stored in the order they are handed over.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "host/picture_spool.h"

class HT_Spool_Writer {
public:
    HT_Spool_Writer(HT_Picture_Spool& spool, std::int32_t width, std::int32_t block_rows);
    // Stops the thread; rows handed over and not yet stored may be left out.
    ~HT_Spool_Writer();
    HT_Spool_Writer(const HT_Spool_Writer&) = delete;
    HT_Spool_Writer& operator=(const HT_Spool_Writer&) = delete;

    std::int32_t block_rows() const { return m_block_rows; }
    // Room for the next block, `block_rows` rows of `width` pixels, once one is free; null once
    // a block could not be stored (nothing more will be).
    HT_RGB32* room();
    // Hands over the first `rows` rows of the room last given, to be stored after the blocks
    // before it.
    void hand_over(std::int32_t rows);
    // Waits until every block handed over is stored; false when one could not be.
    bool finish();

private:
    static constexpr std::size_t slots = 4;
    void store();

    HT_Picture_Spool& m_spool;
    const std::size_t m_block_pixels;
    const std::int32_t m_block_rows;
    std::vector<HT_RGB32> m_blocks;
    std::int32_t m_rows[slots] = {};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::uint64_t m_handed = 0, m_stored = 0;  // blocks so far
    bool m_failed = false, m_stopping = false;
    std::thread m_thread;  // last: it starts once the rest is made
};

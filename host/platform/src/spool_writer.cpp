/*
 * Stores picture rows on a thread of its own while the caller prepares more. The caller fills the
 * block room() returns, passes it on with hand_over(), and calls finish() to wait for the rest;
 * store() appends the blocks in that order. m_handed and m_stored count blocks, and modulo `slots`
 * they give a block's place in the ring.
 */
#include "host/spool_writer.h"

HT_Spool_Writer::HT_Spool_Writer(HT_Picture_Spool& spool, std::int32_t width, std::int32_t block_rows)
    : m_spool(spool),
      m_block_pixels(static_cast<std::size_t>(width < 0 ? 0 : width) * static_cast<std::size_t>(block_rows < 1 ? 1 : block_rows)),
      m_block_rows(block_rows < 1 ? 1 : block_rows),
      m_blocks(slots * m_block_pixels),
      m_thread([this] { store(); }) {}

HT_Spool_Writer::~HT_Spool_Writer() {
    {
        std::lock_guard lock(m_mutex);
        // store() looks at this before the waiting blocks, so those not yet begun are dropped
        // unless finish() came first.
        m_stopping = true;
        m_changed.notify_all();
    }
    m_thread.join();
}

HT_RGB32* HT_Spool_Writer::room() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_failed || m_handed - m_stored < slots; });
    return m_failed ? nullptr : m_blocks.data() + (m_handed % slots) * m_block_pixels;
}

void HT_Spool_Writer::hand_over(std::int32_t rows) {
    std::lock_guard lock(m_mutex);
    m_rows[m_handed % slots] = rows;
    ++m_handed;
    m_changed.notify_all();
}

bool HT_Spool_Writer::finish() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_failed || m_stored == m_handed; });
    return !m_failed;
}

void HT_Spool_Writer::store() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_stopping || m_stored < m_handed; });
        if (m_stopping) return;
        const std::size_t slot = m_stored % slots;
        // The append runs unlocked so that the caller can go on filling other blocks; this one
        // stays taken until m_stored rises.
        lock.unlock();
        bool stored = false;
        try {
            stored = m_spool.append_rows(m_blocks.data() + slot * m_block_pixels, m_rows[slot]);
        } catch (...) {  // rows kept in memory, without a temporary file, that memory cannot hold
        }
        lock.lock();
        if (!stored) {
            m_failed = true;
            m_changed.notify_all();
            return;
        }
        ++m_stored;
        m_changed.notify_all();
    }
}

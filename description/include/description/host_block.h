#pragma once
// A block of host memory held for one call (null when the host is out of memory).

#include <cstddef>

#include "host/memory.h"

class Host_Block {
public:
    explicit Host_Block(std::size_t bytes) : m_block(HD_AllocateMemory(bytes)) {}
    ~Host_Block() { HD_ReleaseMemory(m_block); }
    Host_Block(const Host_Block&) = delete;
    Host_Block& operator=(const Host_Block&) = delete;

    template <class T = void>
    T* get() const {
        return static_cast<T*>(m_block);
    }
    explicit operator bool() const { return m_block != nullptr; }

private:
    void* m_block;
};

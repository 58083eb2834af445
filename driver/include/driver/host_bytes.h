#pragma once
// A buffer in host memory that keeps its size until it must grow; the raster buffers live for
// one image and are not touched per row.

#include <cstddef>
#include <cstdint>

#include "host/memory.h"

template <class T>
class Host_Array {
public:
    Host_Array() = default;
    ~Host_Array() { release(); }
    Host_Array(const Host_Array&) = delete;
    Host_Array& operator=(const Host_Array&) = delete;

    // Holds at least `count` elements afterwards (content not kept); false when the host is
    // out of memory, leaving the array empty.
    bool reserve(std::size_t count) {
        if (count <= m_count && m_data) return true;
        release();
        m_data = static_cast<T*>(HD_AllocateMemory(count * sizeof(T)));
        if (!m_data) return false;
        m_count = count;
        return true;
    }
    void release() {
        HD_ReleaseMemory(m_data);
        m_data = nullptr;
        m_count = 0;
    }
    T* data() { return m_data; }
    const T* data() const { return m_data; }
    std::size_t size() const { return m_count; }
    T& operator[](std::size_t i) { return m_data[i]; }
    const T& operator[](std::size_t i) const { return m_data[i]; }

private:
    T* m_data = nullptr;
    std::size_t m_count = 0;
};

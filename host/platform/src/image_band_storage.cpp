#include "image_band_storage.h"

#include <utility>

#include "host/memory.h"

HT_Image_Band_Storage::~HT_Image_Band_Storage() { HD_ReleaseMemory(m_spare); }

std::shared_ptr<HT_Image_Band_Storage> HT_Image_Band_Storage::of(const HT_Shared_Image& image) {
    // Bands of one image are fetched one at a time (the busy mark), so this needs no lock.
    if (!image.band_storage) image.band_storage = std::make_shared<HT_Image_Band_Storage>();
    return image.band_storage;
}

void* HT_Image_Band_Storage::take(std::size_t bytes, std::size_t& capacity) {
    void* small = nullptr;  // a spare too small goes before the new block comes, so they are never both held
    {
        std::lock_guard lock(m_mutex);
        if (m_spare && m_capacity >= bytes) {
            capacity = std::exchange(m_capacity, 0);
            return std::exchange(m_spare, nullptr);
        }
        small = std::exchange(m_spare, nullptr);
        m_capacity = 0;
    }
    HD_ReleaseMemory(small);
    void* block = HD_AllocateMemory(bytes);
    capacity = block ? bytes : 0;
    return block;
}

void HT_Image_Band_Storage::give(void* block, std::size_t capacity) {
    if (!block) return;
    std::unique_lock lock(m_mutex);
    if (m_spare && m_capacity >= capacity) {
        lock.unlock();
        HD_ReleaseMemory(block);
        return;
    }
    void* smaller = std::exchange(m_spare, block);
    m_capacity = capacity;
    lock.unlock();
    HD_ReleaseMemory(smaller);
}

#pragma once
// Storage for the bands of one shared image, kept between its bands: a job asks for band after
// band of about the same size, and a block taken fresh for each would be faulted in page by
// page every time. One spare block is kept; a band that needs more than it holds gets a new one.

#include <cstddef>
#include <memory>
#include <mutex>

#include "host/image.h"

class HT_Image_Band_Storage {
public:
    HT_Image_Band_Storage() = default;
    ~HT_Image_Band_Storage();
    HT_Image_Band_Storage(const HT_Image_Band_Storage&) = delete;
    HT_Image_Band_Storage& operator=(const HT_Image_Band_Storage&) = delete;

    // The image's storage, made on its first band.
    static std::shared_ptr<HT_Image_Band_Storage> of(const HT_Shared_Image& image);

    // A block of at least `bytes` (its contents whatever they were), or null when the host has
    // no memory; `capacity` answers what it holds.
    void* take(std::size_t bytes, std::size_t& capacity);
    // A block taken from here, no longer used; the larger of it and the spare is kept.
    void give(void* block, std::size_t capacity);

private:
    std::mutex m_mutex;
    void* m_spare = nullptr;
    std::size_t m_capacity = 0;
};

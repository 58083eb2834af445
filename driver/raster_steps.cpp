// The image's row buffer and the raster's destination size.
#include "driver/hpgl2_driver.h"

bool HPGL2_Driver::allocate_row_buffers(std::size_t size) { return m_raster.row_buffer.reserve(size); }

void HPGL2_Driver::free_row_buffers() { m_raster.row_buffer.release(); }

// Device pixels over the resolution, in decipoints (1/720 inch), truncated.
std::int32_t HPGL2_Driver::destination_width(std::int32_t pixels) const {
    return static_cast<std::int32_t>(static_cast<double>(pixels) / m_resolution[0] * 720);
}

std::int32_t HPGL2_Driver::destination_height(std::int32_t pixels) const {
    return static_cast<std::int32_t>(static_cast<double>(pixels) / m_resolution[1] * 720);
}

// The output channel: every byte the driver sends leaves through write_bytes. Command text is
// composed as wide text, converted to code page 1252 and written as one piece.
#include <new>
#include <system_error>

#include "driver/hpgl2_driver.h"
#include "host/memory.h"
#include "host/win.h"

namespace {

constexpr std::size_t inline_bytes = 128;

// A conversion buffer: inline for ordinary commands, from the host heap for long ones.
class Conversion_Buffer {
public:
    explicit Conversion_Buffer(std::size_t bytes) {
        if (bytes > inline_bytes) {
            m_heap = static_cast<char*>(HD_AllocateMemory(bytes));
            if (!m_heap) throw std::bad_alloc();
        }
    }
    ~Conversion_Buffer() { HD_ReleaseMemory(m_heap); }
    Conversion_Buffer(const Conversion_Buffer&) = delete;
    Conversion_Buffer& operator=(const Conversion_Buffer&) = delete;
    char* data() { return m_heap ? m_heap : m_inline; }

private:
    char m_inline[inline_bytes];
    char* m_heap = nullptr;
};

// Text of ASCII characters alone is its own code page 1252 bytes: narrowed into `bytes` (room for
// text.size()) without the conversion call, which a command of a few characters per point
// would otherwise pay for. False, and `bytes` unspecified, for any other character.
bool narrowed_ascii(std::u16string_view text, char* bytes) {
    char16_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        seen |= text[i];
        bytes[i] = static_cast<char>(text[i]);
    }
    return seen < 0x80;
}

}  // namespace

int HPGL2_Driver::write_bytes(const void* bytes, std::uint32_t count) {
    if (m_output_failed) return 0;
    std::uint32_t written = m_plotter_io ? m_plotter_io->write(bytes, count) : 0;
    if (written == count) return 0;
    if (m_job_status) m_job_status->status(HT_Job_Status::notice_output_failed);
    m_output_failed = true;
    return 1;
}

void HPGL2_Driver::write_command(std::u16string_view text) {
    if (char ascii[inline_bytes]; text.size() <= inline_bytes && narrowed_ascii(text, ascii)) {
        write_bytes(ascii, static_cast<std::uint32_t>(text.size()));
        return;
    }
    // Four bytes per character, terminator included, as any code page may need.
    std::size_t reserve = 4 * (text.size() + 1);
    Conversion_Buffer buffer(reserve);
    int converted = text.empty() ? 0
                                 : WideCharToMultiByte(CP_1252, 0, text.data(), static_cast<int>(text.size()),
                                                       buffer.data(), static_cast<int>(reserve), nullptr, nullptr);
    if (!text.empty() && converted == 0)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "code page 1252");
    buffer.data()[converted] = 0;
    write_bytes(buffer.data(), static_cast<std::uint32_t>(text.size()));
}

/*
 * Builds the texts of two exception types. HT_Exception carries its message, while HT_Error
 * carries a string resource number and loads the text from its module whenever it is asked. Both
 * what() functions convert to UTF-8 and return a fixed literal if that throws.
 */
#include "host/errors.h"

#include <algorithm>

HT_Exception::HT_Exception(std::u16string message) : m_message(std::move(message)) {}

const char* HT_Exception::what() const noexcept {
    try {
        // The returned pointer must outlive this call, so the text is kept in a member; the next
        // what() overwrites it.
        m_what = HT_Utf8(m_message);
        return m_what.c_str();
    } catch (...) {
        return "host exception";
    }
}

int HT_Exception::exception_code() const noexcept { return 2; }

bool HT_Exception::add_argument(std::u16string_view text) {
    if (m_arguments.size() >= max_arguments) return false;
    m_arguments.emplace_back(text);
    return true;
}

namespace {
std::string to_ansi(const char16_t* text) {
    std::u16string_view view(text);
    // Twice the length plus one bytes, as the conversion reserves for any code page.
    std::string out(view.size() * 2 + 1, '\0');
    int n = WideCharToMultiByte(CP_ACP, 0, text, -1, out.data(), static_cast<int>(out.size()), nullptr, nullptr);
    // Given a length of -1, the conversion counts the terminating null, which is dropped here; 0
    // means failure and gives an empty string.
    out.resize(n > 0 ? static_cast<std::size_t>(n - 1) : 0);
    return out;
}
}  // namespace

HT_Error::HT_Error(HMODULE module, int message, const char16_t* location, const char16_t* expression,
                   const char16_t* revision)
    : m_module(module), m_message_id(message), m_location(location), m_revision(revision) {
    if (location) m_location_ansi = to_ansi(location);
    if (expression) {
        std::u16string_view text(expression);
        // A longer expression is cut to leave room for the terminator.
        std::size_t n = std::min(text.size(), expression_capacity - 1);
        std::copy_n(text.begin(), n, m_expression.begin());
    }
    m_expression[expression_capacity - 1] = 0;
}

int HT_Error::exception_code() const noexcept { return 2; }

std::u16string HT_Error::message_text() const {
    char16_t buffer[512];
    int n = LoadStringW(m_module, static_cast<UINT>(m_message_id), buffer, 512);
    return std::u16string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

const char* HT_Error::what() const noexcept {
    try {
        std::u16string text = message_text();
        // A string that cannot be loaded comes back empty, so the number is shown instead.
        if (text.empty()) text = u"error " + HT_String().Format(u"%d", m_message_id).text();
        m_what = HT_Utf8(text);
        return m_what.c_str();
    } catch (...) {
        return "driver error";
    }
}

#pragma once
// Host text: UTF-16 strings and printf-style wide formatting.
//
// The formatter understands the conversions command text uses: %d %i %ld %u %x %X (integers),
// %s %S (strings), %f and %.Nf (reals, always with a period), %c and %%, with the flags
// '-', '0', '+', ' ' and a width. It is locale-independent and never allocates, so commands can
// be composed in a fixed buffer.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

class HT_Format_Arg {
public:
    enum class Kind { integer, real, text };

    template <class I>
        requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char16_t>)
    HT_Format_Arg(I value) : m_kind(Kind::integer), m_integer(static_cast<std::int64_t>(value)) {}
    HT_Format_Arg(double value) : m_kind(Kind::real), m_real(value) {}
    HT_Format_Arg(float value) : m_kind(Kind::real), m_real(value) {}
    HT_Format_Arg(const char16_t* text) : m_kind(Kind::text), m_text(text ? text : u"") {}
    HT_Format_Arg(std::u16string_view text) : m_kind(Kind::text), m_text(text) {}
    HT_Format_Arg(const std::u16string& text) : m_kind(Kind::text), m_text(text) {}

    Kind kind() const { return m_kind; }
    std::int64_t integer() const { return m_integer; }
    double real() const { return m_real; }
    std::u16string_view text() const { return m_text; }

private:
    Kind m_kind;
    std::int64_t m_integer = 0;
    double m_real = 0;
    std::u16string_view m_text;
};

// Formats into `out` (capacity units, terminator included) and answers the length the whole
// text needs, terminator excluded; the text is cut to fit when it does not. A conversion
// without an argument, or with one of the wrong kind, throws std::invalid_argument: that is a
// programming error, not a runtime condition.
std::size_t HT_Format_Into(char16_t* out, std::size_t capacity, std::u16string_view format,
                           std::span<const HT_Format_Arg> args);

class HT_String {
public:
    HT_String() = default;
    HT_String(const char16_t* text) : m_text(text ? text : u"") {}
    HT_String(std::u16string text) : m_text(std::move(text)) {}

    template <class... A>
    HT_String& Format(std::u16string_view format, const A&... args) {
        const HT_Format_Arg list[] = {HT_Format_Arg(args)..., HT_Format_Arg(0)};
        return format_args(format, std::span<const HT_Format_Arg>(list, sizeof...(A)));
    }
    HT_String& format_args(std::u16string_view format, std::span<const HT_Format_Arg> args);
    HT_String& copy(std::u16string_view text) {
        m_text.assign(text);
        return *this;
    }
    HT_String& concatenate(std::u16string_view text) {
        m_text.append(text);
        return *this;
    }

    const char16_t* c_str() const { return m_text.c_str(); }
    std::size_t length() const { return m_text.size(); }
    bool empty() const { return m_text.empty(); }
    const std::u16string& text() const { return m_text; }
    operator std::u16string_view() const { return m_text; }
    friend bool operator==(const HT_String&, const HT_String&) = default;

private:
    std::u16string m_text;
};

// UTF-8 <-> UTF-16, for the host's own files and messages. Invalid UTF-8 becomes U+FFFD.
std::u16string HT_Utf16(std::string_view utf8);
std::string HT_Utf8(std::u16string_view utf16);

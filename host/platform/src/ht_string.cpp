/*
 * Formats UTF-16 text from printf-like patterns and converts between UTF-8 and UTF-16.
 * HT_Format_Into parses the pattern, takes typed arguments in order and writes through a Sink,
 * which counts the full length even when the buffer is too small or null. HT_String relies on that
 * count to format twice, first to measure and then to fill. The converters do not reject malformed
 * input but put U+FFFD in its place.
 */
#include "host/ht_string.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace {

// Appends to a bounded buffer while counting the full length.
class Sink {
public:
    Sink(char16_t* out, std::size_t capacity) : m_out(out), m_capacity(capacity) {}
    void put(char16_t c) {
        // One place is held back for the terminator: a capacity of 4 stores at most 3 characters.
        if (m_out && m_length + 1 < m_capacity) m_out[m_length] = c;
        ++m_length;
    }
    void put(std::u16string_view text) {
        for (char16_t c : text) put(c);
    }
    void put_ascii(std::string_view text) {
        for (char c : text) put(static_cast<char16_t>(c));
    }
    void repeat(char16_t c, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) put(c);
    }
    std::size_t finish() {
        // The terminator follows the text if it fits and otherwise takes the last place. The
        // length returned leaves it out, so a result equal to the capacity or above means the text
        // was cut.
        if (m_out && m_capacity > 0) m_out[m_length < m_capacity ? m_length : m_capacity - 1] = 0;
        return m_length;
    }

private:
    char16_t* m_out;
    std::size_t m_capacity;
    std::size_t m_length = 0;
};

struct Conversion {
    bool left = false, zero = false, plus = false, space = false;
    std::size_t width = 0;
    // -1 stands for no precision given, which differs from an explicit 0: reals then show 6
    // decimals and text is not cut.
    int precision = -1;
};

// Writes `body` (digits or text, with an optional sign) padded to the conversion's width.
void emit_padded(Sink& sink, const Conversion& conv, std::string_view sign, std::string_view body) {
    std::size_t length = sign.size() + body.size();
    std::size_t pad = conv.width > length ? conv.width - length : 0;
    // Spaces go before the sign but zeros after it: -42 at width 6 becomes three spaces and -42,
    // or -00042. The left flag overrides the zero flag.
    if (!conv.left && !conv.zero) sink.repeat(u' ', pad);
    sink.put_ascii(sign);
    if (!conv.left && conv.zero) sink.repeat(u'0', pad);
    sink.put_ascii(body);
    if (conv.left) sink.repeat(u' ', pad);
}

std::string_view sign_of(bool negative, const Conversion& conv) {
    if (negative) return "-";
    if (conv.plus) return "+";
    if (conv.space) return " ";
    return "";
}

void emit_integer(Sink& sink, const Conversion& conv, std::int64_t value, char conversion) {
    char digits[32];
    std::to_chars_result r{};
    std::string_view sign;
    if (conversion == 'x' || conversion == 'X') {
        // Hexadecimal shows the value's 32-bit pattern, as the platform's printf does.
        auto pattern = static_cast<std::uint32_t>(value);
        // So -1 prints as ffffffff. to_chars writes small letters, which are raised below for X.
        r = std::to_chars(digits, digits + sizeof digits, pattern, 16);
        if (conversion == 'X')
            for (char* p = digits; p != r.ptr; ++p)
                if (*p >= 'a' && *p <= 'f') *p = static_cast<char>(*p - 'a' + 'A');
    } else if (conversion == 'u') {
        // Also keeps the low 32 bits only, so -1 prints as 4294967295; the plus and space flags
        // have no effect here.
        r = std::to_chars(digits, digits + sizeof digits, static_cast<std::uint32_t>(value));
    } else {
        // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose
        // magnitude does not fit the signed type.
        std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        r = std::to_chars(digits, digits + sizeof digits, magnitude);
        sign = sign_of(value < 0, conv);
    }
    emit_padded(sink, conv, sign, std::string_view(digits, static_cast<std::size_t>(r.ptr - digits)));
}

void emit_real(Sink& sink, const Conversion& conv, double value) {
    char digits[400];
    int precision = conv.precision < 0 ? 6 : conv.precision;
    // Minus zero is not below 0, so its sign bit is asked for; it prints as -0.000000 by default.
    bool negative = value < 0 || (value == 0 && std::signbit(value));
    double magnitude = negative ? -value : value;
    auto r = std::to_chars(digits, digits + sizeof digits, magnitude, std::chars_format::fixed, precision);
    emit_padded(sink, conv, sign_of(negative, conv), std::string_view(digits, static_cast<std::size_t>(r.ptr - digits)));
}

void emit_text(Sink& sink, const Conversion& conv, std::u16string_view text) {
    // Precision is an upper limit for text, applied before the padding is worked out: abcdef under
    // %5.3s becomes two spaces and abc.
    if (conv.precision >= 0 && text.size() > static_cast<std::size_t>(conv.precision))
        text = text.substr(0, static_cast<std::size_t>(conv.precision));
    std::size_t pad = conv.width > text.size() ? conv.width - text.size() : 0;
    if (!conv.left) sink.repeat(u' ', pad);
    sink.put(text);
    if (conv.left) sink.repeat(u' ', pad);
}

// Hands out the next argument and throws when none is left or its kind does not match the
// conversion. Surplus arguments go unnoticed.
const HT_Format_Arg& take(std::span<const HT_Format_Arg> args, std::size_t& next, HT_Format_Arg::Kind kind) {
    if (next >= args.size()) throw std::invalid_argument("format: too few arguments");
    const HT_Format_Arg& arg = args[next++];
    if (arg.kind() != kind) throw std::invalid_argument("format: argument of the wrong kind");
    return arg;
}

}  // namespace

// Returns the length of the full text without terminator, however much of it fits; a null out only
// measures. A malformed pattern or a mismatched argument throws std::invalid_argument, and
// finish() is then not reached, so no terminator is written.
std::size_t HT_Format_Into(char16_t* out, std::size_t capacity, std::u16string_view format,
                           std::span<const HT_Format_Arg> args) {
    Sink sink(out, capacity);
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        char16_t c = format[i];
        if (c != u'%') {
            sink.put(c);
            continue;
        }
        if (++i >= format.size()) throw std::invalid_argument("format: lone %");
        Conversion conv;
        // Flags may come in any order and repeat. A 0 here is a flag, so %08d reads as zero
        // padding with a width of 8.
        for (;; ++i) {
            if (i >= format.size()) throw std::invalid_argument("format: unfinished conversion");
            c = format[i];
            if (c == u'-') conv.left = true;
            else if (c == u'0') conv.zero = true;
            else if (c == u'+') conv.plus = true;
            else if (c == u' ') conv.space = true;
            else break;
        }
        while (i < format.size() && format[i] >= u'0' && format[i] <= u'9') conv.width = conv.width * 10 + (format[i++] - u'0');
        if (i < format.size() && format[i] == u'.') {
            // A point without digits means a precision of 0, so %.f shows no decimals.
            conv.precision = 0;
            while (++i < format.size() && format[i] >= u'0' && format[i] <= u'9') conv.precision = conv.precision * 10 + (format[i] - u'0');
        }
        while (i < format.size() && (format[i] == u'l' || format[i] == u'h')) ++i;
        // The l and h letters just skipped change nothing, because each argument carries its own
        // kind. The pattern may also have ended after them.
        if (i >= format.size()) throw std::invalid_argument("format: unfinished conversion");
        switch (format[i]) {
            case u'%': sink.put(u'%'); break;
            case u'd': case u'i': case u'u': case u'x': case u'X':
                emit_integer(sink, conv, take(args, next, HT_Format_Arg::Kind::integer).integer(), static_cast<char>(format[i]));
                break;
            case u'f': emit_real(sink, conv, take(args, next, HT_Format_Arg::Kind::real).real()); break;
            case u's': case u'S': emit_text(sink, conv, take(args, next, HT_Format_Arg::Kind::text).text()); break;
            case u'c': {
                // Keeps one UTF-16 unit, so a character above U+FFFF cannot be given as a single
                // %c argument.
                char16_t ch = static_cast<char16_t>(take(args, next, HT_Format_Arg::Kind::integer).integer());
                emit_text(sink, conv, std::u16string_view(&ch, 1));
                break;
            }
            default: throw std::invalid_argument("format: unsupported conversion");
        }
    }
    return sink.finish();
}

HT_String& HT_String::format_args(std::u16string_view format, std::span<const HT_Format_Arg> args) {
    // Measuring first also means that a bad pattern throws before the old text is touched.
    std::size_t length = HT_Format_Into(nullptr, 0, format, args);
    // The extra place is for the terminator that the second pass writes; the resize afterwards
    // drops it.
    m_text.assign(length + 1, u'\0');
    HT_Format_Into(m_text.data(), m_text.size(), format, args);
    m_text.resize(length);
    return *this;
}

std::u16string HT_Utf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: a sequence of up to three bytes gives one unit, one of four bytes
    // gives two, and a bad byte gives one.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        char32_t cp;
        std::size_t extra;
        // The high bits of the first byte tell how many continuation bytes follow; a stray
        // continuation byte matches none of these patterns.
        if (byte < 0x80) cp = byte, extra = 0;
        else if ((byte & 0xE0) == 0xC0) cp = byte & 0x1F, extra = 1;
        else if ((byte & 0xF0) == 0xE0) cp = byte & 0x0F, extra = 2;
        else if ((byte & 0xF8) == 0xF0) cp = byte & 0x07, extra = 3;
        else {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        bool ok = true;
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            if (i + k >= utf8.size() || (static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        // The smallest code point allowed for each count of extra bytes. Bytes C0 80 would decode
        // to 0, which is below 0x80, so this overlong form is refused.
        static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(u'\uFFFD');
            // Only the first byte is skipped, so decoding resumes right after it: E2 82 41 gives
            // two U+FFFD and then A.
            ++i;
            continue;
        }
        i += extra + 1;
        if (cp >= 0x10000) {
            // Splits the remaining 20 bits into two halves: U+1F600 leaves 0xF600, which gives
            // D83D and DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string HT_Utf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        // The bound is checked before the next unit is read, so a high surrogate at the very end
        // falls through to the branch below.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            // The increment consumes the low surrogate, and the loop's own step then moves past
            // the pair.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // Half a pair has no valid UTF-8 form of its own.
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // Each continuation byte carries six bits: U+20AC becomes E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

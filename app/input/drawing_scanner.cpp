#include "drawing_scanner.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "drawing_units.h"
#include "json_document.h"
#include "rendition_reader.h"
#include "shape_reader.h"

namespace trv8::input {

namespace {

// The scan leaves the file to the full reader.
struct Give_Up {};

// No primitive nests deeper than this (root, list, primitive, clip, contour, point), nor gives
// more keys: a file that does is wrong, and the full reader says where.
constexpr std::size_t max_scanned_depth = 8;
constexpr std::size_t max_scanned_keys = 32;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

class Scanner {
public:
    Scanner(std::string_view text, Primitive_Reader& reader, const Scan_Settings& settings)
        : m_p(text.data()),
          m_end(text.data() + text.size()),
          m_reader(reader),
          m_settings(settings),
          m_scale(reader.context().scale) {}

    std::vector<Primitive> drawing() {
        root();
        return std::move(m_primitives);
    }

private:
    char peek() const { return m_p < m_end ? *m_p : '\0'; }
    void space() {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t')) ++m_p;
    }
    // After any space: `c`, taken.
    bool next_is(char c) {
        space();
        if (peek() != c) return false;
        ++m_p;
        return true;
    }
    void expect(char c) {
        if (!next_is(c)) throw Give_Up{};
    }

    // One more value of the file, counted and asked about as the full reader does: one test a
    // value, till the next question or the limit.
    void value() {
        if (++m_values >= m_next_stop) stop();
    }
    void stop() {
        if (m_values > m_settings.max_values) throw Give_Up{};
        if (m_values % cancel_check_values == 0 && m_values > m_asked) {
            m_asked = m_values;
            check_cancelled(m_settings.cancelled);
        }
        m_next_stop = next_stop();
    }
    std::size_t next_stop() const {
        return std::min((m_values / cancel_check_values + 1) * cancel_check_values, m_settings.max_values + 1);
    }
    // Back to where a primitive began, to read it again.
    void rewind(const char* p, std::size_t values) {
        m_p = p;
        m_values = values;
        m_next_stop = next_stop();
    }

    // A string of printable ASCII without escapes, which is what it says; not counted.
    std::optional<std::string_view> plain_string() {
        if (peek() != '"') return std::nullopt;
        const char* start = ++m_p;
        for (; m_p < m_end; ++m_p) {
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"') return std::string_view(start, static_cast<std::size_t>(m_p++ - start));
            if (c < 0x20 || c >= 0x80 || c == '\\') return std::nullopt;
        }
        return std::nullopt;
    }

    // A number as JSON writes it, read to the value the parser gives it; counted.
    std::optional<Written_Number> number() {
        const char* p = m_p;
        const bool negative = p < m_end && *p == '-';
        if (negative) ++p;
        const char* const digits = p;
        std::uint64_t whole = 0;
        while (p < m_end && is_digit(*p)) whole = whole * 10 + static_cast<std::uint64_t>(*p++ - '0');
        const std::size_t count = static_cast<std::size_t>(p - digits);
        // No digit, or a leading zero, is the parser's error to word.
        if (count == 0 || (count > 1 && *digits == '0')) return std::nullopt;
        if (p < m_end && (*p == '.' || *p == 'e' || *p == 'E')) return fraction_number(p);
        // Beyond 18 digits the parser may take it as unsigned or as a double.
        if (count > 18) return std::nullopt;
        Written_Number number;
        number.integer = true;
        number.whole = negative ? -static_cast<std::int64_t>(whole) : static_cast<std::int64_t>(whole);
        number.value = static_cast<double>(number.whole);
        m_p = p;
        value();
        return number;
    }

    // The rest of a number with a fraction or an exponent from `p`, after its integer digits.
    std::optional<Written_Number> fraction_number(const char* p) {
        if (*p == '.') {
            if (++p == m_end || !is_digit(*p)) return std::nullopt;
            while (p < m_end && is_digit(*p)) ++p;
        }
        if (p < m_end && (*p == 'e' || *p == 'E')) {
            if (++p < m_end && (*p == '+' || *p == '-')) ++p;
            if (p == m_end || !is_digit(*p)) return std::nullopt;
            while (p < m_end && is_digit(*p)) ++p;
        }
        Written_Number number;
        // Both round correctly; out of range is the parser's error to word.
        auto [end, error] = std::from_chars(m_p, p, number.value);
        if (error != std::errc() || end != p) return std::nullopt;
        m_p = p;
        value();
        return number;
    }

    void root() {
        space();
        if (peek() != '{') throw Give_Up{};
        ++m_p;
        value();
        bool primitives = false, units = false;
        do {
            space();
            std::optional<std::string_view> key = plain_string();
            if (!key) throw Give_Up{};
            expect(':');
            space();
            if (*key == "primitives" && !primitives) {
                primitives = true;
                list();
            } else if (*key == "units" && !units) {
                units = true;
                std::optional<std::string_view> name = plain_string();
                if (!name || !units_accepted(*name, m_settings.units, m_settings.resolution)) throw Give_Up{};
                value();
            } else {
                throw Give_Up{};
            }
        } while (next_is(','));
        expect('}');
        space();
        if (m_p != m_end || !primitives) throw Give_Up{};
    }

    void list() {
        if (peek() != '[') throw Give_Up{};
        ++m_p;
        value();
        if (next_is(']')) return;
        std::size_t index = 0;
        do element(index++);
        while (next_is(','));
        expect(']');
    }

    void element(std::size_t index) {
        space();
        const char* start = m_p;
        const std::size_t values = m_values;
        if (std::optional<Primitive> primitive = usual_primitive()) {
            m_primitives.push_back(std::move(*primitive));
            return;
        }
        rewind(start, values);
        skip(2);
        try {
            const Json element = parse_json(std::string_view(start, static_cast<std::size_t>(m_p - start)), m_name);
            m_primitives.push_back(m_reader.read(element, index));
        } catch (const Input_Error&) {
            throw Give_Up{};
        }
    }

    // A primitive that gives only its type and its points (or position), read by hand; nothing
    // for any other, which is read by the full reader.
    std::optional<Primitive> usual_primitive() {
        if (peek() != '{') return std::nullopt;
        ++m_p;
        value();
        std::optional<std::string_view> type;
        bool points = false, position = false;
        m_points.clear();
        do {
            space();
            std::optional<std::string_view> key = plain_string();
            if (!key || !next_is(':')) return std::nullopt;
            space();
            if (*key == "type" && !type) {
                if (!(type = plain_string())) return std::nullopt;
                value();
            } else if (*key == "points" && !points && !position) {
                points = true;
                if (!point_list()) return std::nullopt;
            } else if (*key == "position" && !points && !position) {
                position = true;
                if (!point()) return std::nullopt;
            } else {
                return std::nullopt;
            }
        } while (next_is(','));
        if (!next_is('}') || !type) return std::nullopt;
        std::optional<Shape> shape = points_shape(*type, position, taken_points());
        if (!shape) return std::nullopt;
        if (points && !m_reader.context().budget.try_take(point_count(*shape))) return std::nullopt;
        return Primitive{std::move(*shape), default_rendition(), std::nullopt};
    }

    bool point_list() {
        if (peek() != '[') return false;
        ++m_p;
        value();
        if (next_is(']')) return true;
        do {
            space();
            if (!point()) return false;
        } while (next_is(','));
        return next_is(']');
    }

    // [x, y] as dci_point reads it, added to m_points.
    bool point() {
        if (peek() != '[') return false;
        ++m_p;
        value();
        std::optional<std::int64_t> x = coordinate(m_scale.x);
        if (!x || !next_is(',')) return false;
        std::optional<std::int64_t> y = coordinate(m_scale.y);
        if (!y || !next_is(']')) return false;
        m_points.push_back({static_cast<std::int32_t>(*x), static_cast<std::int32_t>(*y), 0});
        return true;
    }

    std::optional<std::int64_t> coordinate(double dots_per_unit) {
        space();
        std::optional<Written_Number> n = number();
        if (!n) return std::nullopt;
        return scaled_length(*n, dots_per_unit, m_scale.dots, -max_coordinate, max_coordinate);
    }

    // The points read, for a shape to keep: a short list copied at its size, so that the list
    // read into keeps its room for the next primitive.
    std::vector<HT_DCI_Point> taken_points() {
        if (m_points.size() > 1024) return std::move(m_points);
        return {m_points.begin(), m_points.end()};
    }

    static std::size_t point_count(const Shape& shape) {
        return std::visit([](const auto& s) -> std::size_t {
            if constexpr (requires { s.points; }) return s.points.size();
            return 0;
        }, shape);
    }

    // Any value, checked as the parser checks it, inside a container at `depth`.
    void skip(std::size_t depth) {
        space();
        const char c = peek();
        if (c == '{' || c == '[') {
            if (depth + 1 > max_scanned_depth) throw Give_Up{};
            ++m_p;
            value();
            const char close = c == '{' ? '}' : ']';
            if (next_is(close)) return;
            std::array<std::string_view, max_scanned_keys> keys;
            std::size_t key_count = 0;
            do {
                if (c == '{') {
                    space();
                    std::optional<std::string_view> key = plain_string();
                    if (!key || key_count == keys.size()) throw Give_Up{};
                    for (std::size_t k = 0; k < key_count; ++k)
                        if (keys[k] == *key) throw Give_Up{};
                    keys[key_count++] = *key;
                    expect(':');
                }
                skip(depth + 1);
            } while (next_is(','));
            expect(close);
        } else if (c == '"') {
            if (!plain_string()) throw Give_Up{};
            value();
        } else if (c == 't' || c == 'f' || c == 'n') {
            const std::string_view word = c == 't' ? "true" : c == 'f' ? "false" : "null";
            if (static_cast<std::size_t>(m_end - m_p) < word.size() || std::string_view(m_p, word.size()) != word)
                throw Give_Up{};
            m_p += word.size();
            value();
        } else if (!number()) {
            throw Give_Up{};
        }
    }

    const char* m_p;
    const char* const m_end;
    Primitive_Reader& m_reader;
    const Scan_Settings& m_settings;
    const Drawing_Scale m_scale;
    const std::string m_name;  // of a primitive's own text, which always parses
    std::size_t m_values = 0;
    std::size_t m_next_stop = next_stop();
    std::size_t m_asked = 0;  // the count cancelled was last asked at, not to ask it twice
    std::vector<HT_DCI_Point> m_points;  // of the primitive being read
    std::vector<Primitive> m_primitives;
};

}  // namespace

std::optional<std::vector<Primitive>> scan_drawing(std::string_view text, Primitive_Reader& reader,
                                                   const Scan_Settings& settings) {
    try {
        return Scanner(text, reader, settings).drawing();
    } catch (const Give_Up&) {
        return std::nullopt;
    }
}

}  // namespace trv8::input

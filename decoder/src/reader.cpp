/*
 * Cuts a plotter job into pieces in one forward pass, each starting where the one before ended, so
 * that their lengths cover the job without gaps. next() asks try_piece() for a piece at the
 * current position and gathers bytes that start nothing into an Unknown piece. The parsers look
 * ahead with has() before they index a byte, which is also what loads a streamed job. RTL mode,
 * compression method, colour components and label terminator carry over from piece to piece, so a
 * job must be read in order from its start.
 */
#include "decoder/decoder.h"

#include <algorithm>

#include "byte_window.h"
#include <charconv>
#include <cmath>

namespace trv8::decoder {

namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kDc2 = 0x12;
constexpr std::uint8_t kSpace = 0x20;
constexpr std::uint8_t kEtx = 0x03;

bool is_letter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(std::uint8_t c) { return c >= '0' && c <= '9'; }
bool is_space(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_graphic(std::uint8_t c) { return c >= 0x21 && c <= 0x7E; }
char upper_ascii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// PCL letters: 0x40..0x5E end an escape, 0x60..0x7E combine with the next parameter.
bool is_final_letter(std::uint8_t c) { return c >= 0x40 && c <= 0x5E; }
bool is_combining_letter(std::uint8_t c) { return c >= 0x60 && c <= 0x7E; }

// A decimal number as HP-GL/2 and PCL write it: optional sign, digits, optional fraction.
std::optional<double> parse_number(std::string_view s)
{
    // from_chars() does not accept a leading '+'.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    bool digits = false;
    bool dot = false;
    for (std::size_t k = 0; k < s.size(); ++k) {
        const char c = s[k];
        if (c == '-' && k == 0) continue;
        if (c == '.' && !dot) { dot = true; continue; }
        if (c < '0' || c > '9') return std::nullopt;
        digits = true;
    }
    // Turns down an empty text, a lone sign and a lone point.
    if (!digits) return std::nullopt;
    double v = 0;
    // The fixed format takes no exponent, and the test below asks that the whole text was used.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// A byte count named by an escape, kept in range whatever the job says.
std::size_t to_count(double v)
{
    // Written this way round so that NaN gives 0 as well, along with zero and negative values.
    if (!(v > 0)) return 0;
    constexpr double kMax = 1e15;
    // Bounded before the cast, as converting a double too large for the type is undefined. A
    // fraction is dropped: 2.9 gives 2.
    return static_cast<std::size_t>(std::min(v, kMax));
}

// Escapes whose value counts bytes of binary data that follow the parameter letter.
bool carries_data(char esc_char, char group, char letter)
{
    const char g = group;
    const char l = upper_ascii(letter);
    // A letter missing here would have its binary data read as commands. The case of the letter
    // does not matter: data follows 'w' as it does 'W', and after 'w' more parameters come behind
    // the data.
    switch (esc_char) {
    case '*':
        return (g == 'b' && (l == 'W' || l == 'V')) ||
               ((g == 'v' || g == 'c' || g == 'm' || g == 'l' || g == 'i' || g == 'g') && l == 'W');
    case '(':
    case ')':
        return (g == 's' || g == 'f') && l == 'W';
    case '&':
        return (g == 'p' && l == 'X') || (g == 'n' && l == 'W');
    default:
        return false;
    }
}

// The lowest bit is the sign and the rest the size: 6 gives 3, and 7 gives -3.
long pe_value(std::uint64_t u)
{
    const auto magnitude = static_cast<long>(u >> 1);
    return (u & 1U) ? -magnitude : magnitude;
}

}  // namespace

// job_ refers to the window that window_ owns, so window_ must be declared, and thereby built,
// before it. The job's bytes are not copied and must outlive the reader.
PieceReader::PieceReader(std::span<const std::uint8_t> job)
    : window_(std::make_unique<ByteWindow>(job)), job_(*window_)
{
}

PieceReader::PieceReader(ByteSource& job) : window_(std::make_unique<ByteWindow>(job)), job_(*window_) {}

// Defined here, where ByteWindow is a complete type, as the unique_ptr must be able to delete it.
PieceReader::~PieceReader() = default;

// Bounds each scan to kMaxPieceText bytes from `at`, so that a run without an end cannot load a
// whole stream. Needs i >= at, since the difference is unsigned. Callers must allow for a stop at
// the limit with bytes still left.
bool PieceReader::within(std::size_t at, std::size_t i)
{
    return i - at < kMaxPieceText && job_.has(i);
}

// Keeps every piece in memory; for a large job, take them one at a time with next().
std::vector<Piece> decode(std::span<const std::uint8_t> job)
{
    std::vector<Piece> pieces;
    PieceReader reader(job);
    while (auto piece = reader.next()) pieces.push_back(std::move(*piece));
    return pieces;
}

std::optional<Piece> PieceReader::next()
{
    // Earlier bytes belong to pieces already returned, whose text and data are copies. After this
    // nothing may index below pos_.
    job_.release_before(pos_);
    if (!job_.has(pos_)) return std::nullopt;

    const std::size_t start = pos_;
    if (auto p = try_piece(pos_)) {
        pos_ = p->offset + p->length;
        return p;
    }

    // Collect bytes that start nothing until something does; one piece for the stretch.
    std::size_t i = start + 1;
    // The scan begins one byte past the start, which try_piece() has already refused, so an
    // Unknown piece is at least one byte long and the reader always moves on.
    bool truncated = false;
    while (within(start, i)) {
        if (job_[i] == kEsc && !job_.has(i + 1)) {  // a lone trailing ESC: part of the stretch
            truncated = true;
            ++i;
            break;
        }
        // Tested without parsing, because try_piece() could change the reader's state before this
        // stretch has been returned.
        if (starts_piece(i)) break;
        ++i;
    }
    Piece u = unknown(start, i);
    u.truncated = truncated;
    pos_ = i;
    return u;
}

// Must be kept in step with try_piece(). A start missed here would be swallowed by the Unknown
// stretch before it; one wrongly reported would cut that stretch in two. A trailing ESC is the
// exception, and next() handles it itself.
bool PieceReader::starts_piece(std::size_t at)
{
    // What try_piece() would read as a piece, without reading it.
    const std::uint8_t b = job_[at];
    if (b == kEsc) {
        if (!job_.has(at + 1)) return false;
        const std::uint8_t b1 = job_[at + 1];
        return b1 == kDc2 || (b1 >= 0x21 && b1 <= 0x7E);
    }
    if (rtl_mode_) return false;
    if (b == '@') {
        static constexpr std::string_view kPjl = "PJL";
        std::size_t k = 0;
        while (k < kPjl.size() && job_.has(at + 1 + k) && upper_ascii(static_cast<char>(job_[at + 1 + k])) == kPjl[k]) ++k;
        if (k == kPjl.size() || (k > 0 && !job_.has(at + 1 + k))) return true;
    }
    if (b == ';' || is_space(b)) return true;
    return is_letter(b) && job_.has(at + 1) && is_letter(job_[at + 1]);
}

Piece PieceReader::unknown(std::size_t from, std::size_t to) const
{
    Piece p;
    p.kind = Kind::Unknown;
    p.offset = from;
    p.length = to - from;
    p.text = job_.text(from, to);
    return p;
}

// No value means that nothing starts at `at`. Reading an escape or a DT command also updates the
// state that later pieces depend on.
std::optional<Piece> PieceReader::try_piece(std::size_t at)
{
    const std::uint8_t b = job_[at];
    // Escapes are tried before the RTL test below, since it takes an escape, such as ESC%0B or the
    // universal exit, to leave RTL again.
    if (b == kEsc) {
        if (!job_.has(at + 1)) {
            Piece p = unknown(at, at + 1);
            p.truncated = true;
            return p;
        }
        const std::uint8_t b1 = job_[at + 1];
        if (b1 == kDc2) return parse_device_escape(at);
        if (b1 >= 0x21 && b1 <= 0x2F) return parse_parameterised(at);
        // Such an escape is complete with its second character, ESC E for example.
        if (b1 >= 0x30 && b1 <= 0x7E) {
            Piece p;
            p.kind = Kind::Escape;
            p.offset = at;
            p.length = 2;
            p.text = job_.text(at, at + 2);
            p.esc_char = static_cast<char>(b1);
            apply_escape_state(p);
            return p;
        }
        return std::nullopt;
    }
    // Inside RTL only escapes carry meaning; text there is stray bytes.
    if (rtl_mode_) return std::nullopt;
    if (b == '@') {
        // "@PJL", or as much of it as the job holds before it ends.
        static constexpr std::string_view kPjl = "PJL";
        std::size_t k = 0;
        while (k < kPjl.size() && job_.has(at + 1 + k) && upper_ascii(static_cast<char>(job_[at + 1 + k])) == kPjl[k]) ++k;
        // At least one letter must match before the end of the job counts as a cut "@PJL"; a lone
        // '@' starts nothing.
        if (k == kPjl.size() || (k > 0 && !job_.has(at + 1 + k))) return parse_pjl(at);
    }
    if (b == ';' || is_space(b)) return parse_separator(at);
    // Two letters in a row are taken as a mnemonic without a check that the command is known.
    if (is_letter(b) && job_.has(at + 1) && is_letter(job_[at + 1])) return parse_hpgl(at);
    return std::nullopt;
}

Piece PieceReader::parse_device_escape(std::size_t at)
{
    Piece p;
    p.kind = Kind::DeviceEscape;
    p.offset = at;
    // The payload is printable text. It is closed by <ESC><SP>; when the printable run is not,
    // its first space closes the short form instead.
    const std::size_t from = at + 2;
    std::size_t i = from;
    // 0 can stand for "none", because the payload starts at offset 2 or later.
    std::size_t first_space = 0;
    while (within(at, i) && job_[i] >= 0x20 && job_[i] <= 0x7E) {
        if (job_[i] == kSpace && first_space == 0) first_space = i;
        ++i;
    }
    // The full form: ESC DC2 "AB" ESC SP gives the payload "AB" and a length of 6.
    if (job_.has(i + 1) && job_[i] == kEsc && job_[i + 1] == kSpace) {
        p.payload = job_.text(from, i);
        i += 2;
    } else if (first_space != 0) {
        // The short form: from ESC DC2 "AB CD" the payload is "AB" and the length 5, so reading
        // goes on at "CD".
        p.payload = job_.text(from, first_space);
        p.short_form = true;
        i = first_space + 1;
    } else {
        p.payload = job_.text(from, i);
        if (!job_.has(i)) {
            p.truncated = true;
        } else if (job_[i] == kEsc && !job_.has(i + 1)) {
            p.truncated = true;
            // The final ESC is taken into this piece, or it would come back as an Unknown piece of
            // one byte.
            i += 1;
        } else {
            p.malformed = true;
            p.note = "payload not closed by <ESC><SP>";
        }
    }
    p.length = i - at;
    p.text = job_.text(at, i);
    return p;
}

// Reads ESC, a character, an optional group letter and then pairs of number and letter until a
// final letter. ESC*b2m3W has group 'b' and the parameters 2m and 3W, and the three bytes after
// the W are its data.
Piece PieceReader::parse_parameterised(std::size_t at)
{
    Piece p;
    p.kind = Kind::Escape;
    p.offset = at;
    p.esc_char = static_cast<char>(job_[at + 1]);
    std::size_t i = at + 2;
    if (job_.has(i) && is_combining_letter(job_[i])) p.esc_group = static_cast<char>(job_[i++]);
    // The text is gathered bit by bit to keep binary data out of it, so it can be shorter than
    // p.length.
    p.text = job_.text(at, i);

    for (;;) {
        if (!job_.has(i)) {
            p.truncated = true;
            break;
        }
        const std::size_t value_start = i;
        // A sign counts at the front only; one further on ends the number and is then found not to
        // be a letter.
        if (job_[i] == '+' || job_[i] == '-') ++i;
        while (within(at, i) && (is_digit(job_[i]) || job_[i] == '.')) ++i;
        if (!job_.has(i)) {
            p.text += job_.text(value_start, i);
            p.truncated = true;
            break;
        }
        const std::uint8_t letter = job_[i];
        // The byte that does not fit is not consumed; the next piece starts with it.
        if (!is_final_letter(letter) && !is_combining_letter(letter)) {
            p.text += job_.text(value_start, i);
            p.malformed = true;
            p.note = "escape not terminated";
            break;
        }
        EscParam e;
        e.value_text = job_.text(value_start, i);
        // A missing or unreadable number counts as 0, so a letter alone still makes a parameter.
        e.value = parse_number(e.value_text).value_or(0.0);
        e.letter = static_cast<char>(letter);
        ++i;
        p.text += job_.text(value_start, i);
        if (carries_data(p.esc_char, p.esc_group, e.letter)) {
            e.data_count = to_count(e.value);
            // Data past what a piece holds is passed over without being kept.
            const std::size_t keep = std::min(e.data_count, kMaxPieceData - std::min(kMaxPieceData, p.data.size()));
            // Appended to the data of earlier parameters in the same escape; apply_escape_state()
            // splits it up again by each data_count.
            std::size_t take = job_.take(i, keep, p.data);
            // Passing over makes sense only if every byte to be kept was there; otherwise the job
            // has already ended. On a stream, skip() lets the bytes before it go, so nothing of
            // this escape may be read from the window after it.
            if (take == keep && keep < e.data_count) {
                take += job_.skip(i + take, e.data_count - keep);
                p.malformed = true;
                p.note = "bulk data past " + std::to_string(kMaxPieceData >> 20) + " MiB is passed over";
            }
            i += take;
            if (take < e.data_count) {
                // Stored even though its data is cut short, so that the announced count is not
                // lost.
                p.esc_params.push_back(std::move(e));
                p.truncated = true;
                break;
            }
        }
        p.esc_params.push_back(std::move(e));
        // A combining letter leads back to the next number, under the same character and group.
        if (is_final_letter(letter)) break;
    }
    p.length = i - at;

    const auto has = [&](char l) {
        return std::any_of(p.esc_params.begin(), p.esc_params.end(),
                           [&](const EscParam& e) { return e.upper() == l; });
    };
    // The exit must match exactly, with a capital X and the text "-12345" as its one parameter.
    // Anything close to it stays an ordinary escape.
    if (p.esc_char == '%' && p.esc_group == 0 && p.esc_params.size() == 1 &&
        p.esc_params[0].letter == 'X' && p.esc_params[0].value_text == "-12345")
        p.kind = Kind::Uel;
    else if (p.esc_char == '*' && p.esc_group == 'b' && (has('W') || has('V')))
        p.kind = Kind::RasterTransfer;
    else if (p.esc_char == '*' && p.esc_group == 'v' && has('W'))
        p.kind = Kind::ImageConfig;
    // Comes after the kind is settled, because the universal exit is recognised by its kind.
    apply_escape_state(p);
    return p;
}

// Applies the parameters in the order written, so that one can affect the next: in ESC*b2m5W the
// transfer already uses method 2. It also fills in the piece's raster, palette and image settings.
void PieceReader::apply_escape_state(Piece& p)
{
    if (p.kind == Kind::Uel) {
        // The universal exit leaves every language and drops what it had set.
        rtl_mode_ = false;
        method_ = 0;
        components_[0] = components_[1] = components_[2] = 0;
        label_terminator_ = kEtx;
        return;
    }
    if (p.esc_group == 0 && p.esc_params.empty()) {  // two-character escape
        // A reset clears the method and the components but leaves RTL mode and the label
        // terminator as they are.
        if (p.esc_char == 'E') {
            method_ = 0;
            components_[0] = components_[1] = components_[2] = 0;
        }
        return;
    }

    std::size_t data_at = 0;  // where the current parameter's bytes start in p.data
    for (const EscParam& e : p.esc_params) {
        const char l = e.upper();
        // Data that was cut short or passed over leaves fewer bytes than announced. Taking no more
        // than is left keeps data_at within p.data, so the subtraction cannot wrap.
        const std::size_t have = std::min(e.data_count, p.data.size() - data_at);
        const std::span<const std::uint8_t> bytes(p.data.data() + data_at, have);
        data_at += have;

        switch (p.esc_char) {
        case '%':
            // The letter alone decides, so ESC%0A and ESC%1A both enter RTL.
            if (p.esc_group == 0 && l == 'A') rtl_mode_ = true;
            if (p.esc_group == 0 && l == 'B') rtl_mode_ = false;
            break;
        case '*':
            if (p.esc_group == 'b' && l == 'M') {
                // Clamped first, as casting a double beyond the range of int is undefined.
                method_ = static_cast<int>(std::clamp(e.value, -1e9, 1e9));
            } else if (p.esc_group == 'b' && (l == 'W' || l == 'V')) {
                RasterInfo r;
                r.form = l;
                r.count = e.data_count;
                r.method = method_;
                // A transfer cut off by the end of the job is not decoded; the piece is already
                // marked truncated.
                if (!p.truncated) {
                    const DecodedRow row = decode_row(method_, bytes);
                    // Left unset for a method that cannot be decoded here, so an unknown length is
                    // not mistaken for an empty row.
                    if (row.supported) r.row_length = row.bytes.size();
                    if (!row.complete) {
                        p.malformed = true;
                        p.note = "PackBits data ends inside a run";
                    }
                }
                // If one escape holds several transfers, the last one stays.
                p.raster = r;
            } else if (p.esc_group == 'r' && l == 'C') {
                method_ = 0;  // end of raster graphics drops the compression method
            } else if (p.esc_group == 'v' && (l == 'A' || l == 'B' || l == 'C')) {
                // 'A', 'B' and 'C' give the indexes 0, 1 and 2. The values wait here, across
                // escapes if need be, until an 'I' stores them.
                components_[l - 'A'] = static_cast<long>(std::llround(std::clamp(e.value, -1e9, 1e9)));
            } else if (p.esc_group == 'v' && l == 'I') {
                PaletteEntry entry;
                entry.index = static_cast<long>(std::llround(std::clamp(e.value, -1e9, 1e9)));
                entry.a = components_[0];
                entry.b = components_[1];
                entry.c = components_[2];
                p.palette.push_back(entry);
                // Starts the next entry from zero: after ESC*v255a0b0c1I, a component not set
                // again counts as 0.
                components_[0] = components_[1] = components_[2] = 0;
            } else if (p.esc_group == 'v' && l == 'W' && !p.truncated) {
                if (bytes.size() >= 6) {
                    ImageConfig c;
                    c.color_space = bytes[0];
                    c.encoding = bytes[1];
                    c.bits_per_index = bytes[2];
                    c.bits_per_primary = {bytes[3], bytes[4], bytes[5]};
                    // Bytes past the sixth are not decoded here; they only tell the long form from
                    // the short one.
                    c.long_form = bytes.size() >= 18;
                    p.image_config = c;
                } else {
                    p.malformed = true;
                    p.note = "configure image data shorter than 6 bytes";
                }
            }
            break;
        default:
            break;
        }
    }
}

// A PJL line runs to its line feed, which belongs to the piece. An ESC ends it too, so that a
// universal exit right behind an unfinished line is still recognised.
Piece PieceReader::parse_pjl(std::size_t at)
{
    Piece p;
    p.kind = Kind::Pjl;
    p.offset = at;
    std::size_t i = at;
    while (within(at, i) && job_[i] != '\n' && job_[i] != kEsc) ++i;
    if (!job_.has(i)) {
        p.truncated = true;
    } else if (job_[i] == '\n') {
        ++i;
    } else {
        // Reached at an ESC or at the length limit; the byte there is left for the next piece.
        p.malformed = true;
        p.note = "PJL line not ended";
    }
    p.length = i - at;
    p.text = job_.text(at, i);
    return p;
}

// A run of semicolons and white space makes one piece, up to the length limit.
Piece PieceReader::parse_separator(std::size_t at)
{
    std::size_t i = at;
    while (within(at, i) && (job_[i] == ';' || is_space(job_[i]))) ++i;
    Piece p;
    p.kind = Kind::Separator;
    p.offset = at;
    p.length = i - at;
    p.text = job_.text(at, i);
    return p;
}

// The mnemonic is stored in upper case while p.text keeps the job's spelling. PE, LB, BL, DT and
// SM have a syntax of their own and must be told apart before the general parameters are read.
Piece PieceReader::parse_hpgl(std::size_t at)
{
    Piece p;
    p.kind = Kind::Hpgl;
    p.offset = at;
    p.mnemonic = {upper_ascii(static_cast<char>(job_[at])), upper_ascii(static_cast<char>(job_[at + 1]))};
    std::size_t i = at + 2;

    if (p.mnemonic == "PE") {
        parse_pe(p, i);
    } else if (p.mnemonic == "LB" || p.mnemonic == "BL") {
        parse_label(p, i);
    } else if (p.mnemonic == "DT") {
        // The first parameter is the label terminator itself, any character but ';'.
        if (job_.has(i) && job_[i] == ';') {
            // "DT;" puts the default terminator back.
            label_terminator_ = kEtx;
            p.terminated = true;
            ++i;
        } else if (job_.has(i) && job_[i] != kEsc) {
            // Takes effect for the labels that follow: after "DT#;" the label "LBHi#" ends at the
            // '#'.
            label_terminator_ = job_[i];
            p.params.push_back({job_.text(i, i + 1), std::nullopt});
            ++i;
            if (job_.has(i) && job_[i] == ',') {
                ++i;
                // The remaining parameters are read into a separate piece and appended, so that
                // the terminator stays first: "DT#,1;" gives "#" and 1.
                Piece rest;
                parse_parameters(rest, i);
                p.params.insert(p.params.end(), rest.params.begin(), rest.params.end());
                p.terminated = rest.terminated;
                p.truncated = rest.truncated;
            } else if (job_.has(i) && job_[i] == ';') {
                p.terminated = true;
                ++i;
            }
        }
    } else if (p.mnemonic == "SM") {
        // A single symbol character, or nothing to switch symbols off.
        if (job_.has(i) && is_graphic(job_[i]) && job_[i] != ';') {
            p.params.push_back({job_.text(i, i + 1), std::nullopt});
            ++i;
        }
        if (job_.has(i) && job_[i] == ';') {
            p.terminated = true;
            ++i;
        }
    } else {
        parse_parameters(p, i);
    }

    // Changed only after parsing, so the parameters of MS are read like those of any other
    // command.
    if (p.mnemonic == "MS") p.kind = Kind::DeviceCommand;
    p.length = i - at;
    p.text = job_.text(at, i);
    return p;
}

// Works in two steps: it first finds where the parameters end, then splits that text. On return
// `i` is past the ';', or at the first byte that is not part of the command.
void PieceReader::parse_parameters(Piece& p, std::size_t& i)
{
    const std::size_t start = i;
    while (within(start, i)) {
        const std::uint8_t c = job_[i];
        // Quoted text is passed over whole, so a ';' or a letter inside it does not end the
        // command.
        if (c == '"') {
            std::size_t j = i + 1;
            while (within(start, j) && job_[j] != '"' && job_[j] != kEsc) ++j;
            if (!job_.has(j)) {
                p.truncated = true;
                i = j;
                break;
            }
            if (job_[j] == kEsc) {  // an escape never sits inside quoted text of this job
                p.malformed = true;
                p.note = "quoted text not closed";
                i = j;
                break;
            }
            i = j + 1;
            continue;
        }
        if (is_digit(c) || c == '+' || c == '-' || c == '.' || c == ',' || is_space(c)) {
            ++i;
            continue;
        }
        // Anything else ends the list, be it the ';' or the first letter of the next command.
        break;
    }
    std::size_t end = i;
    if (job_.has(i) && job_[i] == ';') {
        p.terminated = true;
        ++i;
    } else if (!p.truncated && !p.malformed) {
        // White space before the next command is a separator, not part of this one.
        while (end > start && is_space(job_[end - 1])) --end;
        // In "PU10 PD" the piece ends after "10", and the space becomes a Separator piece.
        i = end;
    }

    // Split at commas and white space; a sign after a digit starts a new number.
    const std::string region = job_.text(start, end);
    std::size_t k = 0;
    // The two flags keep empty parameters in place: "1,,3" gives 1, an empty one and 3, and "1,"
    // gives 1 and an empty one. No text at all gives none.
    bool after_comma = false;
    bool have_token = false;
    while (k < region.size()) {
        const char c = region[k];
        if (is_space(static_cast<std::uint8_t>(c))) {
            ++k;
            continue;
        }
        if (c == ',') {
            if (!have_token) p.params.push_back({});
            have_token = false;
            after_comma = true;
            ++k;
            continue;
        }
        const std::size_t t = k;
        if (c == '"') {
            const std::size_t close = region.find('"', k + 1);
            k = close == std::string::npos ? region.size() : close + 1;
        } else {
            // The first character is taken unseen, so a leading sign stays with its number and
            // region[k - 1] is always inside this token. "10-20" splits into 10 and -20.
            ++k;
            while (k < region.size() && region[k] != ',' && !is_space(static_cast<std::uint8_t>(region[k])) &&
                   region[k] != '"' &&
                   !((region[k] == '-' || region[k] == '+') &&
                     (is_digit(static_cast<std::uint8_t>(region[k - 1])) || region[k - 1] == '.')))
                ++k;
        }
        Param param;
        param.text = region.substr(t, k - t);
        // Quoted text keeps its quotes and gets no value.
        param.value = parse_number(param.text);
        p.params.push_back(std::move(param));
        have_token = true;
        after_comma = false;
    }
    if (after_comma) p.params.push_back({});
}

// Only the current terminator ends a label properly, so a ';' is ordinary text. An ESC stops it as
// well and is left for the next piece.
void PieceReader::parse_label(Piece& p, std::size_t& i)
{
    const std::size_t start = i;
    while (within(start, i) && job_[i] != label_terminator_ && job_[i] != kEsc) ++i;
    p.params.push_back({job_.text(start, i), std::nullopt});
    if (!job_.has(i)) {
        p.truncated = true;
    } else if (job_[i] == label_terminator_) {
        p.terminated = true;
        ++i;
    } else {
        p.malformed = true;
        p.note = "label not ended";
    }
}

// Reads a run of encoded numbers mixed with flags. Digits come lowest first, and a separate byte
// range marks the last one. Without the 7-bit flag, 100 is doubled to 200 = 8 + 3 * 64 and stands
// as the bytes 71 and 194; with it, 200 = 8 + 6 * 32 gives 71 and 101. The flags lie below 63, so
// they cannot be taken for digits.
void PieceReader::parse_pe(Piece& p, std::size_t& i)
{
    PeRun run;
    // Says what the next finished number means. A pen or fraction number uses it up, and
    // coordinates are expected again.
    enum class Await { Coordinate, Pen, Fraction } await = Await::Coordinate;
    bool seven = false;
    bool have_x = false;
    long x = 0;
    std::uint64_t acc = 0;
    int shift = 0;
    bool in_number = false;
    bool pen_up = false;
    bool absolute = false;
    long fraction_bits = 0;
    std::string problem;

    while (within(p.offset, i)) {
        const std::uint8_t raw = job_[i];
        if (raw == ';') {
            p.terminated = true;
            ++i;
            break;
        }
        // Not consumed, so that the escape is read as a piece of its own.
        if (raw == kEsc) {
            problem = "run not closed by ';'";
            break;
        }
        // After the 7-bit flag the eighth bit of every byte is ignored.
        const std::uint8_t c = seven ? static_cast<std::uint8_t>(raw & 0x7F) : raw;
        if (seven && c == ';') {
            p.terminated = true;
            ++i;
            break;
        }
        int digit = -1;
        bool last = false;
        if (seven) {
            if (c >= 63 && c <= 94) digit = c - 63;
            else if (c >= 95 && c <= 126) { digit = c - 95; last = true; }
        } else {
            if (c >= 63 && c <= 126) digit = c - 63;
            else if (c >= 191 && c <= 254) { digit = c - 191; last = true; }
        }
        ++i;

        if (digit >= 0) {
            // Stops before a digit would be shifted out of the 64 bits. Later digits are dropped,
            // but reading goes on to the last one so that the run stays in step.
            if (shift <= 56) acc |= static_cast<std::uint64_t>(digit) << shift;
            else if (problem.empty()) problem = "encoded number too long";
            shift += seven ? 5 : 6;
            in_number = true;
            if (!last) continue;
            const long v = pe_value(acc);
            acc = 0;
            shift = 0;
            in_number = false;
            if (await == Await::Pen) {
                run.items.push_back({PeItem::Type::SelectPen, v, 0});
                await = Await::Coordinate;
            } else if (await == Await::Fraction) {
                run.items.push_back({PeItem::Type::FractionBits, v, 0});
                // The item keeps the number as read, while the points get the bounded one.
                fraction_bits = std::clamp(v, -62L, 62L);
                await = Await::Coordinate;
            } else if (!have_x) {
                x = v;
                have_x = true;
            } else {
                // The pen-up and absolute flags hold for one pair and are then cleared; the
                // fraction bits stay until changed.
                run.items.push_back({PeItem::Type::Pair, x, v});
                run.points.push_back({x, v, pen_up, absolute, fraction_bits});
                have_x = false;
                pen_up = false;
                absolute = false;
            }
            continue;
        }

        // Flags are recognised with or without their eighth bit.
        const auto flag = static_cast<char>(c & 0x7F);
        if (flag == ':' || flag == '<' || flag == '>' || flag == '=' || flag == '7') {
            // A flag in the middle of a value drops the unfinished part, and the run goes on from
            // the flag.
            if (in_number || have_x || await != Await::Coordinate) {
                if (problem.empty()) problem = "flag inside a value";
                in_number = false;
                acc = 0;
                shift = 0;
                have_x = false;
                await = Await::Coordinate;
            }
            switch (flag) {
            case '7':
                // Holds from the next byte to the end of the run; nothing switches it off.
                seven = true;
                run.seven_bit = true;
                run.items.push_back({PeItem::Type::SevenBit, 0, 0});
                break;
            case ':': await = Await::Pen; break;
            case '>': await = Await::Fraction; break;
            case '<':
                pen_up = true;
                run.items.push_back({PeItem::Type::PenUp, 0, 0});
                break;
            default:
                absolute = true;
                run.items.push_back({PeItem::Type::Absolute, 0, 0});
                break;
            }
            continue;
        }
        // Other bytes, such as line ends, are counted and passed over without breaking off a
        // number in progress.
        ++run.ignored_bytes;
    }

    // A run cut off by the end of the job is truncated; stopping inside a value is then not
    // reported as a problem too.
    if (!p.terminated && !job_.has(i))
        p.truncated = true;
    else if (problem.empty() && (in_number || have_x || await != Await::Coordinate))
        problem = "run ends inside a value";
    if (!problem.empty()) {
        p.malformed = true;
        p.note = problem;
    }
    // Stored even when the run is malformed, so the points read before the problem remain usable.
    p.pe = std::move(run);
}

}  // namespace trv8::decoder

// One decoded piece of a plotter job byte stream, and the types it is made of.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trv8::decoder {

enum class Kind {
    Uel,             // <ESC>%-12345X, the universal exit that frames PJL
    Pjl,             // one "@PJL ..." line, line end included
    DeviceEscape,    // <ESC><DC2>payload<ESC><SP>, or the short form <ESC><DC2>payload<SP>
    DeviceCommand,   // the device's own "MS-1,...;" commands
    Hpgl,            // one HP-GL/2 command, polyline-encoded "PE" runs included
    Separator,       // stray ';' and white space between HP-GL/2 commands
    Escape,          // a PCL/RTL escape without bulk data (parameterised or two-character)
    RasterTransfer,  // <ESC>*b#W / <ESC>*b#V with its row or plane bytes
    ImageConfig,     // <ESC>*v#W configure image data with its bytes
    Unknown,         // bytes that start nothing this decoder knows
};

std::string_view kind_name(Kind kind);
std::ostream& operator<<(std::ostream& out, Kind kind);

// One HP-GL/2 parameter as written between separators.
struct Param {
    std::string text;             // without the separators; empty for an omitted parameter
    std::optional<double> value;  // set when the text is a number
    bool is_integer() const;      // a number written without a decimal point
};

// A coordinate pair of a polyline-encoded run, with the flags that preceded it.
struct PePoint {
    long x = 0;                 // as encoded; divide by 2^fraction_bits for the real value
    long y = 0;
    bool pen_up = false;        // '<' preceded the pair
    bool absolute = false;      // '=' preceded the pair
    long fraction_bits = 0;     // from the last '>' flag of the run
    double real_x() const;
    double real_y() const;
    friend bool operator==(const PePoint&, const PePoint&) = default;
};
std::ostream& operator<<(std::ostream& out, const PePoint& point);

// Everything a polyline-encoded run says, in the order it says it.
struct PeItem {
    enum class Type { SevenBit, SelectPen, FractionBits, PenUp, Absolute, Pair };
    Type type = Type::Pair;
    long a = 0;  // pen, fraction bits, or x
    long b = 0;  // y
    friend bool operator==(const PeItem&, const PeItem&) = default;
};

struct PeRun {
    std::vector<PeItem> items;
    std::vector<PePoint> points;   // the Pair items with their flags folded in
    bool seven_bit = false;        // a '7' flag switched the run to base 32
    std::size_t ignored_bytes = 0; // spaces, control and other bytes the language skips
};

// One value + parameter character pair of a PCL/RTL escape.
struct EscParam {
    std::string value_text;  // as written, sign included; empty when the value is omitted
    double value = 0;        // 0 when omitted
    char letter = 0;         // as written: lower case combines, upper case ends the escape
    std::size_t data_count = 0;  // bytes carried after this parameter (W/V transfers and the like)
    char upper() const;      // the letter in upper case
};

struct RasterInfo {
    char form = 'W';          // 'W' row transfer, 'V' plane transfer
    std::size_t count = 0;    // byte count named by the escape
    int method = 0;           // compression method in effect for this transfer
    std::optional<std::size_t> row_length;  // decoded length, methods 0 and 2 only
};

// Configure image data, short form fields.
struct ImageConfig {
    std::uint8_t color_space = 0;
    std::uint8_t encoding = 0;        // pixel encoding mode
    std::uint8_t bits_per_index = 0;
    std::array<std::uint8_t, 3> bits_per_primary{};
    bool long_form = false;           // 18 bytes: reference values follow the short fields
};

// A palette entry assigned by <ESC>*v#I, with the components set before it.
struct PaletteEntry {
    long index = 0;
    long a = 0, b = 0, c = 0;  // first, second, third colour component
    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

struct Piece {
    Kind kind = Kind::Unknown;
    std::size_t offset = 0;   // first byte of the piece in the job
    std::size_t length = 0;   // bytes covered, bulk data included
    bool truncated = false;   // the job ended inside this piece
    bool malformed = false;   // the syntax broke before the job ended; see note
    std::string note;

    std::string text;                // the bytes as written, without the bulk data below
    std::vector<std::uint8_t> data;  // bulk data carried by an escape (raster row, image configuration)

    // Hpgl and DeviceCommand
    std::string mnemonic;       // upper case
    std::vector<Param> params;  // for LB and the like, one parameter holding the text
    bool terminated = false;    // closed by ';' (or by the label terminator)
    std::optional<PeRun> pe;    // for "PE"

    // DeviceEscape
    std::string payload;
    bool short_form = false;

    // Uel, Escape, RasterTransfer, ImageConfig
    char esc_char = 0;          // parameterised character ('*', '%', '&' ...), or the final
                                // character of a two-character escape ('E')
    char esc_group = 0;         // group character ('b', 'r' ...), 0 when absent
    std::vector<EscParam> esc_params;
    std::optional<RasterInfo> raster;
    std::optional<ImageConfig> image_config;
    std::vector<PaletteEntry> palette;  // entries assigned by this escape

    // Assertion helpers.
    bool is_hpgl(std::string_view mnemonic_upper) const;
    std::vector<long> ints() const;      // numeric parameters only; reals rounded to nearest
    std::vector<double> reals() const;   // numeric parameters only
    std::string param_text() const;      // parameters as written, terminator excluded
    const std::vector<PePoint>& pe_points() const;  // empty unless a PE run

    std::string pjl_text() const;        // the PJL line without its line end
    std::string pjl_command() const;     // first word after "@PJL" ("SET", "JOB" ...), upper case
    std::optional<std::string> pjl_setting(std::string_view key) const;  // KEY=VALUE, quotes removed

    std::string esc_prefix() const;      // "*b", "%", "&a", "E" ...
    // The prefix matches and a parameter has that letter (case-blind); letter 0 asks for an
    // escape without parameters, such as "E".
    bool is_escape(std::string_view prefix, char letter) const;
    std::optional<double> esc_value(char letter) const;           // first parameter with that letter
};

std::ostream& operator<<(std::ostream& out, const Piece& piece);

}  // namespace trv8::decoder

/*
 * Checks a finished job as text: unexpected_pjl first tests the opening and number of UELs, then
 * walks the PJL lines after each one, passing them through allowed_line and, for SET lines,
 * allowed_setting. The first mismatch ends the check. Answers cut from the job point into the
 * caller's text, so that text must outlive them.
 */
#include "job_pjl_check.h"

#include <algorithm>
#include <array>

namespace trv8::fuzz {

namespace {

constexpr std::string_view uel = "\x1b%-12345X";
// A job opens its frame, closes it, and ends with a language reset: three UELs, no more.
constexpr std::size_t uels_in_a_job = 3;

// True for empty text: USERCODE relies on this for "", while the other settings rule out an empty
// value themselves.
bool all_of(std::string_view text, bool (*allowed)(char)) { return std::all_of(text.begin(), text.end(), allowed); }
bool word_char(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

bool allowed_setting(std::string_view name, std::string_view value) {
    if (name == "USERCODE") {
        // The user code goes between quotes: up to eight digits, possibly none.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') return false;
        // Only the outer quotes come off, so `"1" @PJL SET X=1"` leaves `1" @PJL SET X=1`, which
        // fails the digit test.
        std::string_view code = value.substr(1, value.size() - 2);
        return code.size() <= 8 && all_of(code, digit);
    }
    if (name == "FOLDWIDTH") return !value.empty() && all_of(value, digit);
    constexpr std::array<std::string_view, 6> word_settings = {"STAMP", "PRINTERSTAMP", "COPIERSTAMP",
                                                               "COPIERFOLD", "OUTBIN", "FOLD"};
    return std::find(word_settings.begin(), word_settings.end(), name) != word_settings.end() && !value.empty() &&
           all_of(value, word_char);
}

bool allowed_line(std::string_view line) {
    constexpr std::array<std::string_view, 5> fixed = {"@PJL", "@PJL JOB", "@PJL ENTER LANGUAGE=GL2", "@PJL EOJ",
                                                       "@PJL RESET"};
    if (std::find(fixed.begin(), fixed.end(), line) != fixed.end()) return true;
    constexpr std::string_view set = "@PJL SET ";
    if (!line.starts_with(set)) return false;
    line.remove_prefix(set.size());
    // Splits at the first '='; a later one stays in the value, where no setting allows it.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return false;
    return allowed_setting(line.substr(0, equals), line.substr(equals + 1));
}

std::size_t count_of(std::string_view job, std::string_view piece) {
    std::size_t count = 0;
    for (std::size_t at = job.find(piece); at != std::string_view::npos; at = job.find(piece, at + 1)) ++count;
    return count;
}

}  // namespace

std::string_view unexpected_pjl(std::string_view job) {
    // Answers at most nine characters, the length of a UEL. An empty job gives an empty view, the
    // same as a good one.
    if (!job.starts_with(uel)) return job.substr(0, uel.size());
    if (count_of(job, uel) != uels_in_a_job) return uel;
    // Every line of the two PJL blocks, each "\r\n"-ended, up to the language switch or the next UEL.
    for (std::size_t start = job.find(uel); start != std::string_view::npos; start = job.find(uel, start + 1)) {
        std::string_view block = job.substr(start + uel.size());
        while (block.starts_with("@PJL")) {
            const std::size_t end = block.find("\r\n");
            // A line without its ending is reported together with the rest of the job.
            if (end == std::string_view::npos) return block;
            const std::string_view line = block.substr(0, end);
            if (!allowed_line(line)) return line;
            // Plot data follows the language switch, so the scan resumes at the next UEL.
            if (line.starts_with("@PJL ENTER LANGUAGE")) break;
            block.remove_prefix(end + 2);
        }
    }
    return {};
}

}  // namespace trv8::fuzz

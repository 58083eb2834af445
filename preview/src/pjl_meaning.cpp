/*
 * Turns one PJL line into a short phrase for a summary. The command is looked at first, and for
 * SET the known settings are then tried in a fixed order, the first one present giving the phrase.
 * Tray, fold, language and on/off values are compared in upper case, and a value that is not
 * recognised is shown as it was written.
 */
#include "pjl_meaning.h"

#include <map>

namespace trv8::preview {

namespace {

std::string upper(std::string s)
{
    // Only ASCII letters change, so the result does not depend on the locale.
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string on_off(const std::string& value)
{
    return upper(value) == "ON" ? "on" : upper(value) == "OFF" ? "off" : value;
}

std::string tray(const std::string& bin)
{
    // Keys must be in upper case, because the lookup converts the value first. The table is built
    // once, on the first call.
    static const std::map<std::string, std::string> names = {
        {"UPPER", "upper tray"},
        {"LOWER", "lower tray"},
        {"INNER", "inner tray"},
        {"FINISHERPROOF", "finisher upper tray"},
        {"FINISHERSHIFT", "finisher tray"},
        {"FINISHERFOLD", "the folder, folding as set there"},
    };
    const auto found = names.find(upper(bin));
    return found != names.end() ? found->second : bin;
}

std::string fold(const std::string& kind)
{
    static const std::map<std::string, std::string> names = {
        {"OFF", "no folding"},
        {"BASIC", "basic fold"},
        {"BAG", "drawing-bag fold"},
        {"FILE", "file fold"},
        {"ZIGZAG", "zigzag fold of a long sheet"},
        {"ZIGZAGFILE", "zigzag fold of a long sheet for filing"},
        {"ZIGZAGCUSTOM1", "special zigzag fold 1"},
        {"ZIGZAGCUSTOM2", "special zigzag fold 2"},
        {"CUSTOM1", "special fold 1"},
        {"CUSTOM2", "special fold 2"},
        {"PROGRAM1", "program fold 1"},
        {"PROGRAM2", "program fold 2"},
        {"PROGRAM3", "program fold 3"},
        {"PROGRAM4", "program fold 4"},
    };
    const auto found = names.find(upper(kind));
    // The fallback returns the value in its own spelling, not the upper-case copy used for the
    // search.
    return found != names.end() ? found->second : kind;
}

std::string language(const std::string& name)
{
    return upper(name) == "GL2" ? "HP-GL/2" : upper(name) == "RTL" ? "RTL" : name;
}

}  // namespace

std::string pjl_meaning(const decoder::Piece& line)
{
    const std::string command = line.pjl_command();
    // Tested first, since an empty command would otherwise end up as "PJL " with nothing after it.
    if (command.empty()) return "PJL frame";
    if (command == "JOB") return "job begins";
    if (command == "EOJ") return "job ends";
    if (command == "RESET") return "printer reset";
    // A missing LANGUAGE shows as "printer language: ?".
    if (command == "ENTER") return "printer language: " + language(line.pjl_setting("LANGUAGE").value_or("?"));
    if (command != "SET") return "PJL " + command;
    // From here on the command is SET. A line holding both OUTBIN and FOLD would be described by
    // its tray alone, as that is tried earlier.
    if (auto v = line.pjl_setting("USERCODE")) return "user code: " + (v->empty() ? std::string("(empty)") : *v);
    if (auto v = line.pjl_setting("OUTBIN")) return "output tray: " + tray(*v);
    if (auto v = line.pjl_setting("COPIERFOLD")) return "folding by the copier's folder: " + on_off(*v);
    // The width is compared and shown as text: "420" gives "folding line every 420 mm", and only
    // exactly "0" means none.
    if (auto v = line.pjl_setting("FOLDWIDTH"))
        return *v == "0" ? "folding line: none set" : "folding line every " + *v + " mm";
    if (auto v = line.pjl_setting("FOLD")) return "folding: " + fold(*v);
    if (auto v = line.pjl_setting("STAMP")) return "folder stamp: " + on_off(*v);
    if (auto v = line.pjl_setting("PRINTERSTAMP")) return "printer stamp: " + on_off(*v);
    if (auto v = line.pjl_setting("COPIERSTAMP")) return "copier stamp: " + on_off(*v);
    return "setting not known to the summary";
}

}  // namespace trv8::preview

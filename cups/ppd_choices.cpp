/*
 * Finds what a job selects from a queue's PPD: the model entry, and a choice for the model's
 * options. The job's option string is first reduced to keywords the PPD knows, then CUPS marks the
 * PPD's defaults and the job's values over them, and the marks are read back option by option. A
 * PPD that can't be opened or has no model entry throws; job options that match nothing are
 * dropped without a message.
 */
#include "ppd_choices.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include <cups/cups.h>
#include <cups/ppd.h>

#include "ppd_writer.h"

namespace trv8::cups {

namespace {

// Lets unique_ptr close the PPD on every way out, also when model_entry throws.
struct Ppd_Close {
    void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};
using Ppd_File = std::unique_ptr<ppd_file_t, Ppd_Close>;

Ppd_File open_ppd(const std::filesystem::path& path) {
    Ppd_File ppd(ppdOpenFile(path.c_str()));
    if (!ppd) {
        int line = 0;
        // The status and line belong to the latest PPD opened, so they are read straight after the
        // failure.
        ppd_status_t status = ppdLastError(&line);
        throw std::runtime_error(path.string() + ":" + std::to_string(line) + ": " + ppdErrorString(status));
    }
    return ppd;
}

std::string model_entry(ppd_file_t* ppd, const std::filesystem::path& path) {
    ppd_attr_t* attr = ppdFindAttr(ppd, model_entry_keyword, nullptr);
    if (!attr || !attr->value || !*attr->value)
        throw std::runtime_error(path.string() + ": no *" + std::string(model_entry_keyword) +
                                 " (the PPD is not one of this driver's)");
    return attr->value;
}

// The value of a marked custom choice, from its one parameter.
std::string custom_choice(ppd_file_t* ppd, const printing::Print_Option& option) {
    ppd_coption_t* coption = ppdFindCustomOption(ppd, option.keyword.c_str());
    ppd_cparam_t* param = coption ? ppdFirstCustomParam(coption) : nullptr;
    if (!param) return "Custom";
    switch (param->type) {
        // A custom value of 5 becomes "Custom.5".
        case PPD_CUSTOM_INT: return "Custom." + std::to_string(param->current.custom_int);
        case PPD_CUSTOM_PASSCODE:
        case PPD_CUSTOM_PASSWORD:
        case PPD_CUSTOM_STRING:
            return "Custom." + std::string(param->current.custom_string ? param->current.custom_string : "");
        default: return "Custom";
    }
}

// Goes through the options in the model's order, so the first option that has the choice wins,
// whatever the order of the keywords. The answer points into `options` and is null when nothing
// matches.
const printing::Print_Option* option_with_choice(const std::vector<printing::Print_Option>& options,
                                                 std::initializer_list<std::string_view> keywords,
                                                 const std::string& choice) {
    for (const printing::Print_Option& o : options)
        for (std::string_view k : keywords)
            if (o.keyword == k && o.find(choice)) return &o;
    return nullptr;
}

// One part of a job's media: a size, source or media type of the PPD, or a size by its PWG
// or legacy name ("iso_a4_210x297mm", "a4").
int add_media(const std::string& part, const std::vector<printing::Print_Option>& model_options, int count,
              cups_option_t** out) {
    // The PPD's own choice names go before the standard size names.
    if (auto* o = option_with_choice(model_options, {"PageSize", "InputSlot", "MediaType"}, part))
        return cupsAddOption(o->keyword.c_str(), part.c_str(), count, out);
    pwg_media_t* pwg = pwgMediaForPWG(part.c_str());
    if (!pwg) pwg = pwgMediaForLegacy(part.c_str());
    // "iso_a4_210x297mm" is known to CUPS as the PPD size A4, and becomes PageSize=A4 only if the
    // model offers that size. Otherwise the count goes back unchanged and the part is dropped.
    if (pwg && pwg->ppd && option_with_choice(model_options, {"PageSize"}, pwg->ppd))
        return cupsAddOption("PageSize", pwg->ppd, count, out);
    return count;
}

// The job's options as the PPD's own keywords: the model's options as given, and the two
// IPP names that stand for them (media, mirror). Everything else is left out: libcups 2.4
// builds its PPD cache for the other IPP names (print-color-mode, sides, ...) and leaks part
// of it, and cupsd has already turned print-color-mode into ColorModel.
int ppd_options_of(int count, cups_option_t* options, const std::vector<printing::Print_Option>& model_options,
                   cups_option_t** out) {
    int added = 0;
    for (int i = 0; i < count; ++i) {
        std::string name = options[i].name, value = options[i].value ? options[i].value : "";
        bool own = std::any_of(model_options.begin(), model_options.end(),
                               [&](const printing::Print_Option& o) { return o.keyword == name; });
        if (own) {
            // cupsAddOption may move the array behind `out` and answers the new count, so both
            // must be carried on. A keyword added again replaces its earlier value, so the later
            // one wins.
            added = cupsAddOption(name.c_str(), value.c_str(), added, out);
        } else if (name == "mirror") {
            bool on = value.empty() || value == "true" || value == "yes" || value == "on";
            added = cupsAddOption("MirrorPrint", on ? "True" : "False", added, out);
        } else if (name == "media") {
            // "A4,Roll" gives "A4" (at 0, end 2) and then "Roll" (at 3), where min turns the
            // missing comma into the end of the text; at is then 8, past the size of 7, and the
            // loop ends.
            for (std::size_t at = 0; at <= value.size();) {
                std::size_t end = std::min(value.find(',', at), value.size());
                added = add_media(value.substr(at, end - at), model_options, added, out);
                at = end + 1;
            }
        }
    }
    return added;
}

}  // namespace

// The PPD closes at the end of this statement, so model_entry answers a copy of the text and not a
// pointer into the PPD.
std::string ppd_model_entry(const std::filesystem::path& ppd) { return model_entry(open_ppd(ppd).get(), ppd); }

Job_Choices job_choices(const std::filesystem::path& path, const std::string& options,
                        const std::vector<printing::Print_Option>& model_options) {
    Ppd_File ppd = open_ppd(path);
    Job_Choices job{model_entry(ppd.get(), path), {}};
    cups_option_t* parsed = nullptr;
    int count = cupsParseOptions(options.c_str(), 0, &parsed);
    cups_option_t* ppd_options = nullptr;
    int ppd_count = ppd_options_of(count, parsed, model_options, &ppd_options);
    // The reduced list holds its own copies of names and values, so the parsed one can go.
    cupsFreeOptions(count, parsed);
    // Defaults are marked first, as marking them clears earlier marks and would undo the job's
    // choices.
    ppdMarkDefaults(ppd.get());
    cupsMarkOptions(ppd.get(), ppd_count, ppd_options);
    cupsFreeOptions(ppd_count, ppd_options);
    for (const printing::Print_Option& option : model_options) {
        ppd_choice_t* marked = ppdFindMarkedChoice(ppd.get(), option.keyword.c_str());
        // An option without a mark in the PPD is left out, so there may be fewer choices than
        // model options.
        if (!marked) continue;
        std::string choice = marked->choice;
        job.choices.emplace_back(option.keyword, choice == "Custom" ? custom_choice(ppd.get(), option) : choice);
    }
    return job;
}

}  // namespace trv8::cups

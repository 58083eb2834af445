#include "ppd_choices.h"

#include <memory>
#include <stdexcept>

#include <cups/cups.h>
#include <cups/ppd.h>

#include "ppd_writer.h"

namespace trv8::cups {

namespace {

struct Ppd_Close {
    void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};
using Ppd_File = std::unique_ptr<ppd_file_t, Ppd_Close>;

Ppd_File open_ppd(const std::filesystem::path& path) {
    Ppd_File ppd(ppdOpenFile(path.c_str()));
    if (!ppd) {
        int line = 0;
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
        case PPD_CUSTOM_INT: return "Custom." + std::to_string(param->current.custom_int);
        case PPD_CUSTOM_PASSCODE:
        case PPD_CUSTOM_PASSWORD:
        case PPD_CUSTOM_STRING:
            return "Custom." + std::string(param->current.custom_string ? param->current.custom_string : "");
        default: return "Custom";
    }
}

}  // namespace

std::string ppd_model_entry(const std::filesystem::path& ppd) { return model_entry(open_ppd(ppd).get(), ppd); }

Job_Choices job_choices(const std::filesystem::path& path, const std::string& options,
                        const std::vector<printing::Print_Option>& model_options) {
    Ppd_File ppd = open_ppd(path);
    Job_Choices job{model_entry(ppd.get(), path), {}};
    cups_option_t* parsed = nullptr;
    int count = cupsParseOptions(options.c_str(), 0, &parsed);
    ppdMarkDefaults(ppd.get());
    cupsMarkOptions(ppd.get(), count, parsed);
    cupsFreeOptions(count, parsed);
    for (const printing::Print_Option& option : model_options) {
        ppd_choice_t* marked = ppdFindMarkedChoice(ppd.get(), option.keyword.c_str());
        if (!marked) continue;
        std::string choice = marked->choice;
        job.choices.emplace_back(option.keyword, choice == "Custom" ? custom_choice(ppd.get(), option) : choice);
    }
    return job;
}

}  // namespace trv8::cups

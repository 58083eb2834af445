#include "paper_sources.h"

#include "description/custom_settings_schema.h"
#include "jobticket/job_conditions.h"
#include "jobticket/model_option_tables.h"

namespace trv8::printer_app {

std::vector<Paper_Source> paper_sources(const Model& model) {
    Custom_Settings settings;
    settings.device_id = model.device_id;
    settings.can_do_orb = static_cast<std::int32_t>(model.stored_long(setting_key::CanDoOrb));
    const std::int32_t count = jobticket::paper_source_count(model.device_id);
    std::vector<Paper_Source> sources;
    int rolls = 0, bypasses = 0, trays = 0;
    for (std::int32_t index = 0; index < count && sources.size() < max_paper_sources; ++index) {
        Job_Inputs inputs;
        inputs.source_index = index;
        const jobticket::Job_Conditions where = jobticket::job_conditions(settings, inputs);
        Paper_Source source{index, {}, where.roll_source};
        if (where.roll_source) source.keyword = "roll-" + std::to_string(++rolls);
        else if (where.bypass_source)
            source.keyword = ++bypasses == 1 ? "by-pass-tray" : "by-pass-tray-" + std::to_string(bypasses);
        else source.keyword = "tray-" + std::to_string(++trays);
        sources.push_back(source);
    }
    return sources;
}

const Paper_Source* find_source(const std::vector<Paper_Source>& sources, std::string_view keyword) {
    for (const Paper_Source& source : sources)
        if (source.keyword == keyword) return &source;
    return nullptr;
}

const Paper_Source* find_source_index(const std::vector<Paper_Source>& sources, int index) {
    for (const Paper_Source& source : sources)
        if (source.index == index) return &source;
    return nullptr;
}

}  // namespace trv8::printer_app

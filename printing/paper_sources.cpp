/*
 * Lists a model's paper sources by asking job_conditions about each source index in turn, as if a
 * job had chosen it, and sorting the answer into roll, bypass or sheet. Each kind has its own
 * counter.
 */
#include "printing/paper_sources.h"

#include "description/custom_settings_schema.h"
#include "jobticket/job_conditions.h"
#include "jobticket/model_option_tables.h"
#include "jobticket/read_job_inputs.h"
#include "printing/model_settings.h"

namespace trv8::printing {

std::vector<Model_Source> model_paper_sources(const HT_Std_Plotter_Definition& model) {
    Custom_Settings settings;
    settings.device_id = static_cast<std::int32_t>(stored_long(model, setting_key::Device_ID));
    settings.can_do_orb = static_cast<std::int32_t>(stored_long(model, setting_key::CanDoOrb));
    int rolls = 0, bypasses = 0, sheets = 0;
    std::vector<Model_Source> sources;
    for (std::int32_t i = 0; i < jobticket::paper_source_count(settings.device_id); ++i) {
        Job_Inputs inputs;
        inputs.source_index = i;
        jobticket::Job_Conditions where = jobticket::job_conditions(settings, inputs);
        // The name uses the index from 0, the number counts from 1 within the kind: if P0 is a
        // roll and P1 a sheet source, both have number 1.
        Model_Source source{std::to_string(i).insert(0, 1, 'P'), Source_Kind::sheet, 0};
        if (where.roll_source) source.kind = Source_Kind::roll, source.number = ++rolls;
        else if (where.bypass_source) source.kind = Source_Kind::bypass, source.number = ++bypasses;
        else source.number = ++sheets;
        sources.push_back(source);
    }
    return sources;
}

}  // namespace trv8::printing

#include "printer_model.h"

#include "ipp_keyword.h"
#include "jobticket/read_job_inputs.h"
#include "media_names.h"

namespace trv8::printer_app {

std::vector<Media_Type> media_types(const Model& model) {
    std::vector<Media_Type> types;
    for (std::u16string_view name : jobticket::standard_roll_names(model.device_id))
        types.push_back({keyword_text(name), std::u16string(name)});
    types.push_back({"other", u"Other"});
    return types;
}

Printer_Model::Printer_Model(const Model& m)
    : model(&m), sources(paper_sources(m)), types(media_types(m)), trays(output_tray_choices(m.device_id)) {
    for (const Media_Size& size : m.sizes) media.push_back(pwg_media_name(size));
}

}  // namespace trv8::printer_app

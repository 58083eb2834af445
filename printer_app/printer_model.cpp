#include "printer_model.h"

#include "jobticket/read_job_inputs.h"
#include "media_names.h"

namespace trv8::printer_app {

namespace {

// "Roll_Standard1" as the keyword "roll-standard1".
std::string type_keyword(std::u16string_view name) {
    std::string keyword;
    for (char16_t c : name) {
        if (c >= u'A' && c <= u'Z') keyword += static_cast<char>(c - u'A' + 'a');
        else if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) keyword += static_cast<char>(c);
        else keyword += '-';
    }
    return keyword;
}

}  // namespace

std::vector<Media_Type> media_types(const Model& model) {
    std::vector<Media_Type> types;
    for (std::u16string_view name : jobticket::standard_roll_names(model.device_id))
        types.push_back({type_keyword(name), std::u16string(name)});
    types.push_back({"other", u"Other"});
    return types;
}

Printer_Model::Printer_Model(const Model& m)
    : model(&m), sources(paper_sources(m)), types(media_types(m)), trays(output_tray_choices(m.device_id)) {
    for (const Media_Size& size : m.sizes) media.push_back(pwg_media_name(size));
}

}  // namespace trv8::printer_app

/*
 * Gathers a model's keyword lists in one object, each derived from the model's own options, sizes
 * or sources; an option the model does not offer leaves its list empty.
 */
#include "printer_model.h"

#include "host/ht_string.h"
#include "ipp_keyword.h"
#include "media_names.h"

namespace trv8::printer_app {

std::vector<Media_Type> media_types(const Model& model) {
    std::vector<Media_Type> types;
    if (const printing::Print_Option* option = model.option("MediaType"))
        for (const printing::Print_Choice& choice : option->choices)
            types.push_back({keyword_text(HT_Utf16(choice.keyword)), choice.keyword});
    return types;
}

namespace {

std::vector<Option_Choice> output_bins(const Model& model) {
    const printing::Print_Option* tray = model.option("OutputBin");
    return tray ? ipp_choices(*tray) : std::vector<Option_Choice>{};
}

}  // namespace

// Keeps a pointer to `m`, which therefore has to outlive this object; media[i] belongs to
// sizes[i].
Printer_Model::Printer_Model(const Model& m)
    : model(&m), sources(paper_sources(m)), types(media_types(m)), trays(output_bins(m)) {
    for (const Media_Size& size : m.sizes) media.push_back(pwg_media_name(size));
}

}  // namespace trv8::printer_app

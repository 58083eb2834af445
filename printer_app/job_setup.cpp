/*
 * Translates PAPPL's job options into the size, raster entry, resolution, copies and option
 * choices of one job. Each helper finds the model's counterpart of one option; where the job
 * leaves an option open, no choice is added and the model's stored value stands, and a value the
 * model lacks throws Setting_Error. The result points into the Printer_Model, which must outlive
 * it.
 */
#include "job_setup.h"

#include "media_names.h"

namespace trv8::printer_app {

namespace {

// Returns the model's own element and not a copy: job_setup works out the size's index from its
// address.
const Media_Size& chosen_size(const Printer_Model& printer_model, const pappl_media_col_t& media) {
    const Media_Size* size = find_media(*printer_model.model, media.size_name, media.size_width, media.size_length);
    if (!size) throw Setting_Error(std::string("media: the model has no media size \"") + media.size_name + "\"");
    return *size;
}

// The source's InputSlot choice; none for the model's stored source.
void choose_source(const Printer_Model& printer_model, const Ready_Media& ready, const pappl_media_col_t& media,
                   const std::string& size_name, printing::Option_Choices& choices) {
    if (!media.source[0] || std::string_view(media.source) == "auto") {
        // The first source in the printer's order wins: with A1 on the first roll and A0 on the
        // second and third, an A0 job takes the second. A ready source the model does not know is
        // passed over.
        for (const auto& [source_keyword, ready_size] : ready)
            if (ready_size == size_name)
                if (const Paper_Source* source = find_source(printer_model.sources, source_keyword)) {
                    choices.emplace_back("InputSlot", source->choice);
                    return;
                }
        return;
    }
    // A source named outright is taken without comparing its loaded size with the job's.
    const Paper_Source* source = find_source(printer_model.sources, media.source);
    if (!source) throw Setting_Error(std::string("media-source: the model has no source \"") + media.source + "\"");
    choices.emplace_back("InputSlot", source->choice);
}

// The media type's MediaType choice; none for the model's stored type.
void choose_type(const Printer_Model& printer_model, const pappl_media_col_t& media, printing::Option_Choices& choices) {
    if (!media.type[0]) return;
    for (const Media_Type& type : printer_model.types)
        if (type.keyword == media.type) {
            choices.emplace_back("MediaType", type.choice);
            return;
        }
    throw Setting_Error(std::string("media-type: the model has no media type \"") + media.type + "\"");
}

// The model's entry of the colour mode with the job's resolution, else the one nearest to it:
// the entries name their resolution, but the configuration's resolution is what the driver
// plots at, so a 300 dpi colour page prints on a model whose colour entry is "Color_600".
const Raster_Entry& chosen_raster(const Model& model, bool color, int dpi) {
    const Raster_Entry* nearest = printing::choose_colour_entry(
        model.raster_entries, [color](const Raster_Entry& entry) { return entry.colour == color; }, dpi,
        printing::Dpi_Match::nearest);
    if (!nearest)
        throw Setting_Error(std::string("print-color-mode: the model does not print in ") +
                            (color ? "colour" : "monochrome"));
    return *nearest;
}

int chosen_resolution(const Model& model, int dpi) {
    // Entries of both colour modes count here. With monochrome at 300 and colour at 600, a 300 dpi
    // colour job passes: chosen_raster gives the 600 dpi colour entry, while the job's dpi stays
    // 300.
    if (printing::choose_colour_entry(model.raster_entries, [](const Raster_Entry&) { return true; }, dpi,
                                      printing::Dpi_Match::exact))
        return dpi;
    throw Setting_Error("printer-resolution: the model has no " + std::to_string(dpi) + " dpi mode");
}

// A model without an output-tray choice ignores the output bin.
void set_tray(const Printer_Model& printer_model, const pappl_pr_options_t& options, printing::Option_Choices& choices) {
    if (!options.output_bin[0] || printer_model.trays.empty()) return;
    int index = choice_index(printer_model.trays, options.output_bin);
    // Trays past PAPPL's limit are refused here because they are chosen through
    // trv8-output-bin-more instead.
    if (index < 0 || index >= PAPPL_MAX_BIN)
        throw Setting_Error(std::string("output-bin: the model has no output bin \"") + options.output_bin + "\"");
    choices.emplace_back("OutputBin", printer_model.trays[static_cast<std::size_t>(index)].choice);
}

}  // namespace

bool document_color(const Model& model, const pappl_pr_options_t& options) {
    if (options.print_color_mode == PAPPL_COLOR_MODE_COLOR) return true;
    // Any mode other than colour and auto counts as monochrome; auto follows the model's default
    // entry, and is monochrome when no entry has that name.
    if (options.print_color_mode != PAPPL_COLOR_MODE_AUTO) return false;
    for (const Raster_Entry& entry : model.raster_entries)
        if (entry.name == model.default_raster_entry) return entry.colour;
    return false;
}

Job_Setup job_setup(const Printer_Model& printer_model, const Vendor_Values& defaults, const Ready_Media& ready,
                    const pappl_pr_options_t& options, const Named_By_Job& named, bool color, int copies) {
    const Model& model = *printer_model.model;
    Job_Setup setup;
    setup.printer_model = &printer_model;
    setup.size = &chosen_size(printer_model, options.media);
    // The size's position in model.sizes also finds its PWG name in printer_model.media, the form
    // in which ready media are compared.
    const std::size_t size_index = static_cast<std::size_t>(setup.size - model.sizes.data());
    setup.choices.emplace_back("PageSize", setup.size->choice);
    // A choice found here replaces the ordinary source, so InputSlot is added at most once and the
    // job's own media-source is not looked at. named.media_source tells beyond_choice whether the
    // job gave that source itself.
    const std::string more_source = beyond_choice(model, "trv8-media-source-more", defaults, options.num_vendor,
                                                  options.vendor, named.media_source);
    if (!more_source.empty()) setup.choices.emplace_back("InputSlot", more_source);
    else choose_source(printer_model, ready, options.media, printer_model.media[size_index], setup.choices);
    choose_type(printer_model, options.media, setup.choices);
    // Colour asked of a model without it becomes monochrome here, before chosen_raster could
    // refuse the job.
    setup.raster = &chosen_raster(model, color && model.is_color(), options.printer_resolution[0]);
    setup.dpi = chosen_resolution(model, options.printer_resolution[0]);
    // Kept within 1 to 999: 0 becomes 1 and 1200 becomes 999.
    setup.copies = copies < 1 ? 1 : copies > 999 ? 999 : copies;
    printing::Option_Choices settings = vendor_choices(model, defaults, options.num_vendor, options.vendor);
    setup.choices.insert(setup.choices.end(), settings.begin(), settings.end());
    const std::string more_tray =
        beyond_choice(model, "trv8-output-bin-more", defaults, options.num_vendor, options.vendor, named.output_bin);
    // As with the source, the tray beyond PAPPL's list goes first, and output-bin is checked only
    // when there is none.
    if (!more_tray.empty()) setup.choices.emplace_back("OutputBin", more_tray);
    else set_tray(printer_model, options, setup.choices);
    return setup;
}

}  // namespace trv8::printer_app

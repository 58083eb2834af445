/*
 * Turns a Printer_Model into PAPPL's driver data and vendor attributes. fill_driver_data sets the
 * values common to all models, then fills resolutions and colour modes, media and sources, output
 * bins and vendor settings, cutting each list to the size of PAPPL's array. Keywords and media
 * names are stored as pointers into the Printer_Model, so it must outlive the driver data and stay
 * unchanged. The ready media of each source and the default media are both built by media_col.
 */
#include "driver_data.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "description/custom_settings_schema.h"
#include "host/ht_string.h"
#include "vendor_settings.h"

namespace trv8::printer_app {

namespace {

// The index of the IPP choice that stands for the option's choice `choice`, or -1.
int choice_index_of(const std::vector<Option_Choice>& choices, const std::string& choice) {
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].choice == choice) return static_cast<int>(i);
    return -1;
}

// PAPPL measures media in hundredths of a millimetre. Rounding matters because 4.35 * 100 is
// slightly below 435 in binary and would be cut to 434.
int hundredths(double mm) { return static_cast<int>(std::lround(mm * 100)); }

// Text longer than the field is cut, and the result is ended with a NUL as long as the capacity is
// not zero.
void copy_text(char* target, std::size_t capacity, const std::string& text) {
    std::snprintf(target, capacity, "%s", text.c_str());
}

// The index serves both model.sizes and printer_model.media, which run in parallel. A default name
// that matches no size gives the first one.
std::size_t default_size_index(const Model& model) {
    for (std::size_t i = 0; i < model.sizes.size(); ++i)
        if (model.sizes[i].name == model.default_size) return i;
    return 0;
}

// The options' defaults are the model's stored source (when it is one PAPPL holds) and media type.
const Paper_Source& default_source(const Printer_Model& printer_model) {
    const printing::Print_Option* slot = printer_model.model->option("InputSlot");
    const Paper_Source* source = slot ? find_source_choice(printer_model.sources, slot->default_choice) : nullptr;
    // The pointer distance is the source's index. A source at index 17 is past PAPPL's 16 and so
    // missing from data.source; naming it as the default would refer to something PAPPL does not
    // list, so the first source is used. The list must not be empty.
    const bool held = source && source - printer_model.sources.data() < PAPPL_MAX_SOURCE;
    return held ? *source : printer_model.sources.front();
}

// The first type stands in when the model has no MediaType option or its stored choice is not
// among the types, so there must be at least one type.
const Media_Type& default_type(const Printer_Model& printer_model) {
    const printing::Print_Option* option = printer_model.model->option("MediaType");
    for (const Media_Type& type : printer_model.types)
        if (option && type.choice == option->default_choice) return type;
    return printer_model.types.front();
}

void fill_media(const Printer_Model& printer_model, pappl_pr_driver_data_t& data) {
    const Model& model = *printer_model.model;
    data.left_right = hundredths(model.side_margin_mm);
    data.bottom_top = hundredths(model.end_margin_mm);
    data.num_media = static_cast<int>(std::min<std::size_t>(printer_model.media.size(), PAPPL_MAX_MEDIA));
    // Only the pointer is stored here, as for the sources and types below.
    for (int i = 0; i < data.num_media; ++i) data.media[i] = printer_model.media[static_cast<std::size_t>(i)].c_str();

    const std::size_t size = default_size_index(model);
    const Media_Type& type = default_type(printer_model);
    data.num_source = static_cast<int>(std::min<std::size_t>(printer_model.sources.size(), PAPPL_MAX_SOURCE));
    // Each source starts with the model's default size and type as its ready media; only the
    // source keyword differs.
    for (int i = 0; i < data.num_source; ++i) {
        const Paper_Source& source = printer_model.sources[static_cast<std::size_t>(i)];
        data.source[i] = source.keyword.c_str();
        data.media_ready[i] = media_col(printer_model, size, source, type);
    }
    data.media_default = media_col(printer_model, size, default_source(printer_model), type);
    data.num_type = static_cast<int>(std::min<std::size_t>(printer_model.types.size(), PAPPL_MAX_TYPE));
    for (int i = 0; i < data.num_type; ++i) data.type[i] = printer_model.types[static_cast<std::size_t>(i)].keyword.c_str();
}

void fill_raster(const Model& model, pappl_pr_driver_data_t& data) {
    std::vector<int> dpis;
    int default_dpi = 0;
    bool default_color = false;
    for (const Raster_Entry& entry : model.raster_entries) {
        // Colour and monochrome entries can share a resolution, which must be listed once: 600,
        // 300, 600 becomes 300, 600 after the sort.
        if (std::find(dpis.begin(), dpis.end(), entry.dpi) == dpis.end()) dpis.push_back(entry.dpi);
        if (entry.name == model.default_raster_entry) default_dpi = entry.dpi, default_color = entry.colour;
    }
    std::sort(dpis.begin(), dpis.end());
    // As the list is sorted by now, the highest resolutions are the ones dropped when there are
    // too many.
    if (dpis.size() > PAPPL_MAX_RESOLUTION) dpis.resize(PAPPL_MAX_RESOLUTION);
    data.num_resolution = static_cast<int>(dpis.size());
    for (std::size_t i = 0; i < dpis.size(); ++i) data.x_resolution[i] = data.y_resolution[i] = dpis[i];
    // default_dpi is still 0 when no entry has the default's name; the highest resolution kept
    // then takes its place, which needs at least one raster entry.
    data.x_default = data.y_default = default_dpi > 0 ? default_dpi : dpis.back();

    // Monochrome and 8-bit grey are offered for every model; colour and sRGB are added only for a
    // colour model.
    data.color_supported = PAPPL_COLOR_MODE_AUTO | PAPPL_COLOR_MODE_MONOCHROME;
    data.raster_types = PAPPL_PWG_RASTER_TYPE_SGRAY_8;
    if (model.is_color()) {
        data.color_supported |= PAPPL_COLOR_MODE_COLOR;
        data.raster_types |= PAPPL_PWG_RASTER_TYPE_SRGB_8;
        data.ppm_color = 1;
    }
    data.color_default = default_color ? PAPPL_COLOR_MODE_COLOR : PAPPL_COLOR_MODE_MONOCHROME;
}

void fill_bins(const Printer_Model& printer_model, pappl_pr_driver_data_t& data) {
    data.num_bin = static_cast<int>(std::min<std::size_t>(printer_model.trays.size(), PAPPL_MAX_BIN));
    for (int i = 0; i < data.num_bin; ++i) data.bin[i] = printer_model.trays[static_cast<std::size_t>(i)].keyword.c_str();
    const printing::Print_Option* tray = printer_model.model->option("OutputBin");
    const int stored = tray ? choice_index_of(printer_model.trays, tray->default_choice) : -1;
    // PAPPL takes the default bin as an index into data.bin, so a stored tray that is unknown (-1)
    // or past the cut falls back to 0, which is also the value when there are no trays.
    data.bin_default = stored >= 0 && stored < data.num_bin ? stored : 0;
}

// Adds the pair of attributes PAPPL reads for a vendor setting, its name with -supported and with
// -default. The default is the model's stored value as IPP text, converted here to the type the
// syntax calls for.
void add_vendor_attribute(const Model& model, const Vendor_Setting& setting, ipp_t* attrs) {
    const std::string supported = std::string(setting.name) + "-supported";
    const std::string default_name = std::string(setting.name) + "-default";
    const std::string text = stored_ipp_value(model, setting);
    switch (setting.syntax) {
        case Vendor_Syntax::boolean:
            // A true -supported value means that the user may choose either state.
            ippAddBoolean(attrs, IPP_TAG_PRINTER, supported.c_str(), 1);
            ippAddBoolean(attrs, IPP_TAG_PRINTER, default_name.c_str(), text == "true");
            break;
        case Vendor_Syntax::margin:
            ippAddRange(attrs, IPP_TAG_PRINTER, supported.c_str(), setting_bounds::margin_lowest,
                        setting_bounds::margin_highest);
            // std::stoi throws on text that does not begin with a number, so the stored value of a
            // margin has to be numeric.
            ippAddInteger(attrs, IPP_TAG_PRINTER, IPP_TAG_INTEGER, default_name.c_str(), std::stoi(text));
            break;
        case Vendor_Syntax::keyword:
        case Vendor_Syntax::beyond_pappl: {
            // These pointers refer to the strings in `choices`, which must live until
            // ippAddStrings has returned; libcups makes its own copies, so both vectors may go
            // afterwards.
            std::vector<const char*> keywords;
            const std::vector<Option_Choice> choices = keyword_choices(model, setting);
            for (const Option_Choice& choice : choices) keywords.push_back(choice.keyword.c_str());
            ippAddStrings(attrs, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, supported.c_str(), static_cast<int>(keywords.size()),
                          nullptr, keywords.data());
            ippAddString(attrs, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, default_name.c_str(), nullptr, text.c_str());
            break;
        }
        case Vendor_Syntax::user_code:
            // Text: PAPPL's settings page gives a text field to an attribute without -supported.
            ippAddString(attrs, IPP_TAG_PRINTER, IPP_TAG_TEXT, default_name.c_str(), nullptr, text.c_str());
            break;
    }
}

void fill_vendor(const Model& model, pappl_pr_driver_data_t& data, ipp_t* attrs) {
    data.num_vendor = 0;
    for (const Vendor_Setting* setting : offered_settings(model)) {
        // The check comes before both steps, so a setting past PAPPL's limit gets neither a name
        // in data.vendor nor attributes.
        if (data.num_vendor == PAPPL_MAX_VENDOR) break;
        data.vendor[data.num_vendor++] = setting->name;
        add_vendor_attribute(model, *setting, attrs);
    }
}

}  // namespace

pappl_media_col_t media_col(const Printer_Model& printer_model, std::size_t size, const Paper_Source& source,
                            const Media_Type& type) {
    const Model& model = *printer_model.model;
    pappl_media_col_t col;
    // Clears the members not set below, which would otherwise hold whatever was on the stack.
    std::memset(&col, 0, sizeof col);
    col.left_margin = col.right_margin = hundredths(model.side_margin_mm);
    col.bottom_margin = col.top_margin = hundredths(model.end_margin_mm);
    // `size` must be a valid index of both model.sizes and printer_model.media; neither access is
    // checked.
    col.size_width = hundredths(model.sizes[size].width_mm);
    col.size_length = hundredths(model.sizes[size].length_mm);
    copy_text(col.size_name, sizeof col.size_name, printer_model.media[size]);
    copy_text(col.source, sizeof col.source, source.keyword);
    copy_text(col.type, sizeof col.type, type.keyword);
    return col;
}

void fill_driver_data(const Printer_Model& printer_model, const Driver_Callbacks& callbacks, void* extension,
                      pappl_pr_driver_data_t& data, ipp_t** attrs) {
    const Model& model = *printer_model.model;
    // Job_Printer casts this pointer back to App_Context*, so it has to be one and must live as
    // long as the printers that use it.
    data.extension = extension;
    data.rstartjob_cb = callbacks.rstartjob;
    data.rstartpage_cb = callbacks.rstartpage;
    data.rwriteline_cb = callbacks.rwriteline;
    data.rendpage_cb = callbacks.rendpage;
    data.rendjob_cb = callbacks.rendjob;
    data.testpage_cb = callbacks.testpage;
    data.format = "image/pwg-raster";
    copy_text(data.make_and_model, sizeof data.make_and_model, model.display_name);
    data.ppm = 1;
    // The flags are joined as integers, which C++ does not turn back into the enum without a cast.
    data.kind = static_cast<pappl_kind_t>(PAPPL_KIND_LARGE_FORMAT | PAPPL_KIND_ROLL);
    data.orient_default = IPP_ORIENT_NONE;
    data.content_default = PAPPL_CONTENT_AUTO;
    data.quality_default = IPP_QUALITY_NORMAL;
    data.scaling_default = PAPPL_SCALING_AUTO;
    data.sides_supported = PAPPL_SIDES_ONE_SIDED;
    data.sides_default = PAPPL_SIDES_ONE_SIDED;
    fill_raster(model, data);
    fill_media(printer_model, data);
    fill_bins(printer_model, data);
    // A set that the caller already has is added to, not replaced; a new one is handed back
    // through `attrs`.
    if (!*attrs) *attrs = ippNew();
    fill_vendor(model, data, *attrs);
}

}  // namespace trv8::printer_app

/*
 * Builds the text of one model's PPD in memory and derives its file name. The options come from
 * the model's definition once, and the sections are then appended to one stream in a fixed order:
 * header, option groups, page areas, constraints, Japanese translations. Options are tied together
 * by keyword and by target: "ColorModel" decides the colour lines of the header, "PageSize"
 * supplies the page areas, and a media size option is written a second time as PageRegion. Nothing
 * here touches the disk; the caller stores the returned string.
 */
#include "ppd_writer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "description/custom_settings_schema.h"
#include "host/custom.h"
#include "printing/print_options.h"

namespace trv8::cups {

namespace {

using printing::Print_Choice;
using printing::Print_Option;

// PostScript points, two decimals at most.
std::string points(float millimetres) {
    // 210 mm is 595.2756 points and gives "595.28"; 25.4 mm gives "72.00", which the trimming
    // below shortens to "72".
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", std::round(millimetres * 72.0 / 25.4 * 100.0) / 100.0);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    // The two decimals guarantee a point in the text, so the trimming of zeros stops there at the
    // latest and the zeros of a whole number survive: "360.00" becomes "360.", then "360".
    if (s.back() == '.') s.pop_back();
    return s;
}

struct Group_Text {
    printing::Option_Group group;
    const char* keyword;
    const char* text;
    const char* text_ja;
};

// The order here is the order of the groups in the PPD. An option whose group has no row here gets
// no OpenUI block, so a new Option_Group value needs a row too.
constexpr Group_Text groups[] = {
    {printing::Option_Group::general, "General", "General", "印刷設定"},
    {printing::Option_Group::finishing, "Finishing", "Finishing", "仕上げ設定"},
    {printing::Option_Group::colour, "Colour", "Colour", "画像処理"},
};

// Gives 0 when the model's configuration has no Device_ID item.
long model_number(const printing::Model_Description& model) {
    auto* items = model.definition->get_plotter_configuration()->get_custom_configuration();
    const HT_Std_Custom_Config_Item* id = items->find(setting_key::Device_ID);
    return id ? HT_Custom_Long(id->get_data()) : 0;
}

// A null option, an empty choice list and a list holding just "Gray" all count as monochrome.
bool colour_device(const Print_Option* colour) {
    return colour && std::any_of(colour->choices.begin(), colour->choices.end(),
                                 [](const Print_Choice& c) { return c.keyword != "Gray"; });
}

// Serves for one PPD: m_out keeps growing, so a second call of text() would return the first text
// followed by another copy.
class Ppd {
public:
    Ppd(const printing::Model_Description& model, const std::string& version)
        : m_model(model), m_version(version), m_options(printing::model_print_options(*model.definition)) {}

    std::string text() {
        header();
        for (const Group_Text& g : groups) group(g);
        page_areas();
        constraints();
        translations();
        m_out << "*% End of " << ppd_file_name(m_model) << "\n";
        return m_out.str();
    }

private:
    // The pointer leads into m_options, which must therefore stay unchanged after construction.
    // Null means the model has no such option.
    const Print_Option* find(const std::string& keyword) const {
        for (const Print_Option& o : m_options)
            if (o.keyword == keyword) return &o;
        return nullptr;
    }

    // A model without a name of its own goes by its entry in the naming lines. PCFileName pads the
    // model number to two digits, so 7 gives "TRV8M07.PPD" and 12 gives "TRV8M12.PPD". The last
    // line records the entry exactly as the model data spells it, which the lower-case file name
    // does not preserve.
    void header() {
        const Print_Option* colour = find("ColorModel");
        bool is_colour = colour_device(colour);
        std::string nick = m_model.model.empty() ? m_model.entry : m_model.model;
        m_out << "*PPD-Adobe: \"4.3\"\n"
              << "*% " << m_model.entry << ": " << m_model.information << "\n"
              << "*% Generated from the model data by trv8plot " << m_version << ".\n"
              << "*FormatVersion: \"4.3\"\n"
              << "*FileVersion: \"" << m_version << "\"\n"
              << "*LanguageVersion: English\n"
              << "*LanguageEncoding: ISOLatin1\n"
              << "*cupsLanguages: \"ja\"\n"
              << "*PCFileName: \"TRV8M" << (model_number(m_model) < 10 ? "0" : "") << model_number(m_model)
              << ".PPD\"\n"
              << "*Manufacturer: \"KESTRELGRAPHIX\"\n"
              << "*Product: \"(" << nick << ")\"\n"
              << "*ModelName: \"KESTRELGRAPHIX " << nick << "\"\n"
              << "*ShortNickName: \"KESTRELGRAPHIX " << nick << "\"\n"
              << "*NickName: \"KESTRELGRAPHIX " << nick << ", trv8plot " << m_version << "\"\n"
              << "*PSVersion: \"(3010.000) 0\"\n"
              << "*LanguageLevel: \"3\"\n"
              << "*ColorDevice: " << (is_colour ? "True" : "False") << "\n"
              << "*DefaultColorSpace: " << (is_colour ? "RGB" : "Gray") << "\n"
              << "*FileSystem: False\n"
              << "*Throughput: \"1\"\n"
              << "*LandscapeOrientation: Plus90\n"
              << "*TTRasterizer: Type42\n"
              << "*cupsVersion: 2.4\n"
              << "*cupsModelNumber: " << model_number(m_model) << "\n"
              << "*cupsManualCopies: False\n"
              << "*cupsFilter2: \"application/pdf application/vnd.cups-raw 0 " << filter_name << "\"\n"
              << "*cupsFilter2: \"" << drawing_type << " application/vnd.cups-raw 0 " << filter_name << "\"\n"
              << "*" << model_entry_keyword << ": \"" << m_model.entry << "\"\n";
    }

    // A group without options is left out whole, so no empty OpenGroup/CloseGroup pair appears.
    void group(const Group_Text& g) {
        bool any = std::any_of(m_options.begin(), m_options.end(),
                               [&](const Print_Option& o) { return o.group == g.group; });
        if (!any) return;
        m_out << "*OpenGroup: " << g.keyword << "/" << g.text << "\n";
        for (const Print_Option& o : m_options)
            if (o.group == g.group) option(o);
        m_out << "*CloseGroup: " << g.keyword << "\n";
    }

    // A choice of 210 by 297 mm gives "<</PageSize[595.28 841.89]/ImagingBBox
    // null>>setpagedevice", width first.
    static std::string page_code(const Print_Choice& c) {
        return "<</PageSize[" + points(c.width) + " " + points(c.length) + "]/ImagingBBox null>>setpagedevice";
    }

    // The keyword is passed apart from the option so that PageRegion can reuse the choices and
    // default of the media size option. Choices of other targets get empty code, since they act
    // through their keyword alone.
    void ui(const Print_Option& o, const std::string& keyword, int order) {
        m_out << "*OpenUI *" << keyword << "/" << o.text << ": " << (o.boolean ? "Boolean" : "PickOne") << "\n"
              << "*OrderDependency: " << order << " AnySetup *" << keyword << "\n"
              << "*Default" << keyword << ": " << o.default_choice << "\n";
        for (const Print_Choice& c : o.choices)
            m_out << "*" << keyword << " " << c.keyword << "/" << c.text << ": \""
                  << (o.target == printing::Option_Target::media_size ? page_code(c) : "") << "\"\n";
        m_out << "*CloseUI: *" << keyword << "\n";
    }

    // The custom lines add a free value beside the listed choices. Their numbers are the
    // parameter's order followed by its limits: 0 to 200 for the millimetres, 0 to 8 characters
    // for the passcode.
    void option(const Print_Option& o) {
        ui(o, o.keyword, 10);
        if (o.target == printing::Option_Target::media_size) ui(o, "PageRegion", 10);
        if (o.custom == printing::Custom_Value::millimetres)
            m_out << "*Custom" << o.keyword << " True/Custom: \"\"\n"
                  << "*ParamCustom" << o.keyword << " Millimetres/Millimetres: 1 int 0 200\n";
        if (o.custom == printing::Custom_Value::user_code)
            m_out << "*Custom" << o.keyword << " True/Custom: \"\"\n"
                  << "*ParamCustom" << o.keyword << " Code/Code: 1 passcode 0 8\n";
    }

    // Both lists walk the same choices, so each page size gets an imageable area and a paper
    // dimension. The area's numbers go left, bottom, right, top.
    void page_areas() {
        const Print_Option* sizes = find("PageSize");
        if (!sizes) return;
        m_out << "*DefaultImageableArea: " << sizes->default_choice << "\n";
        for (const Print_Choice& c : sizes->choices)
            m_out << "*ImageableArea " << c.keyword << "/" << c.text << ": \"" << points(c.left) << " "
                  << points(c.bottom) << " " << points(c.right) << " " << points(c.top) << "\"\n";
        m_out << "*DefaultPaperDimension: " << sizes->default_choice << "\n";
        for (const Print_Choice& c : sizes->choices)
            m_out << "*PaperDimension " << c.keyword << "/" << c.text << ": \"" << points(c.width) << " "
                  << points(c.length) << "\"\n";
    }

    // Each missing pair is written in both directions, so the conflict is found whichever of the
    // two options is set first.
    void constraints() {
        for (const auto& [colour, resolution] : printing::missing_colour_resolutions(*m_model.definition))
            m_out << "*UIConstraints: *ColorModel " << colour << " *Resolution " << resolution << "\n"
                  << "*UIConstraints: *Resolution " << resolution << " *ColorModel " << colour << "\n";
    }

    // The keywords must match those written by group() and option(), or a translation attaches to
    // nothing. PageRegion gets its own copies because it is a separate keyword in the PPD.
    void translations() {
        for (const Group_Text& g : groups) m_out << "*ja.Translation " << g.keyword << "/" << g.text_ja << ": \"\"\n";
        for (const Print_Option& o : m_options) {
            if (!o.text_ja.empty()) m_out << "*ja.Translation " << o.keyword << "/" << o.text_ja << ": \"\"\n";
            if (o.target == printing::Option_Target::media_size && !o.text_ja.empty())
                m_out << "*ja.Translation PageRegion/" << o.text_ja << ": \"\"\n";
            // A choice without Japanese text (a number of millimetres) reads the same in both.
            for (const Print_Choice& c : o.choices) {
                const std::string& text = c.text_ja.empty() ? c.text : c.text_ja;
                m_out << "*ja." << o.keyword << " " << c.keyword << "/" << text << ": \"\"\n";
                if (o.target == printing::Option_Target::media_size)
                    m_out << "*ja.PageRegion " << c.keyword << "/" << text << ": \"\"\n";
            }
            if (o.custom == printing::Custom_Value::millimetres)
                m_out << "*ja.ParamCustom" << o.keyword << " Millimetres/ミリ: \"\"\n";
            if (o.custom == printing::Custom_Value::user_code)
                m_out << "*ja.ParamCustom" << o.keyword << " Code/ｺｰﾄﾞ: \"\"\n";
        }
    }

    // Held by reference: the model must outlive this object.
    const printing::Model_Description& m_model;
    std::string m_version;
    std::vector<Print_Option> m_options;
    std::ostringstream m_out;
};

}  // namespace

std::string ppd_text(const printing::Model_Description& model, const std::string& version) {
    return Ppd(model, version).text();
}

std::string ppd_file_name(const printing::Model_Description& model) {
    std::string name = model.entry;
    // Taking the character as unsigned char matters: std::tolower is undefined for negative values
    // other than EOF, which a plain char above 0x7F can be.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name + ".ppd";
}

}  // namespace trv8::cups

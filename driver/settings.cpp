// Custom settings into driver state, and the colour mode of the job.
#include <optional>

#include "description/custom_settings_schema.h"
#include "description/hpgl2_plotter_definition.h"
#include "driver/hpgl2_driver.h"
#include "driver/palette_layouts.h"
#include "module/resource_ids.h"

namespace k = setting_key;

namespace {

// Counted in UTF-16 units, so a character outside the basic plane uses up two.
constexpr std::size_t user_code_units = 15;

// A missing capability list or key reads as 0. Unlike an absent configuration item, it therefore
// overwrites what an earlier load had stored.
std::int32_t capability_value(const HT_Std_Custom_Capabilities* capabilities, const char16_t* key) {
    const HT_Std_Custom_Capability* capability = capabilities ? capabilities->find(key) : nullptr;
    return capability ? static_cast<std::int32_t>(capability->get_long()) : 0;
}

// Reads long items into driver state. An absent item leaves the state as it was; the answer
// is the value read, so gates can test presence and value together.
class Item_Reader {
public:
    // The items are borrowed, not owned, and must outlive the reader. A null pointer is allowed
    // and makes every item absent.
    explicit Item_Reader(const HT_Std_Custom_Configurations* items) : m_items(items) {}

    const HT_Std_Custom_Config_Item* find(const char16_t* key) const { return m_items ? m_items->find(key) : nullptr; }

    // The empty answer and a stored 0 are different results: without the item the state keeps its
    // old value and nothing is returned, with a stored 0 the state becomes 0 and 0 is returned.
    std::optional<std::int32_t> read(const char16_t* key, std::int32_t& state) const {
        const HT_Std_Custom_Config_Item* item = find(key);
        if (!item) return std::nullopt;
        state = static_cast<std::int32_t>(HT_Custom_Long(item->get_data()));
        return state;
    }

private:
    const HT_Std_Custom_Configurations* m_items;
};

std::u16string user_code_of(const HT_Std_Custom_Config_Item* item) {
    const HT_Custom_Data* data = item ? item->get_data() : nullptr;
    // The static_cast below checks nothing itself, so the type has to be tested first. A missing
    // item, missing data or data of another type all give an empty code.
    if (!data || data->type() != HT_Custom_Data::Type::string_value) return {};
    const std::u16string& text = static_cast<const HT_Std_String_Custom_Data*>(data)->get_string();
    // Shorter text passes whole, while 20 units are cut to the first 15.
    return text.substr(0, user_code_units);
}

}  // namespace

// The plotter definition, its capabilities and the configuration may each be null: capabilities
// then read as 0 and the items as absent, so most settings stay as they were.
void HPGL2_Driver::load_custom_settings() {
    HT_Std_Plotter_Capabilities* caps = m_plotter_def ? m_plotter_def->get_plotter_capabilities() : nullptr;
    HT_Std_Plotter_Configuration* config = plotter_configuration();
    const HT_Std_Custom_Capabilities* capabilities = caps ? caps->get_custom_capabilities() : nullptr;
    const Item_Reader items(config ? config->get_custom_configuration() : nullptr);
    Custom_Settings& s = m_settings;

    s.optional_hpgl2_cmds = capability_value(capabilities, k::Optional_HPGL2_Cmds_Supported);
    s.optional_rtl_cmds = capability_value(capabilities, k::Optional_RTL_Cmds_Supported);
    items.read(k::Device_ID, s.device_id);
    // The mode is read only if the gate item is present now and not 0. An absent gate counts as
    // closed even when can_do_out_tray still holds 1 from an earlier load, and the mode then keeps
    // its old value. The next line works the same way.
    if (items.read(k::CanDoOutTray, s.can_do_out_tray).value_or(0)) items.read(k::OutTrayMode, s.out_tray_mode);
    if (items.read(k::CanDoEndEmu, s.can_do_end_emu).value_or(0)) items.read(k::EndEmuMode, s.end_emu_mode);
    items.read(k::Mirror, s.mirror);
    items.read(k::Stamp, s.stamp);
    // From here on the CanDo items do not gate the reading: the values are stored whatever the
    // flag beside them says.
    items.read(k::CanDoYohaku, s.can_do_yohaku);
    items.read(k::YohakuTop, s.yohaku_top);
    items.read(k::YohakuBottom, s.yohaku_bottom);
    items.read(k::CanDoYohaku2, s.can_do_yohaku2);
    items.read(k::YohakuLeft, s.yohaku_left);
    items.read(k::YohakuRight, s.yohaku_right);
    items.read(k::Fill_Mode, s.fill_mode);
    items.read(k::Emulation, s.emulation);
    items.read(k::CanDoOrb, s.can_do_orb);
    items.read(k::CanDoRed, s.can_do_red);
    items.read(k::CanDoPenRed, s.can_do_pen_red);
    items.read(k::PenRed, s.pen_red);
    items.read(k::ImageRed, s.image_red);
    items.read(k::CanDoPlotPos, s.can_do_plot_pos);
    items.read(k::PlotPos, s.plot_pos);
    items.read(k::CanDoFolderStamp, s.can_do_folder_stamp);
    items.read(k::FolderStamp, s.folder_stamp);
    items.read(k::CanDoDirectPriSW, s.can_do_direct_pri_sw);
    items.read(k::DirectPriSW, s.direct_pri_sw);
    items.read(k::CanDoGraySW, s.can_do_gray_sw);
    // Compares the answer of the read, not the state. GraySW 0 gives colour; 1 gives none, and
    // neither does an absent item, even if gray_sw still holds 0, because an empty optional is not
    // equal to 0.
    s.color_output = items.read(k::GraySW, s.gray_sw) == 0;
    items.read(k::CanDoUserCode, s.can_do_user_code);
    // Assigned on every load, so an absent item clears the code instead of keeping the previous
    // one.
    s.user_code = user_code_of(items.find(k::UserCode));
}

int HPGL2_Driver::setup_color_mode() {
    // Cleared first because only the driver palette in colour turns it on again; a change of mode
    // would otherwise leave it set.
    m_dynamic_pens = false;
    switch (color_mode()) {
        case 2: setup_single_pen_colors(); break;
        case 1: setup_driver_palette(); break;
        default: setup_requested_palette(); break;
    }
    return 0;
}

// Colour system 2: one pen for all vector output; images go through the host's routines.
void HPGL2_Driver::setup_single_pen_colors() {
    current_renderer_options().set_color_system(2);
    install_standard_action(HT_ACTION_DC_INDEXED_IMAGE);
    install_standard_action(HT_ACTION_DCI_INDEXED_IMAGE);
    install_standard_action(HT_ACTION_DC_RGB_IMAGE);
    install_standard_action(HT_ACTION_DCI_RGB_IMAGE);
    install_bitonal_image_action();
}

// Colour system 1: colours are matched against the driver's own palette, which replaces the
// previous one.
void HPGL2_Driver::setup_driver_palette() {
    current_renderer_options().set_color_system(1);
    install_standard_action(HT_ACTION_DC_INDEXED_IMAGE);
    install_standard_action(HT_ACTION_DCI_INDEXED_IMAGE);
    install_rgb_image_action();
    auto* palette = new HT_Palette;
    if (!palette) hpgl2_raise(IDS_ERR_MEMORY_ALLOCATION, hpgl2_location, u"m_palette");
    // m_palette holds one counted reference. The new palette gets its reference before the old one
    // is let go, and the member is replaced straight after.
    palette->reference();
    if (m_palette) m_palette->release();
    m_palette = palette;
    // Gray output leaves here, so dynamic pens stay off and the pen order is not reset.
    if (!m_settings.color_output) {
        fill_gray_palette(*palette);
        return;
    }
    // The order list is rebuilt together with the palette, so re-colouring starts from the full
    // line of pens and not from what the last palette left.
    fill_pen_palette(*palette, true);
    m_dynamic_pens = true;
    reset_pen_order();
}

// Any other colour system: the host renders against the requested options' palette, built
// from the pens the device has (or the pen layout when it has none).
void HPGL2_Driver::setup_requested_palette() {
    current_renderer_options().set_color_system(0);
    HT_Smart_Pointer<HT_Palette> palette(new HT_Palette);
    if (!palette) hpgl2_raise(IDS_ERR_MEMORY_ALLOCATION, hpgl2_location, u"palette");
    HT_Std_Plotter_Configuration* config = plotter_configuration();
    const HT_Pen_Configuration* pens = config ? config->get_phys_pen_configuration() : nullptr;
    // Physical pens count only when the device is not marked as having none. If it is not marked
    // and no pen configuration exists either, the palette is passed on as it was created.
    if (m_no_physical_pens) fill_pen_palette(*palette, m_settings.color_output);
    else if (pens) fill_physical_pen_palette(*palette, *pens);
    requested_renderer_options().set_palette(palette);
    install_index_image_action();
    install_standard_action(HT_ACTION_DC_RGB_IMAGE);
    install_standard_action(HT_ACTION_DCI_RGB_IMAGE);
}

// Pens 1 to 7 in line for re-colouring, 7 first.
void HPGL2_Driver::reset_pen_order() {
    // Emptied first, since setup can run more than once and the pens would otherwise be listed
    // twice.
    m_pen_order.clear();
    for (std::uint16_t pen = 7; pen >= 1; --pen)
        if (!m_pen_order.append(pen)) hpgl2_raise(IDS_ERR_MEMORY_ALLOCATION, hpgl2_location, u"m_pen_order");
}

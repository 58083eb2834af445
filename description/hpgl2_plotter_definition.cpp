/*
 * Constructs the plotter definition in a fixed sequence and answers the host's question about the
 * help file. The class factory in m_cf has to exist first, because the capabilities, the default
 * configuration and the shoebox are all created through factory(). Each product is completed in a
 * local pointer and then moved into the base class, and a null creation raises an error that ends
 * the construction.
 */
#include "description/hpgl2_plotter_definition.h"

#include "description/custom_settings_schema.h"
#include "description/definition_error.h"
#include "description/hpgl2_class_factory.h"

namespace {

// Puts a default item at the front of the configuration's custom items.
void add_default_item(const HT_Std_Plotter_Class_Factory& cf, HT_Std_Plotter_Configuration& config, const char16_t* key,
                      HT_Smart_Pointer<HT_Custom_Data> data) {
    // The item is moved into the list at the end, so its name, data and properties must be set
    // before that.
    auto item = definition_site.required(cf.HD_Create_Custom_Config_Item(), u"pCustomCfgItem");
    item->set_name(key);
    item->set_data(std::move(data));
    item->set_properties(0, 0);
    config.get_custom_configuration()->add_front(std::move(item));
}

}  // namespace

HT_HPGL2_Plotter_Definition::HT_HPGL2_Plotter_Definition(HT_Smart_Pointer<HT_Error_Handler> handler)
    : HT_Std_Plotter_Definition(std::move(handler)) {
    m_cf.reset(new HT_HPGL2_Plotter_Class_Factory);
    if (!m_cf) definition_site.raise(IDS_ERR_MEMORY_ALLOCATION, u"m_cf");
    initMetaCaps();
    init_plotter_capabilities();
    init_default_configuration();
    init_shoebox();
}

HT_HPGL2_Plotter_Definition::~HT_HPGL2_Plotter_Definition() = default;

const HT_HPGL2_Plotter_Class_Factory& HT_HPGL2_Plotter_Definition::factory() const {
    if (!m_cf) definition_site.raise(IDS_ERR_MEMORY_ALLOCATION, u"pCF");
    return *m_cf;
}

void HT_HPGL2_Plotter_Definition::init_plotter_capabilities() {
    set_plotter_capabilities(
        definition_site.required(factory().HD_Create_Plotter_Capabilities(u"", u"", u""), u"plotter_caps"));
}

void HT_HPGL2_Plotter_Definition::init_default_configuration() {
    const HT_HPGL2_Plotter_Class_Factory& cf = factory();
    auto config = definition_site.required(cf.HD_Create_Plotter_Configuration(u"", u"", u""), u"plotter_config");
    // Each call adds at the front, so the items end up in reverse: Gamma_Correction,
    // Print_Quality, Merge_Control, ahead of whatever the list already held. A new default that
    // must come first belongs last here.
    add_default_item(cf, *config, setting_key::Merge_Control,
                     definition_site.required(cf.HD_Create_Boolean_Custom_Data(), u"pBooleanCustom"));
    add_default_item(cf, *config, setting_key::Print_Quality,
                     definition_site.required(cf.HD_Create_Long_Custom_Data(), u"pLongCustom"));
    add_default_item(cf, *config, setting_key::Gamma_Correction,
                     definition_site.required(cf.HD_Create_Double_Custom_Data(), u"pDoubleCustom"));
    // Handed over only when complete: if an item fails above, the definition never receives a
    // half-filled configuration.
    set_plotter_configuration(std::move(config));
}

// The two shoebox creations have no error of their own in the definition's table; a missing
// shoebox would fail every later job, so they fail here as the other creations do.
void HT_HPGL2_Plotter_Definition::init_shoebox() {
    const HT_HPGL2_Plotter_Class_Factory& cf = factory();
    auto autocad = definition_site.required(cf.HD_Create_AutoCAD_Shoebox(), u"pAcadShoebox");
    autocad->path = u"c:\\";
    auto shoebox = definition_site.required(cf.HD_Create_Shoebox(), u"pShoebox");
    // The inner shoebox changes owner here, so its path has to be set beforehand.
    shoebox->set_autocad_shoebox(std::move(autocad));
    set_shoebox(std::move(shoebox));
}

bool HT_HPGL2_Plotter_Definition::get_driver_hints_helpfile(HT_String& file, HT_String& topic) const {
    file.copy(u"vezeda8.zod");
    topic.copy(u"ＨＤＩドライバについて");
    return true;
}

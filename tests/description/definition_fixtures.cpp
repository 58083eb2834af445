/*
 * Builds plotter definitions out of the standard host classes and puts a Device_ID into them on
 * request. host_definition attaches empty custom parts to both sides of a definition, and
 * set_device_id then fills those parts, so it needs a definition that already has them.
 */
#include "definition_fixtures.h"

namespace trv8::test {

HT_Smart_Pointer<HT_Std_Plotter_Definition> host_definition() {
    HT_Std_Plotter_Class_Factory f;
    HT_Smart_Pointer<HT_Std_Plotter_Definition> d(new HT_Std_Plotter_Definition(nullptr));
    auto caps = f.HD_Create_Plotter_Capabilities(u"", u"", u"");
    caps->set_custom_capabilities(f.HD_Create_Custom_Capabilities());
    caps->set_res_color_mem_capabilities(f.HD_Create_ResColorMem_Capabilities());
    auto config = f.HD_Create_Plotter_Configuration(u"", u"", u"");
    config->set_custom_configuration(f.HD_Create_Custom_Configurations());
    // Both sides must be attached before the definition is handed out, because set_device_id
    // follows these pointers without a null check.
    d->set_plotter_capabilities(caps);
    d->set_plotter_configuration(config);
    return d;
}

void set_device_id(HT_Std_Plotter_Definition& definition, std::optional<long> capability, std::optional<long> item) {
    // Tests whether a value is present, not what it is: a capability of 0 is still declared.
    if (capability)
        definition.get_plotter_capabilities()->get_custom_capabilities()->add(
            HT_Make<HT_Std_Custom_Capability>(u"Device_ID", HT_Make<HT_Std_Long_Custom_Data>(*capability)));
    if (item)
        definition.get_plotter_configuration()->get_custom_configuration()->set(
            u"Device_ID", HT_Make<HT_Std_Long_Custom_Data>(*item));
}

}  // namespace trv8::test

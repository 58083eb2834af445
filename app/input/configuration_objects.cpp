/*
 * Builds a plotter definition by asking the host's class factory for each part and hanging it on
 * its owner. Every creation passes through created(), so a null answer becomes std::bad_alloc on
 * the spot and the caller never gets a definition with a hole in it. Two helpers assemble the
 * capabilities and the configuration, and new_plotter_definition joins them with the rest. The
 * configuration reader dereferences several of these parts without a null check, so a part dropped
 * here would break it.
 */
#include "configuration_objects.h"

#include "host/class_factory.h"

namespace trv8::input {

namespace {

// The reader swaps the custom, media and colour-entry parts for new objects but changes the pen
// part in place, so that one has to exist from the start.
HT_Smart_Pointer<HT_Std_Plotter_Capabilities> new_capabilities(const HT_Std_Plotter_Class_Factory& factory) {
    auto caps = created(factory.HD_Create_Plotter_Capabilities(u"", u"", u""));
    caps->set_media_capabilities(created(factory.HD_Create_Media_Capabilities()));
    caps->set_io_capabilities(created(factory.HD_Create_Plotter_IO_Capabilities()));
    caps->set_phys_pen_capabilities(created(factory.HD_Create_Pen_Capabilities()));
    caps->set_raster_capabilities(created(factory.HD_Create_Raster_Capabilities()));
    caps->set_linetype_capabilities(created(factory.HD_Create_Linetype_Capabilities()));
    caps->set_res_color_mem_capabilities(created(factory.HD_Create_ResColorMem_Capabilities()));
    caps->set_init_term_capabilities(created(factory.HD_Create_InitTerm_Capabilities()));
    caps->set_custom_capabilities(created(factory.HD_Create_Custom_Capabilities()));
    return caps;
}

HT_Smart_Pointer<HT_Std_Plotter_Configuration> new_configuration(const HT_Std_Plotter_Class_Factory& factory) {
    auto config = created(factory.HD_Create_Plotter_Configuration(u"", u"", u""));
    config->set_media_configuration(created(factory.HD_Create_Media_Configuration()));
    config->set_io_configuration(created(factory.HD_Create_Plotter_IO_Configuration()));
    config->set_phys_pen_configuration(created(factory.HD_Create_Pen_Configuration()));
    config->set_res_color_mem_configuration(created(factory.HD_Create_ResColorMem_Configuration()));
    config->set_init_term_configuration(created(factory.HD_Create_InitTerm_Configuration()));
    config->set_custom_configuration(created(factory.HD_Create_Custom_Configurations()));
    return config;
}

}  // namespace

HT_Smart_Pointer<HT_Std_Plotter_Definition> new_plotter_definition() {
    const HT_Std_Plotter_Class_Factory factory;
    // The definition is constructed around its error handler, so the inner created() checks the
    // handler before the outer one checks the definition.
    auto definition = created(HT_Make<HT_Std_Plotter_Definition>(created(HT_Make<HT_Error_Handler>())));
    definition->set_meta_capabilities(created(factory.HD_Create_Meta_Capabilities()));
    definition->set_plotter_capabilities(new_capabilities(factory));
    definition->set_plotter_configuration(new_configuration(factory));
    auto shoebox = created(factory.HD_Create_Shoebox());
    shoebox->set_autocad_shoebox(created(factory.HD_Create_AutoCAD_Shoebox()));
    definition->set_shoebox(shoebox);
    return definition;
}

}  // namespace trv8::input

/*
 * Builds a complete set of plotter capabilities in the constructor. A temporary class factory
 * creates the eight parts, each passed through site.required with a label naming it, and the
 * setters then hand them to the base class. Creation comes first as a whole, so no setter runs if
 * making a part throws.
 */
#include "description/hpgl2_plotter_capabilities.h"

#include <memory>

#include "description/description_error.h"
#include "description/host_exception_pass.h"
#include "description/hpgl2_class_factory.h"

namespace {
// Shared by the creation checks and the setter block below, so both report the same place.
constexpr Error_Site site{u"HT_HPGL2_Plotter_Capabilities::HT_HPGL2_Plotter_Capabilities",
                          u"$Workfile: hpgl2plcaps $ $Revision: 6 $"};
}  // namespace

HT_HPGL2_Plotter_Capabilities::HT_HPGL2_Plotter_Capabilities() {
    // The factory is local and is gone when the constructor ends; only the parts it made are kept.
    auto cf =
        site.required(std::unique_ptr<HT_HPGL2_Plotter_Class_Factory>(new HT_HPGL2_Plotter_Class_Factory), u"pCF");
    auto media = site.required(cf->HD_Create_Media_Capabilities(), u"pMediaCaps");
    auto io = site.required(cf->HD_Create_Plotter_IO_Capabilities(), u"pIOCaps");
    auto pens = site.required(cf->HD_Create_Pen_Capabilities(), u"pPhysPenCaps");
    auto raster = site.required(cf->HD_Create_Raster_Capabilities(), u"pRasterCaps");
    auto linetypes = site.required(cf->HD_Create_Linetype_Capabilities(), u"pLinetypeCaps");
    auto rcm = site.required(cf->HD_Create_ResColorMem_Capabilities(), u"pRCMCaps");
    auto init_term = site.required(cf->HD_Create_InitTerm_Capabilities(), u"pInitTermCaps");
    auto custom = site.required(cf->HD_Create_Custom_Capabilities(), u"pCustomCaps");
    // The lambda captures by reference because the setters move the parts out of the locals above.
    // Each local is spent after its setter, so it must not be used again, and the block must run
    // only once.
    run_adding_location(site.location, [&] {
        set_media_capabilities(std::move(media));
        set_io_capabilities(std::move(io));
        set_phys_pen_capabilities(std::move(pens));
        set_raster_capabilities(std::move(raster));
        set_linetype_capabilities(std::move(linetypes));
        set_res_color_mem_capabilities(std::move(rcm));
        set_init_term_capabilities(std::move(init_term));
        set_custom_capabilities(std::move(custom));
    });
}

HT_HPGL2_Plotter_Capabilities::~HT_HPGL2_Plotter_Capabilities() = default;

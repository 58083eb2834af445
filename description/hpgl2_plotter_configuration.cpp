/*
 * Assembles the driver's plotter configuration from six separately created parts. The constructor
 * gets each part from a temporary class factory, checks it for null, and passes the parts to the
 * base class's setters only once it has them all. A failed creation therefore throws before a
 * setter has run.
 */
#include "description/hpgl2_plotter_configuration.h"

#include <memory>

#include "description/description_error.h"
#include "description/host_exception_pass.h"
#include "description/hpgl2_class_factory.h"

namespace {
constexpr Error_Site site{u"HT_HPGL2_Plotter_Configuration::HT_HPGL2_Plotter_Configuration",
                          u"$Workfile: hpgl2plcfg $ $Revision: 6 $"};
}  // namespace

HT_HPGL2_Plotter_Configuration::HT_HPGL2_Plotter_Configuration() {
    auto cf =
        site.required(std::unique_ptr<HT_HPGL2_Plotter_Class_Factory>(new HT_HPGL2_Plotter_Class_Factory), u"pCF");
    auto media = site.required(cf->HD_Create_Media_Configuration(), u"pMediaCfg");
    auto io = site.required(cf->HD_Create_Plotter_IO_Configuration(), u"pIOCfg");
    auto pens = site.required(cf->HD_Create_Pen_Configuration(), u"pPhysPenCfg");
    auto rcm = site.required(cf->HD_Create_ResColorMem_Configuration(), u"pRCMCfg");
    auto init_term = site.required(cf->HD_Create_InitTerm_Configuration(), u"pInitTermCfg");
    auto custom = site.required(cf->HD_Create_Custom_Configurations(), u"pCustomCfg");
    // Only the setters are wrapped: a host exception from one of them gains this constructor's
    // location, while the error of a failed creation already carries it through `site`.
    run_adding_location(site.location, [&] {
        set_media_configuration(std::move(media));
        set_io_configuration(std::move(io));
        set_phys_pen_configuration(std::move(pens));
        set_res_color_mem_configuration(std::move(rcm));
        set_init_term_configuration(std::move(init_term));
        set_custom_configuration(std::move(custom));
    });
}

HT_HPGL2_Plotter_Configuration::~HT_HPGL2_Plotter_Configuration() = default;

/*
 * Builds a host definition with its capabilities, configuration and shoebox filled in, and runs
 * the driver's life around each test. SetUp leaves the driver without a definition, so a test can
 * still change the host before define hands it over. The recording I/O must be in place before
 * that call.
 */
#include "driver_fixture.h"

namespace trv8::test {

HT_Smart_Pointer<HT_Std_Plotter_Definition> make_host_definition(Counting_Status* status) {
    HT_Std_Plotter_Class_Factory f;
    HT_Smart_Pointer<HT_Std_Plotter_Definition> d(new HT_Std_Plotter_Definition(nullptr));
    auto caps = f.HD_Create_Plotter_Capabilities(u"", u"", u"");
    caps->set_media_capabilities(f.HD_Create_Media_Capabilities());
    caps->set_phys_pen_capabilities(f.HD_Create_Pen_Capabilities());
    caps->set_res_color_mem_capabilities(f.HD_Create_ResColorMem_Capabilities());
    caps->set_custom_capabilities(f.HD_Create_Custom_Capabilities());
    auto config = f.HD_Create_Plotter_Configuration(u"", u"", u"");
    config->set_media_configuration(f.HD_Create_Media_Configuration());
    config->set_io_configuration(f.HD_Create_Plotter_IO_Configuration());
    config->set_res_color_mem_configuration(f.HD_Create_ResColorMem_Configuration());
    config->set_phys_pen_configuration(f.HD_Create_Pen_Configuration());
    config->set_custom_configuration(f.HD_Create_Custom_Configurations());
    config->get_media_configuration()->printable_area = {0, 100, 0, 200};
    d->set_plotter_capabilities(caps);
    d->set_plotter_configuration(config);
    d->set_meta_capabilities(f.HD_Create_Meta_Capabilities());
    auto shoebox = f.HD_Create_Shoebox();
    // The shoebox gets a plain pointer, so the status must outlive its use; Driver_Test declares
    // status before host, and so destroys it after.
    shoebox->set_job_status(status);
    d->set_shoebox(shoebox);
    return d;
}

void Driver_Test::SetUp() {
    host = make_host_definition(&status);
    driver = static_cast<HPGL2_Driver*>(HD_Create_Plotter_Device());
    // A failure here leaves SetUp with a null driver, which TearDown allows for.
    ASSERT_NE(nullptr, driver);
    driver->reference();
    driver->set_error_handler(HT_Make<HT_Error_Handler>());
}

void Driver_Test::TearDown() {
    HT_Allocation_Faults::clear();
    if (driver) driver->release();
}

void Driver_Test::define() {
    // The test keeps this plain pointer to read the writes and never deletes it.
    io = new Recording_IO;
    driver->m_plotter_io = io;
    driver->set_plotter_definition(host);
}

}  // namespace trv8::test

/*
 * Follows the driver from creation to the end of a picture: the constructor's defaults, the errors
 * raised when an allocation or the output fails, the values taken from the host's definition, and
 * the state a finished picture leaves. Most tests start with define(), which gives the driver its
 * definition; establish_all() then derives the renderer options from it, and begin_picture_all()
 * and end_picture_all() frame the output. Host settings are read when a definition is set, so a
 * test that changes one later calls set_plotter_definition() again before checking. Allocation
 * faults are switched on just before the call under test and cleared right after it, so that the
 * checks themselves can allocate.
 */
#include "driver_fixture.h"

#include "description/hpgl2_plotter_definition.h"

namespace trv8::test {
namespace {

// Returns the error by value, so the caller can clear an allocation fault before looking at it. An
// exception of another type passes through and fails the test.
template <class F>
HT_Error capture_error(F&& f) {
    try {
        f();
    } catch (const HT_Error& e) {
        return e;
    }
    // ADD_FAILURE records the failure and goes on; a fatal assertion cannot be used in a function
    // that returns a value. The blank error below only satisfies the return type.
    ADD_FAILURE() << "no HT_Error was thrown";
    return HT_Error(nullptr, 0, nullptr, nullptr, nullptr);
}

TEST(DriverCreation, ExhaustedAllocatorAnswersNullAndBuildsNothing) {
    std::int64_t before = HT_Allocation_Faults::live_blocks();
    // Zero means that the very first allocation fails; the count is how many may succeed before
    // that.
    HT_Allocation_Faults::fail_after(0);
    EXPECT_EQ(nullptr, HD_Create_Plotter_Device());
    HT_Allocation_Faults::clear();
    // An unchanged block count shows that the failed creation left nothing allocated.
    EXPECT_EQ(before, HT_Allocation_Faults::live_blocks());
}

TEST(DriverCreation, ConstructorSetsUpOptionsAndActions) {
    HT_Smart_Pointer<HT_Plotter_Device_Data> device(HD_Create_Plotter_Device());
    // The cast is unchecked and relies on the factory making an HPGL2_Driver. The smart pointer
    // above must outlive this reference.
    auto& d = static_cast<HPGL2_Driver&>(*device);
    const HT_Renderer_Options& requested = d.requested_renderer_options();
    EXPECT_EQ(8, requested.buffer_depth());
    EXPECT_EQ(1.0, requested.pixel_aspect());
    EXPECT_EQ(32767, requested.window_width());
    EXPECT_EQ(32767, requested.window_height());
    EXPECT_EQ(0, requested.window_extent().x_min);
    for (int table = 0; table < 2; ++table) {
        EXPECT_NE(nullptr, d.host_option_table(table).find(u"DrawRectIfNoRasterSupport"));
        EXPECT_NE(nullptr, d.host_option_table(table).find(u"FreezeAnchor"));
    }
    // The member points at the entry in table 0 itself, not at a copy, so the value read through
    // it is the option's own.
    EXPECT_EQ(d.m_freeze_anchor, d.host_option_table(0).find(u"FreezeAnchor"));
    EXPECT_EQ(0, d.m_freeze_anchor->value()[0]);
    for (int n : {13, 38, 73, 75, 83, 87, 89, 91, 114}) {
        EXPECT_TRUE(d.action(n).valid) << n;
        // The driver registers itself as the object that handles these actions.
        EXPECT_EQ(&d, d.action(n).object) << n;
    }
    for (int n : {96, 97, 100, 101, 105}) EXPECT_FALSE(d.action(n).valid) << n;
}

class Lifecycle : public Driver_Test {};

TEST_F(Lifecycle, FactoryFailureInSetErrorHandler) {
    HT_Smart_Pointer<HT_Plotter_IO> before = driver->m_plotter_io;
    // Made before the fault is armed; otherwise this allocation would be the one to fail.
    auto handler = HT_Make<HT_Error_Handler>();
    HT_Allocation_Faults::fail_after(0);
    HT_Error e = capture_error([&] { driver->set_error_handler(handler); });
    HT_Allocation_Faults::clear();
    EXPECT_EQ(100, e.message_id());
    EXPECT_EQ(std::u16string(u".\\hpgl2"), e.location());
    EXPECT_EQ(std::u16string(u"pCF"), e.expression());
    EXPECT_EQ(std::u16string(u"$Workfile: hpgl2 $ $Revision: 90 $"), e.revision());
    // The factory fails before the driver's I/O pointer is touched, so it is the same as before
    // the call.
    EXPECT_EQ(before, driver->m_plotter_io);
}

TEST_F(Lifecycle, PlotterIOFailureInSetErrorHandler) {
    auto handler = HT_Make<HT_Error_Handler>();
    HT_Allocation_Faults::fail_after(1);  // the factory, not the I/O
    HT_Error e = capture_error([&] { driver->set_error_handler(handler); });
    HT_Allocation_Faults::clear();
    EXPECT_EQ(std::u16string(u"m_plotter_io"), e.expression());
    // Failing one allocation later has a different result: the pointer is left empty, not put
    // back.
    EXPECT_FALSE(driver->m_plotter_io);
}

TEST_F(Lifecycle, DefinitionFailureLeavesNoDefinition) {
    // Gives the driver a definition to lose, so the null pointer checked below comes from the
    // failed replacement.
    define();
    HT_Allocation_Faults::fail_after(0);
    HT_Error e = capture_error([&] { driver->set_plotter_definition(host); });
    HT_Allocation_Faults::clear();
    EXPECT_EQ(100, e.message_id());
    EXPECT_EQ(std::u16string(u"m_plotter_def"), e.expression());
    EXPECT_EQ(nullptr, driver->m_plotter_def);

    // The same fault in a direct call is reported under another expression, which tells the two
    // failure points apart.
    HT_Allocation_Faults::fail_after(0);
    HT_Error newdef = capture_error([&] { driver->create_plotter_definition(); });
    HT_Allocation_Faults::clear();
    EXPECT_EQ(std::u16string(u"newdef"), newdef.expression());
}

TEST_F(Lifecycle, CreatePlotterDefinitionDoesNotInstallIt) {
    define();
    HT_HPGL2_Plotter_Definition* before = driver->m_plotter_def;
    // The caller owns the returned definition; the smart pointer releases it at the end of the
    // test.
    HT_Smart_Pointer<HT_Plotter_Definition> fresh(driver->create_plotter_definition());
    EXPECT_NE(nullptr, dynamic_cast<HT_HPGL2_Plotter_Definition*>(fresh.get()));
    EXPECT_EQ(before, driver->m_plotter_def);
    EXPECT_NE(fresh.get(), static_cast<HT_Plotter_Definition*>(driver->m_plotter_def));
}

TEST_F(Lifecycle, DefinitionIsACopyOfTheHostsWithItsShoebox) {
    define();
    HT_HPGL2_Plotter_Definition* own = driver->m_plotter_def;
    ASSERT_NE(nullptr, own);
    // Configuration and capabilities are separate objects from the host's, while the shoebox is
    // shared. A later change to the host's configuration therefore reaches the driver only through
    // another set_plotter_definition().
    EXPECT_NE(host->get_plotter_configuration(), own->get_plotter_configuration());
    EXPECT_NE(host->get_plotter_capabilities(), own->get_plotter_capabilities());
    EXPECT_EQ(host->get_shoebox(), own->get_shoebox());
    EXPECT_EQ(&status, driver->m_job_status);

    // A second definition replaces the first and rereads the definition.
    config().get_io_configuration()->method_code = 4;
    driver->set_plotter_definition(host);
    EXPECT_NE(nullptr, driver->m_plotter_def);
    EXPECT_TRUE(driver->m_seven_bit);
}

TEST_F(Lifecycle, SevenBitChannelByIOMethod) {
    // The expected values alternate, so the flag has to be cleared as well as set when a
    // definition is replaced.
    const std::pair<int, bool> cases[] = {{0, false}, {4, true}, {5, false}, {6, true}};
    define();
    for (auto [method, seven_bit] : cases) {
        config().get_io_configuration()->method_code = method;
        driver->set_plotter_definition(host);
        EXPECT_EQ(seven_bit, driver->m_seven_bit) << method;
    }
}

TEST_F(Lifecycle, VirtualPensByTheFirst16CharactersOfTheName) {
    const std::pair<std::u16string, bool> cases[] = {
        {u"255_Virtual_Pens", true}, {u"255_Virtual_Pens_600dpi", true}, {u"255_Virtual_Pen", false}, {u"Color", false}};
    // "255_Virtual_Pens" is exactly 16 characters long, so a suffix such as "_600dpi" does not
    // matter, while "255_Virtual_Pen", with 15, does not match.
    define();
    for (const auto& [name, virtual_pens] : cases) {
        config().get_res_color_mem_configuration()->name = name;
        driver->set_plotter_definition(host);
        EXPECT_EQ(virtual_pens, driver->m_virtual_pens);
    }
}

TEST_F(Lifecycle, ImageValuesAreReadOnlyWithoutPhysicalPens) {
    auto& rcm = *config().get_res_color_mem_configuration();
    rcm.quality_color = 4, rcm.quality_bitonal = 5, rcm.raster_detail = 20;
    host->get_plotter_capabilities()->get_phys_pen_capabilities()->set_pen_count(8);
    define();
    EXPECT_FALSE(driver->m_no_physical_pens);
    // With eight pens the configured 4 and 20 are ignored, and the driver keeps 0 and 50.
    EXPECT_EQ(0, driver->m_quality_color);
    EXPECT_EQ(50, driver->m_raster_detail);

    // Only the pen count changes here; the configured values are the same as before and are now
    // taken over.
    host->get_plotter_capabilities()->get_phys_pen_capabilities()->set_pen_count(0);
    driver->set_plotter_definition(host);
    EXPECT_TRUE(driver->m_no_physical_pens);
    EXPECT_EQ(4, driver->m_quality_color);
    EXPECT_EQ(5, driver->m_quality_bitonal);
    EXPECT_EQ(20, driver->m_raster_detail);
}

TEST_F(Lifecycle, EstablishSizesTheWindowFromThePrintableArea) {
    config().get_res_color_mem_configuration()->current.color_mode = 2;
    define();
    driver->establish_all();
    const HT_Renderer_Options& current = driver->current_renderer_options();
    EXPECT_EQ(4000, current.window_width());  // 100 mm at 1016 dpi
    EXPECT_EQ(8000, current.window_height());
    // The extent is inclusive and starts at 0, so its maximum is the width less one.
    EXPECT_EQ(3999, current.window_extent().x_max);
    EXPECT_EQ(2, current.color_system());
    EXPECT_EQ(2, current.bitonal_format().code);
    EXPECT_EQ(508, current.pattern_scale());
    EXPECT_EQ(2, driver->plotter_options().true_arcs());
}

TEST_F(Lifecycle, EstablishTakesTheResolutionOfADeviceWithoutPens) {
    auto& rcm = *config().get_res_color_mem_configuration();
    rcm.current.resolution[0] = 600.9f;
    rcm.current.resolution[1] = 300;
    rcm.current.color_mode = 7;
    define();
    driver->establish_all();
    // The fraction is cut off, not rounded: 600.9 becomes 600.
    EXPECT_EQ(600, driver->m_resolution[0]);
    EXPECT_EQ(300, driver->m_resolution[1]);
    // The width follows from the truncated resolution: 100 * 600 / 25.4 is 2362.2, so 2362, where
    // 600.9 would have given 2366.
    EXPECT_EQ(hpgl2_round(100 * 600 / 25.4), driver->current_renderer_options().window_width());
    // Colour mode 7 is not carried over as it stands, unlike mode 2 in the test above; it ends as
    // colour system 0.
    EXPECT_EQ(0, driver->current_renderer_options().color_system());
}

TEST(Rounding, HalfUpForPositivesAndJustUnderHalfForNegatives) {
    // Negative values subtract 0.499999, so an exact -x.5 goes toward zero.
    const std::pair<double, int> cases[] = {{2.5, 3}, {2.49, 2}, {-2.5, -2}, {-2.500001, -3}, {-0.4, 0}, {0, 0}};
    // For example, -2.5 becomes -2.999999 and is cut to -2, while -2.500001 reaches -3.
    for (auto [v, expected] : cases) EXPECT_EQ(expected, hpgl2_round(v)) << v;
}

TEST_F(Lifecycle, PictureFrameIsWrittenBetweenOpenAndClose) {
    define();
    driver->establish_all();
    driver->begin_picture_all({u"doc"});
    EXPECT_TRUE(io->is_open());
    EXPECT_EQ(0, io->closes);
    EXPECT_EQ("SP1PUPA0,0", io->writes.back());  // the pen parked last, after the page start
    driver->end_picture_all();
    EXPECT_EQ(1, io->closes);
    // The driver forgets the job status with the picture, so it must be set again before another
    // picture that should be cancellable.
    EXPECT_EQ(nullptr, driver->m_job_status);
    EXPECT_TRUE(driver->m_pen_up);
}

TEST_F(Lifecycle, OutputThatDoesNotOpenStopsThePictureBeforeAnyByte) {
    define();
    io->open_succeeds = false;
    HT_Error e = capture_error([&] { driver->begin_picture_all({u"doc"}); });
    // A failed open has its own message number, 104; the allocation failures above carry 100.
    EXPECT_EQ(104, e.message_id());
    EXPECT_EQ(std::u16string(u"HPGL2_Driver::begin_picture"), e.location());
    EXPECT_EQ(std::u16string(u"m_plotter_io"), e.expression());
    EXPECT_TRUE(io->writes.empty());
}

TEST_F(Lifecycle, CancelQueriesTheJobStatus) {
    define();
    EXPECT_FALSE(driver->is_cancelled());
    status.cancel_after = 0;
    EXPECT_TRUE(driver->is_cancelled());
    // The status object would still answer yes, but without a pointer to it the driver counts as
    // not cancelled.
    driver->m_job_status = nullptr;
    EXPECT_FALSE(driver->is_cancelled());
}

TEST_F(Lifecycle, BandsAreNeverUsed) {
    // No definition is set and the pointers are null, so neither call may depend on them.
    EXPECT_EQ(0, driver->start_bands(0, 0, nullptr));
    EXPECT_FALSE(driver->m_banding);
    EXPECT_FALSE(driver->next_band(nullptr, nullptr, nullptr));
}

}  // namespace
}  // namespace trv8::test

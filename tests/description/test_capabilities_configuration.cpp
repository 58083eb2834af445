/*
 * Checks the capabilities and configuration objects that the driver's factory creates, and the
 * helper that adds a location to an error on its way up. The first two tests look at the parts of
 * a successful creation. The third makes the host allocations fail one after another and compares
 * the error and the number of live blocks each time. The fault counter is shared by the whole
 * process, so each round has to clear it before the next one starts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "description/host_exception_pass.h"
#include "description/hpgl2_class_factory.h"

namespace {

// Whatever the three strings, the creations answer the same empty objects.
const std::u16string_view names[][3] = {{u"", u"", u""}, {u"TRV8", u"TRV8 3000", u"variant"}};

TEST(PlotterCapabilities, AnswerEightPresentEmptyParts) {
    HT_HPGL2_Plotter_Class_Factory f;
    for (const auto& n : names) {
        auto caps = f.HD_Create_Plotter_Capabilities(n[0].data(), n[1].data(), n[2].data());
        ASSERT_TRUE(caps);
        // A fatal check guards each part that the next line dereferences; parts that are only
        // tested for presence use the non-fatal form, so one run can report several missing ones.
        ASSERT_NE(nullptr, caps->get_media_capabilities());
        EXPECT_TRUE(caps->get_media_capabilities()->sizes().empty());
        EXPECT_NE(nullptr, caps->get_io_capabilities());
        ASSERT_NE(nullptr, caps->get_phys_pen_capabilities());
        EXPECT_EQ(0, caps->get_phys_pen_capabilities()->pen_count(16));
        EXPECT_NE(nullptr, caps->get_raster_capabilities());
        EXPECT_NE(nullptr, caps->get_linetype_capabilities());
        ASSERT_NE(nullptr, caps->get_res_color_mem_capabilities());
        EXPECT_EQ(0, caps->get_res_color_mem_capabilities()->entry_count());
        EXPECT_NE(nullptr, caps->get_init_term_capabilities());
        ASSERT_NE(nullptr, caps->get_custom_capabilities());
        EXPECT_TRUE(caps->get_custom_capabilities()->capabilities().empty());
    }
}

TEST(PlotterConfiguration, AnswersSixPresentEmptyParts) {
    HT_HPGL2_Plotter_Class_Factory f;
    for (const auto& n : names) {
        auto config = f.HD_Create_Plotter_Configuration(n[0].data(), n[1].data(), n[2].data());
        ASSERT_TRUE(config);
        ASSERT_NE(nullptr, config->get_media_configuration());
        EXPECT_EQ(u"", config->get_media_configuration()->size_name);
        EXPECT_NE(nullptr, config->get_io_configuration());
        ASSERT_NE(nullptr, config->get_phys_pen_configuration());
        EXPECT_TRUE(config->get_phys_pen_configuration()->pens.empty());
        EXPECT_NE(nullptr, config->get_res_color_mem_configuration());
        EXPECT_NE(nullptr, config->get_init_term_configuration());
        ASSERT_NE(nullptr, config->get_custom_configuration());
        EXPECT_TRUE(config->get_custom_configuration()->items().empty());
    }
}

// One creation with the error it must raise at each allocation. Location and revision are the same
// for all steps of a creation, so only the expression tells the steps apart.
struct Failure_Case {
    const char* what;
    std::function<void()> create;
    const char16_t* location;
    const char16_t* revision;
    std::vector<std::u16string> expressions;  // by the allocation that fails, after the object's own
};

// Each creation that fails names its part, in the order of the steps, and leaves nothing.
TEST(CapabilitiesAndConfiguration, AFailedCreationNamesItsPartAndLeavesNothing) {
    HT_HPGL2_Plotter_Class_Factory f;
    // The lambdas hold the factory by reference, so it has to be declared before the table and
    // outlive it. The order of the expressions is part of the test: the index of an entry decides
    // which allocation is made to fail.
    const Failure_Case cases[] = {
        {"capabilities",
         [&] { f.HD_Create_Plotter_Capabilities(u"", u"", u""); },
         u"HT_HPGL2_Plotter_Capabilities::HT_HPGL2_Plotter_Capabilities",
         u"$Workfile: hpgl2plcaps $ $Revision: 6 $",
         {u"pCF", u"pMediaCaps", u"pIOCaps", u"pPhysPenCaps", u"pRasterCaps", u"pLinetypeCaps", u"pRCMCaps",
          u"pInitTermCaps", u"pCustomCaps"}},
        {"configuration",
         [&] { f.HD_Create_Plotter_Configuration(u"", u"", u""); },
         u"HT_HPGL2_Plotter_Configuration::HT_HPGL2_Plotter_Configuration",
         u"$Workfile: hpgl2plcfg $ $Revision: 6 $",
         {u"pCF", u"pMediaCfg", u"pIOCfg", u"pPhysPenCfg", u"pRCMCfg", u"pInitTermCfg", u"pCustomCfg"}},
    };
    for (const Failure_Case& c : cases) {
        for (std::size_t i = 0; i < c.expressions.size(); ++i) {
            // Taken anew in each round and before the fault is armed, so a block left over from
            // one step is not reported again at the next.
            std::int64_t before = HT_Allocation_Faults::live_blocks();
            // The argument is the number of allocations that still succeed. The extra one covers
            // the object itself, whose failure gives null instead of an error. With i = 2 the
            // object, pCF and pMediaCaps are allocated and the fourth request fails, which must be
            // reported as pIOCaps.
            HT_Allocation_Faults::fail_after(static_cast<std::int64_t>(i) + 1);
            try {
                c.create();
                ADD_FAILURE() << c.what << ": no error at step " << i;
            } catch (const HT_Error& e) {
                EXPECT_EQ(100, e.message_id());
                EXPECT_EQ(c.expressions[i], std::u16string(e.expression())) << c.what << " step " << i;
                EXPECT_EQ(std::u16string(c.location), e.location());
                EXPECT_EQ(std::u16string(c.revision), e.revision());
                EXPECT_EQ(0u, e.argument_count());
            }
            // Comes after the handler, so the caught error is already destroyed and cannot add to
            // the live blocks compared below.
            HT_Allocation_Faults::clear();
            EXPECT_EQ(before, HT_Allocation_Faults::live_blocks()) << c.what << " step " << i;
        }
    }
}

// The list of arguments holds at most 32 entries. With 31 given, the location takes the last
// place; with 32 given, it is dropped and the error passes on unchanged.
TEST(HostExceptionPass, AddsTheLocationWhileTheListHasRoom) {
    const std::pair<std::size_t, std::size_t> cases[] = {{0, 1}, {5, 6}, {31, 32}, {32, 32}};
    for (auto [given, after] : cases) {
        HT_Error error(nullptr, 103, u"where", u"what", u"rev");
        for (std::size_t i = 0; i < given; ++i) error.add_argument(u"caller");
        try {
            // Throwing the local error throws a copy of it, so the result has to be read from the
            // caught object and not from the one declared above.
            run_adding_location(u"HT_HPGL2_Plotter_Capabilities::HT_HPGL2_Plotter_Capabilities", [&] { throw error; });
        } catch (const HT_Error& passed) {  // the same exception, not a host exception made of it
            EXPECT_EQ(103, passed.message_id());
            // Fatal, because the next line uses the count as an index. It is at least 1 in every
            // row, so subtracting 1 cannot wrap around.
            ASSERT_EQ(after, passed.argument_count()) << given;
            EXPECT_EQ(given < 32 ? u"HT_HPGL2_Plotter_Capabilities::HT_HPGL2_Plotter_Capabilities" : u"caller",
                      passed.argument(after - 1));
        }
    }
}

}  // namespace

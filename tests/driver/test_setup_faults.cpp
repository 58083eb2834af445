// Every host allocation of the driver's set-up failed in turn, for hosts that take each colour
// mode: the set-up raises a known error or the creation answers null, and nothing is leaked.
#include <optional>
#include <string>

#include "configured_driver.h"
#include "description/custom_settings_schema.h"
#include "description/hpgl2_plotter_definition.h"

namespace trv8::test {
namespace {

// The throw sites a failed allocation may reach during set-up, with their message. Only the
// colour mode's, which come after the definition is in place, leave a definition behind.
struct Throw_Site {
    // Compared as text with HT_Error::location(), so the strings below have to match the driver's
    // own character for character.
    const char16_t* location;
    const char16_t* expression;
    int message;
    // Checked against Setup_Outcome::definition_left: true demands that the driver still holds its
    // definition when the error is caught, false that it holds none.
    bool after_definition = false;
};

constexpr const char16_t* hpgl2 = u".\\hpgl2";
constexpr const char16_t* pldef = u".\\hpgl2pldef";
constexpr const char16_t* init = u"HT_HPGL2_Plotter_Definition::initMetaCaps";
constexpr const char16_t* caps = u"HT_HPGL2_Plotter_Capabilities::HT_HPGL2_Plotter_Capabilities";
constexpr const char16_t* cfg = u"HT_HPGL2_Plotter_Configuration::HT_HPGL2_Plotter_Configuration";

// An error that matches no entry fails the test. The same expression can occur at several
// locations (pCF stands under four), so an entry is identified by both texts together. Entries are
// permitted outcomes; the test does not ask that each one be reached.
const Throw_Site known_sites[] = {
    {hpgl2, u"pCF", 100},          {hpgl2, u"m_plotter_io", 100},    {hpgl2, u"m_plotter_def", 100},
    {hpgl2, u"m_palette", 100, true}, {hpgl2, u"palette", 100, true}, {hpgl2, u"m_pen_order", 100, true},
    {pldef, u"m_cf", 100},         {pldef, u"pCF", 100},             {pldef, u"plotter_caps", 100},
    {pldef, u"plotter_config", 100}, {pldef, u"pBooleanCustom", 100}, {pldef, u"pLongCustom", 100},
    {pldef, u"pDoubleCustom", 100}, {pldef, u"pCustomCfgItem", 100},  {pldef, u"buffer", 100},
    {pldef, u"pIter", 100},        {pldef, u"pAcadShoebox", 100},    {pldef, u"pShoebox", 100},
    {init, u"pmeta_pmodel_pfamily", 100}, {init, u"driverlocale", 103}, {init, u"descriptor", 103},
    {caps, u"pCF", 100},           {caps, u"pMediaCaps", 100},       {caps, u"pIOCaps", 100},
    {caps, u"pPhysPenCaps", 100},  {caps, u"pRasterCaps", 100},      {caps, u"pLinetypeCaps", 100},
    {caps, u"pRCMCaps", 100},      {caps, u"pInitTermCaps", 100},    {caps, u"pCustomCaps", 100},
    {cfg, u"pCF", 100},            {cfg, u"pMediaCfg", 100},         {cfg, u"pIOCfg", 100},
    {cfg, u"pPhysPenCfg", 100},    {cfg, u"pRCMCfg", 100},           {cfg, u"pInitTermCfg", 100},
    {cfg, u"pCustomCfg", 100},
};

// Wrapping one side of each comparison in std::u16string makes it compare characters and not
// pointers. The answer is null when no entry fits, which the test reports with describe().
const Throw_Site* site_of(const HT_Error& e) {
    for (const Throw_Site& site : known_sites)
        if (e.location() == std::u16string(site.location) && std::u16string(e.expression()) == site.expression)
            return &site;
    return nullptr;
}

std::string describe(const HT_Error& e) {
    return std::to_string(e.message_id()) + " " + HT_Utf8(e.location()) + ": " + HT_Utf8(e.expression());
}

// What one set-up came to.
struct Setup_Outcome {
    // False when the creation answered null; there is then no driver to raise an error, and the
    // test checks the block balance alone.
    bool created = false;
    // Empty when no HT_Error was caught, which for a created device under a fault means that the
    // failure was swallowed.
    std::optional<HT_Error> error;
    bool definition_left = false;  // the driver still held a definition after the error
    bool complete = false;         // every part of the definition is there
};

// HD_Create_Plotter_Device, set_error_handler, set_plotter_definition and establish, as the
// host runs them; the device is released before the answer.
Setup_Outcome set_up(HT_Plotter_Definition& host, const HT_Smart_Pointer<HT_Error_Handler>& handler) {
    Setup_Outcome out;
    HT_Plotter_Device_Data* device = HD_Create_Plotter_Device();
    if (!device) return out;
    out.created = true;
    // Balanced by the release at the end, which both the normal path and the caught error reach.
    device->reference();
    auto& driver = static_cast<HPGL2_Driver&>(*device);
    try {
        driver.set_error_handler(handler);
        driver.set_plotter_definition(&host);
        driver.establish_all();
        // Reached only when establish_all has returned without an error, so complete stays false
        // for a set-up that raised one.
        const HT_HPGL2_Plotter_Definition& own = *driver.m_plotter_def;
        out.complete = own.get_meta_capabilities() && own.get_plotter_capabilities() &&
                       own.get_plotter_configuration() && own.get_shoebox() && driver.m_plotter_io;
    } catch (const HT_Error& e) {
        // The error is copied, because the caught object ends with the handler. The definition has
        // to be looked at here too, before the release below gives up the device.
        out.error = e;
        out.definition_left = driver.m_plotter_def != nullptr;
    }
    device->release();
    return out;
}

struct Host_Case {
    const char* name;
    int color_mode;
    bool color_output;  // GraySW 0: dynamic pens and the pen order in colour mode 1
    // Used twice: as the pen count in the capabilities and as the number of pens added to the
    // configuration. Zero adds none.
    int physical_pens;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in messages instead
// of the bytes of the struct.
void PrintTo(const Host_Case& c, std::ostream* out) { *out << c.name; }

// exhausted_from fails allocation n and those after it; only fails n alone, so that the later ones
// succeed and a set-up that carries on past the failure is noticed.
enum class Fault { exhausted_from, only };

class Setup_Faults : public ::testing::TestWithParam<Host_Case> {};

// A clean run counts the allocations, then the set-up is repeated with each number failing, once
// per kind of fault: 40 allocations would give 80 faulty runs.
TEST_P(Setup_Faults, EveryFailedAllocationRaisesAKnownErrorAndLeaksNothing) {
    const Host_Case& c = GetParam();
    Counting_Status status;
    auto host = make_host_definition(&status);
    host->get_plotter_configuration()->get_res_color_mem_configuration()->current.color_mode = c.color_mode;
    host->get_plotter_capabilities()->get_phys_pen_capabilities()->set_pen_count(c.physical_pens);
    if (c.color_output) set_item(*host, setting_key::GraySW, 0);
    for (int pen = 1; pen <= c.physical_pens; ++pen)
        host->get_plotter_configuration()->get_phys_pen_configuration()->pens.push_back(
            {HT_Utf16(std::to_string(pen)), HT_RGB32::rgb(0, 0, static_cast<std::uint8_t>(pen))});
    // The host and the handler are made once, before the counting starts, so their own allocations
    // are not among those failed.
    auto handler = HT_Make<HT_Error_Handler>();

    const std::int64_t first = HT_Allocation_Faults::requests();
    // A set-up that stopped early would give too small a count, and the loops below would miss the
    // remaining allocations.
    ASSERT_TRUE(set_up(*host, handler).complete);
    const std::int64_t allocations = HT_Allocation_Faults::requests() - first;

    for (Fault fault : {Fault::exhausted_from, Fault::only}) {
        for (std::int64_t n = 0; n < allocations; ++n) {
            SCOPED_TRACE(std::string(fault == Fault::only ? "only" : "from") + " allocation " + std::to_string(n));
            // Taken with the host and handler alive; the set-up releases its device before it
            // returns, so the number must be the same afterwards.
            const std::int64_t before = HT_Allocation_Faults::live_blocks();
            if (fault == Fault::only) HT_Allocation_Faults::fail_only(n);
            else HT_Allocation_Faults::fail_after(n);
            Setup_Outcome out = set_up(*host, handler);
            // Ends the fault before the checks and the next round, whether or not the set-up used
            // it up.
            HT_Allocation_Faults::clear();
            EXPECT_EQ(before, HT_Allocation_Faults::live_blocks());
            if (!out.created) continue;  // the device itself, or its options
            ASSERT_TRUE(out.error.has_value()) << "a failed allocation went unreported";
            const Throw_Site* site = site_of(*out.error);
            ASSERT_NE(nullptr, site) << describe(*out.error);
            EXPECT_EQ(site->message, out.error->message_id()) << describe(*out.error);
            EXPECT_EQ(site->after_definition, out.definition_left) << describe(*out.error);
        }
    }
}

// The cases differ in colour mode, GraySW and pens, so that the set-up takes different palette
// routes. The names become part of the test names, for which GoogleTest wants unique alphanumeric
// text.
INSTANTIATE_TEST_SUITE_P(Hosts, Setup_Faults,
                         ::testing::Values(Host_Case{"RequestedPalette", 0, false, 0},
                                           Host_Case{"DriverPaletteAndPenOrder", 1, true, 0},
                                           Host_Case{"GrayPalette", 1, false, 0},
                                           Host_Case{"SinglePen", 2, false, 0},
                                           Host_Case{"PhysicalPens", 0, false, 4}),
                         [](const ::testing::TestParamInfo<Host_Case>& info) { return info.param.name; });

}  // namespace
}  // namespace trv8::test

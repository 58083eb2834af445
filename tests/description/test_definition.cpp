// The definition as a program that links it builds it: the program is the driver module, with
// its model data file "<program>.DRC" beside it and no resource module.
#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <cstdio>
#include <string>
#include <vector>

#include "description/hpgl2_class_factory.h"
#include "description/hpgl2_plotter_definition.h"

namespace {

std::u16string program_path() {
    char16_t path[4096];
    // A null module means the running program. The result is the number of characters written,
    // without the terminator, and it alone sets the length of the string.
    DWORD n = GetModuleFileNameW(nullptr, path, 4096);
    return std::u16string(path, n);
}

// Builds a new definition for each test, so a change made by one test cannot reach another.
class Definition : public ::testing::Test {
protected:
    void SetUp() override {
        // The factory is a temporary that is gone after this statement, so the tests also depend
        // on a definition that can outlive the factory that made it.
        definition = HT_HPGL2_Plotter_Class_Factory().HD_Create_Plotter_Definition(HT_Make<HT_Error_Handler>());
        ASSERT_TRUE(definition);
    }
    // The cast is unchecked. It relies on the factory answering this very class, which the class
    // factory test confirms with a dynamic_cast.
    HT_HPGL2_Plotter_Definition& def() { return static_cast<HT_HPGL2_Plotter_Definition&>(*definition); }
    HT_Smart_Pointer<HT_Plotter_Definition> definition;
};

TEST_F(Definition, MetaCapabilitiesDescribeTheDriverAndTheFirstModel) {
    const HT_Meta_Capabilities& meta = *def().get_meta_capabilities();
    EXPECT_EQ(u"1.17", meta.version);
    EXPECT_EQ(0, meta.number);
    EXPECT_EQ(program_path(), meta.driver_path);
    EXPECT_EQ(u"", meta.description_suffix);  // a program has no resource module
    // Fatal size checks, because the references below take the first entry of each list.
    ASSERT_EQ(1u, meta.families.size());
    ASSERT_EQ(1u, meta.models.size());
    const HT_Family& family = *meta.families[0];
    const HT_Model& model = *meta.models[0];
    EXPECT_EQ(u"TRV8", family.name);
    EXPECT_EQ(u"KESTRELGRAPHIX TRV8 wide-format LED printers", family.information);
    EXPECT_EQ(u"TRV8 3000", model.name);
    EXPECT_EQ(u"36-inch monochrome, three rolls, front and rear trays, finisher folder", model.information);
    EXPECT_EQ(0, family.number);
}

TEST_F(Definition, ModelCarriesSystemAndLocaleTexts) {
    const HT_Model& model = *def().get_meta_capabilities()->models.at(0);
    utsname system{};
    ASSERT_EQ(0, uname(&system));
    int major = 0, minor = 0;
    // Only the two leading numbers of the release count. A release of "5.15.0-91" gives 5 and 15,
    // and so the expected text "2,5,15"; a part that cannot be read stays 0.
    std::sscanf(system.release, "%d.%d", &major, &minor);
    EXPECT_EQ(HT_Utf16("2," + std::to_string(major) + "," + std::to_string(minor)), model.os_text);
    EXPECT_EQ(u"4B00409", model.locale_text);
    // The remaining number and text slots of the model stay at zero and empty.
    for (long n : model.numbers) EXPECT_EQ(0, n);
    for (const std::u16string& text : model.texts) EXPECT_EQ(u"", text);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{5, 3}, {5, 4}, {5, 7}, {5, 8}}), model.features);
}

TEST_F(Definition, DefaultConfigurationStartsWithItsThreeItems) {
    const HT_Std_Plotter_Configuration& config = *def().get_plotter_configuration();
    EXPECT_NE(nullptr, config.get_media_configuration());
    EXPECT_NE(nullptr, config.get_res_color_mem_configuration());
    const auto& items = config.get_custom_configuration()->items();
    // Must be fatal: the checks below index the list up to 2.
    ASSERT_EQ(3u, items.size());
    // Each was put at the front: the last made comes first.
    EXPECT_EQ(u"Gamma_Correction", items[0]->name());
    EXPECT_EQ(u"Print_Quality", items[1]->name());
    EXPECT_EQ(u"Merge_Control", items[2]->name());
    EXPECT_EQ(HT_Custom_Data::Type::double_value, items[0]->get_data()->type());
    EXPECT_EQ(HT_Custom_Data::Type::long_value, items[1]->get_data()->type());
    EXPECT_EQ(HT_Custom_Data::Type::boolean_value, items[2]->get_data()->type());
    for (const auto& item : items) {
        EXPECT_EQ(0, item->first_property());
        EXPECT_EQ(0, item->second_property());
    }
}

TEST_F(Definition, CapabilitiesAreEmptyAndTheShoeboxPointsAtTheDrive) {
    const HT_Std_Plotter_Capabilities& caps = *def().get_plotter_capabilities();
    EXPECT_NE(nullptr, caps.get_media_capabilities());
    EXPECT_TRUE(caps.get_custom_capabilities()->capabilities().empty());
    // Each pointer is tested before the next line goes through it, so a missing shoebox ends the
    // test instead of crashing the program.
    ASSERT_NE(nullptr, def().get_shoebox());
    ASSERT_NE(nullptr, def().get_shoebox()->autocad_shoebox());
    EXPECT_EQ(u"c:\\", def().get_shoebox()->autocad_shoebox()->path);
    EXPECT_EQ(nullptr, def().get_shoebox()->job_status());
}

TEST_F(Definition, NamesItsHelpAndDialogs) {
    HT_String file, topic;
    EXPECT_TRUE(def().get_driver_hints_helpfile(file, topic));
    EXPECT_EQ(u"vezeda8.zod", file.text());
    EXPECT_EQ(u"ＨＤＩドライバについて", topic.text());
    EXPECT_TRUE(def().Custom_Config_UI_Available());
    EXPECT_TRUE(def().Longplot_UI_Available());
}

TEST_F(Definition, CustomConfigureOpensNoDialogYetAndChangesNothing) {
    // Only the number of items is kept and compared, so this notices an added or removed item but
    // not a changed value.
    std::size_t items = def().get_plotter_configuration()->get_custom_configuration()->items().size();
    EXPECT_FALSE(def().CustomConfigure(nullptr));
    EXPECT_EQ(items, def().get_plotter_configuration()->get_custom_configuration()->items().size());
}

// The error one failed allocation must raise. The revision is not stored, because it follows from
// the location.
struct Expected_Error {
    const char16_t* expression;
    int message;
    const char16_t* location;
};

// These four constants serve as identities as well as texts: revision_of compares their addresses.
// A step has to name the constant itself, since an equal text written out elsewhere need not have
// the same address.
constexpr const char16_t* pldef = u".\\hpgl2pldef";
constexpr const char16_t* init = u"HT_HPGL2_Plotter_Definition::initMetaCaps";
constexpr const char16_t* caps = u"HT_HPGL2_Plotter_Capabilities::HT_HPGL2_Plotter_Capabilities";
constexpr const char16_t* cfg = u"HT_HPGL2_Plotter_Configuration::HT_HPGL2_Plotter_Configuration";

std::u16string revision_of(const char16_t* location) {
    if (location == caps) return u"$Workfile: hpgl2plcaps $ $Revision: 6 $";
    if (location == cfg) return u"$Workfile: hpgl2plcfg $ $Revision: 6 $";
    // Shared by the two remaining locations, pldef and init.
    return u"$Workfile: hpgl2pldef $ $Revision: 45 $";
}

// The host allocations of a construction in order, each with the error its failure raises.
std::vector<Expected_Error> construction_steps() {
    // Three allocations in a row report the same expression, so the entry is repeated to keep one
    // entry for each allocation.
    std::vector<Expected_Error> steps = {{u"m_cf", 100, pldef},
                                         {u"pmeta_pmodel_pfamily", 100, init},
                                         {u"pmeta_pmodel_pfamily", 100, init},
                                         {u"pmeta_pmodel_pfamily", 100, init}};
    // The path buffer starts at 64 characters and doubles while the path does not fit with its
    // terminator, and each try is one allocation. A path of 100 characters gives one entry here,
    // for 64, and the line after the loop adds the one for 128. A path of exactly 64 also needs
    // the second buffer, hence the comparison with "<=".
    for (std::size_t size = 64; size <= program_path().size(); size *= 2) steps.push_back({u"buffer", 100, pldef});
    steps.push_back({u"buffer", 100, pldef});
    // The order must match the construction exactly, because the position in the finished list is
    // the number of the allocation that is made to fail. Adding, removing or moving an allocation
    // in the driver means changing this list at the same place.
    const std::vector<Expected_Error> rest = {
        {u"driverlocale", 103, init},    {u"pIter", 100, pldef},
        {u"descriptor", 103, init},      {u"descriptor", 103, init},
        {u"plotter_caps", 100, pldef},   {u"pCF", 100, caps},
        {u"pMediaCaps", 100, caps},      {u"pIOCaps", 100, caps},
        {u"pPhysPenCaps", 100, caps},    {u"pRasterCaps", 100, caps},
        {u"pLinetypeCaps", 100, caps},   {u"pRCMCaps", 100, caps},
        {u"pInitTermCaps", 100, caps},   {u"pCustomCaps", 100, caps},
        {u"plotter_config", 100, pldef}, {u"pCF", 100, cfg},
        {u"pMediaCfg", 100, cfg},        {u"pIOCfg", 100, cfg},
        {u"pPhysPenCfg", 100, cfg},      {u"pRCMCfg", 100, cfg},
        {u"pInitTermCfg", 100, cfg},     {u"pCustomCfg", 100, cfg},
        {u"pBooleanCustom", 100, pldef}, {u"pCustomCfgItem", 100, pldef},
        {u"pLongCustom", 100, pldef},    {u"pCustomCfgItem", 100, pldef},
        {u"pDoubleCustom", 100, pldef},  {u"pCustomCfgItem", 100, pldef},
        {u"pAcadShoebox", 100, pldef},   {u"pShoebox", 100, pldef},
    };
    steps.insert(steps.end(), rest.begin(), rest.end());
    return steps;
}

TEST(DefinitionConstruction, EachFailedAllocationRaisesItsErrorAndLeavesNothing) {
    HT_HPGL2_Plotter_Class_Factory f;
    // Made before the live blocks are counted, so the handler belongs to the baseline and is not
    // taken for a leak.
    auto handler = HT_Make<HT_Error_Handler>();
    std::vector<Expected_Error> steps = construction_steps();
    std::int64_t before = HT_Allocation_Faults::live_blocks();

    HT_Allocation_Faults::fail_after(0);
    EXPECT_FALSE(f.HD_Create_Plotter_Definition(handler));  // the object itself: null, no error
    HT_Allocation_Faults::clear();

    for (std::size_t i = 0; i < steps.size(); ++i) {
        // One allocation more than the index may succeed, since the object itself comes first. At
        // i = 0 the object is allocated and the next request fails, which must be reported as
        // m_cf.
        HT_Allocation_Faults::fail_after(static_cast<std::int64_t>(i) + 1);
        try {
            f.HD_Create_Plotter_Definition(handler);
            ADD_FAILURE() << "no error at step " << i;
        } catch (const HT_Error& e) {
            EXPECT_EQ(std::u16string(steps[i].expression), std::u16string(e.expression())) << "step " << i;
            EXPECT_EQ(steps[i].message, e.message_id()) << "step " << i;
            EXPECT_EQ(std::u16string(steps[i].location), e.location()) << "step " << i;
            // Both sides are turned into strings here, but revision_of gets the pointer from the
            // table, which its address comparison needs.
            EXPECT_EQ(revision_of(steps[i].location), std::u16string(e.revision())) << "step " << i;
        }
        // Clears the fault before anything else is built, and after the handler has released the
        // caught error, so that the count below covers only what the construction left.
        HT_Allocation_Faults::clear();
        EXPECT_EQ(before, HT_Allocation_Faults::live_blocks()) << "step " << i;
    }
    // Allows exactly the object and the listed steps. If the construction made one allocation more
    // than the list has, it would fail here; a list that is too long shows up in the loop as a
    // step without an error.
    HT_Allocation_Faults::fail_after(static_cast<std::int64_t>(steps.size()) + 1);
    EXPECT_TRUE(f.HD_Create_Plotter_Definition(handler));  // every allocation is accounted for
    HT_Allocation_Faults::clear();
}

}  // namespace

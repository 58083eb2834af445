// Custom settings read into driver state: the keys, the gates, absent items, the derived
// colour-output flag and the user code.
#include <optional>

#include "configured_driver.h"
#include "description/custom_settings_schema.h"

namespace trv8::test {
namespace {

namespace k = setting_key;

// Every long setting the driver keeps, with where it lands.
struct Long_Setting {
    // The member pointer lets one table drive both storing an item under its key and checking the
    // field it must land in.
    const char16_t* key;
    std::int32_t Custom_Settings::*member;
};
// A new long setting that is read without a gate belongs here, and the tests that loop over the
// table then cover it. The tray and end emulation modes are left out because they are read only
// when their flags allow it.
const Long_Setting long_settings[] = {
    {k::Device_ID, &Custom_Settings::device_id},
    {k::CanDoOutTray, &Custom_Settings::can_do_out_tray},
    {k::CanDoEndEmu, &Custom_Settings::can_do_end_emu},
    {k::Mirror, &Custom_Settings::mirror},
    {k::Stamp, &Custom_Settings::stamp},
    {k::CanDoYohaku, &Custom_Settings::can_do_yohaku},
    {k::YohakuTop, &Custom_Settings::yohaku_top},
    {k::YohakuBottom, &Custom_Settings::yohaku_bottom},
    {k::CanDoYohaku2, &Custom_Settings::can_do_yohaku2},
    {k::YohakuLeft, &Custom_Settings::yohaku_left},
    {k::YohakuRight, &Custom_Settings::yohaku_right},
    {k::Fill_Mode, &Custom_Settings::fill_mode},
    {k::Emulation, &Custom_Settings::emulation},
    {k::CanDoOrb, &Custom_Settings::can_do_orb},
    {k::CanDoRed, &Custom_Settings::can_do_red},
    {k::CanDoPenRed, &Custom_Settings::can_do_pen_red},
    {k::PenRed, &Custom_Settings::pen_red},
    {k::ImageRed, &Custom_Settings::image_red},
    {k::CanDoPlotPos, &Custom_Settings::can_do_plot_pos},
    {k::PlotPos, &Custom_Settings::plot_pos},
    {k::CanDoFolderStamp, &Custom_Settings::can_do_folder_stamp},
    {k::FolderStamp, &Custom_Settings::folder_stamp},
    {k::CanDoDirectPriSW, &Custom_Settings::can_do_direct_pri_sw},
    {k::DirectPriSW, &Custom_Settings::direct_pri_sw},
    {k::CanDoGraySW, &Custom_Settings::can_do_gray_sw},
    {k::GraySW, &Custom_Settings::gray_sw},
    {k::CanDoUserCode, &Custom_Settings::can_do_user_code},
};

class Settings : public Configured_Driver_Test {};

TEST_F(Settings, EveryKeyLandsInItsOwnState) {
    // Each key gets its own number, 100, 101 and so on, and the second loop counts again in the
    // same order. Two keys landing in each other's fields would therefore fail, which equal values
    // would hide.
    long value = 100;
    for (const Long_Setting& s : long_settings) set_item(*host, s.key, value++);
    define();
    value = 100;
    for (const Long_Setting& s : long_settings) {
        // Narrows the key unit by unit, which suits ASCII names, to make a readable failure
        // message.
        const std::string key(s.key, s.key + std::char_traits<char16_t>::length(s.key));
        EXPECT_EQ(value++, driver->m_settings.*s.member) << key;
    }
}

TEST_F(Settings, AbsentItemsKeepTheirValues) {
    for (const Long_Setting& s : long_settings) set_item(*host, s.key, 7);
    set_text_item(*host, k::UserCode, u"1234");
    define();
    forget_host();
    // The emptied host goes to the same driver, since only a driver that has already read the 7s
    // can show that they are kept.
    driver->set_plotter_definition(host);
    for (const Long_Setting& s : long_settings) EXPECT_EQ(7, driver->m_settings.*s.member);
    EXPECT_EQ(u"", driver->m_settings.user_code);  // the user code alone empties when absent
    EXPECT_FALSE(driver->m_settings.color_output);
}

// The masks come from the capabilities and not from the items: with 129 stored as a capability and
// 1 as an item, 129 wins. Unlike the long settings they do not keep an old value, so with only the
// item left both fall back to 0.
TEST_F(Settings, CapabilityMasksAreZeroWhenAbsent) {
    set_capability(*host, k::Optional_HPGL2_Cmds_Supported, 129);
    set_capability(*host, k::Optional_RTL_Cmds_Supported, 64);
    set_item(*host, k::Optional_HPGL2_Cmds_Supported, 1);  // an item of that name is not read
    define();
    EXPECT_EQ(129, driver->m_settings.optional_hpgl2_cmds);
    EXPECT_EQ(64, driver->m_settings.optional_rtl_cmds);
    forget_host();
    set_item(*host, k::Optional_HPGL2_Cmds_Supported, 1);
    driver->set_plotter_definition(host);
    EXPECT_EQ(0, driver->m_settings.optional_hpgl2_cmds);
    EXPECT_EQ(0, driver->m_settings.optional_rtl_cmds);
}

// Any flag other than zero opens the gate, even -3. The mode is stored as 2 in every case, so a 0
// in the field means that the gate kept it from being read.
TEST_F(Settings, TrayAndEndEmulationAreReadOnlyBehindTheirFlags) {
    struct Case {
        std::optional<long> flag;
        bool read;
    };
    const Case cases[] = {{std::nullopt, false}, {0, false}, {1, true}, {-3, true}};
    struct Gate {
        const char16_t* flag;
        const char16_t* key;
        std::int32_t Custom_Settings::*member;
    };
    const Gate gates[] = {{k::CanDoOutTray, k::OutTrayMode, &Custom_Settings::out_tray_mode},
                          {k::CanDoEndEmu, k::EndEmuMode, &Custom_Settings::end_emu_mode}};
    for (const Gate& gate : gates) {
        for (const Case& c : cases) {
            // Each case needs a fresh start: otherwise the 2 read for flag 1 could still be in the
            // field and let the -3 case pass without a read.
            renew();
            forget_host();
            if (c.flag) set_item(*host, gate.flag, *c.flag);
            set_item(*host, gate.key, 2);
            define();
            EXPECT_EQ(c.read ? 2 : 0, driver->m_settings.*gate.member) << c.flag.value_or(-99);
        }
    }
}

// Only a switch that is present and zero turns colour output on. The flag is worked out again at
// each definition, so the last case, 2, must turn off what the 0 before it turned on.
TEST_F(Settings, ColorOutputOnlyWithGraySwitchPresentAndZero) {
    const std::pair<std::optional<long>, bool> cases[] = {{std::nullopt, false}, {1, false}, {0, true}, {2, false}};
    for (auto [gray_sw, color_output] : cases) {
        forget_host();
        if (gray_sw) set_item(*host, k::GraySW, *gray_sw);
        redefine();
        EXPECT_EQ(color_output, driver->m_settings.color_output) << gray_sw.value_or(-99);
    }
}

// The limit counts UTF-16 units, so 19 digits are cut to the first 15. Text that is not digits is
// still kept at this point; it is refused only when the job line is written.
TEST_F(Settings, UserCodeKeepsAtMost15Units) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"12345678", u"12345678"}, {u"", u""}, {u"123456789012345", u"123456789012345"},
        {u"1234567890123456789", u"123456789012345"}, {u"ユーザー", u"ユーザー"}};
    define();
    for (const auto& [stored, kept] : cases) {
        set_text_item(*host, k::UserCode, stored);
        driver->set_plotter_definition(host);
        EXPECT_EQ(kept, driver->m_settings.user_code);
    }
    // The last case left a code in the field, so the empty string below shows that a number under
    // this key clears it.
    set_item(*host, k::UserCode, 5);  // not text: no user code
    driver->set_plotter_definition(host);
    EXPECT_EQ(u"", driver->m_settings.user_code);
}

// Whoever stored it, a user code the PJL line cannot carry never reaches the job: the line keeps
// empty quotes and the job status hears of it once a picture.
TEST_F(Settings, AUserCodeThatIsNotDigitsIsLeftOutOfTheJobWithANotice) {
    // The quote and line break in the third case would end the PJL line early and start another
    // command. An empty code gives the same line as a refused one, but without a notice, so the
    // count tells them apart.
    const struct {
        std::u16string stored;
        std::string line;
        int notices;
    } cases[] = {
        {u"1234", "@PJL SET USERCODE=\"1234\"\r\n", 0},
        {u"", "@PJL SET USERCODE=\"\"\r\n", 0},
        {u"1\"\r\n@PJL SET X=1", "@PJL SET USERCODE=\"\"\r\n", 1},
        {u"\x1b%-12345X", "@PJL SET USERCODE=\"\"\r\n", 1},
    };
    for (const auto& c : cases) {
        forget_host();
        renew();
        // Clears the notice count, which would otherwise add up over the cases.
        status = {};
        set_item(*host, k::CanDoUserCode, 1);
        set_text_item(*host, k::UserCode, c.stored);
        redefine();
        driver->establish_all();
        driver->begin_picture_all({u"doc"});
        driver->end_picture_all();
        std::vector<std::string> lines;
        for (const std::string& w : take())
            if (w.starts_with("@PJL SET USERCODE")) lines.push_back(w);
        // Comparing with a list of one also requires that the line is written exactly once and in
        // a single write.
        EXPECT_EQ(std::vector<std::string>{c.line}, lines) << HT_Utf8(c.stored);
        EXPECT_EQ(c.notices, status.user_code_notices) << HT_Utf8(c.stored);
    }
}

}  // namespace
}  // namespace trv8::test

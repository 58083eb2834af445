// Every model's IPP vocabulary as its printer offers it, and the checks every setting value
// passes before it can reach a job.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "app_context.h"
#include "jobticket/model_option_tables.h"
#include "job_setup.h"
#include "media_names.h"
#include "vendor_settings.h"

namespace trv8::printer_app {
namespace {

// Built at the first call and then shared, so every test in this program works on the same models
// and catalogue.
const App_Context& context() {
    static App_Context shared(DRIVER_MODULE);
    return shared;
}

// IPP keyword syntax: a lower-case letter, then lower-case letters, digits, '-', '_' and '.'.
bool is_keyword(const std::string& text) {
    // The empty text is refused before its first character is looked at. "tray-1" passes, while
    // "Tray" and "1-tray" fail on their first character. The ranges are compared directly, so the
    // result does not depend on the locale.
    if (text.empty() || text[0] < 'a' || text[0] > 'z') return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    });
}

TEST(Model_Vocabulary, ThereIsAPrinterModelForEveryModelOfTheModelData) {
    std::set<std::int32_t> ids;
    for (const Printer_Model& printer_model : context().printer_models()) ids.insert(printer_model.model->device_id);
    // Fifteen different whole numbers with 0 as the smallest and 14 as the largest can only be 0
    // to 14, so these three checks together rule out a gap. Two models with the same id would
    // leave the set one short.
    EXPECT_EQ(ids.size(), 15u);
    EXPECT_EQ(*ids.begin(), 0);
    EXPECT_EQ(*ids.rbegin(), 14);
}

TEST(Model_Vocabulary, MediaNamesAreUniquePwgNamesOfTheModelsSizes) {
    for (const Printer_Model& printer_model : context().printer_models()) {
        const Model& model = *printer_model.model;
        std::set<std::string> names(printer_model.media.begin(), printer_model.media.end());
        // A repeated name is held once in the set, so it would leave fewer names than the model
        // has sizes. The loop below then relies on media[i] and sizes[i] being the same paper.
        EXPECT_EQ(names.size(), model.sizes.size()) << model.driver_name;
        for (std::size_t i = 0; i < model.sizes.size(); ++i) {
            const std::string& name = printer_model.media[i];
            pwg_media_t* pwg = pwgMediaForPWG(name.c_str());
            // Stops the test here, as the next lines read through the pointer.
            ASSERT_NE(pwg, nullptr) << name;
            // CUPS counts in hundredths of a millimetre, so a width of 210 mm must come out as
            // 21000; the tolerance of 1 allows for rounding.
            EXPECT_NEAR(pwg->width, model.sizes[i].width_mm * 100, 1) << name;
            EXPECT_NEAR(pwg->length, model.sizes[i].length_mm * 100, 1) << name;
            // Compared by address: the lookup must lead back to this very entry, and another one
            // with equal measurements would not do.
            EXPECT_EQ(find_media(model, name), &model.sizes[i]) << name;
        }
    }
}

TEST(Model_Vocabulary, SourcesTraysAndEmulationsAreUniqueKeywordsOfTheModelsRows) {
    for (const Printer_Model& printer_model : context().printer_models()) {
        const Model& model = *printer_model.model;
        std::set<std::string> sources;
        for (const Paper_Source& source : printer_model.sources) {
            EXPECT_TRUE(is_keyword(source.keyword)) << source.keyword;
            sources.insert(source.keyword);
        }
        // The set drops repeated keywords, so equal sizes mean that no two sources share one. The
        // next check then ties the number of sources to the row of the model data.
        EXPECT_EQ(sources.size(), printer_model.sources.size()) << model.driver_name;
        EXPECT_EQ(printer_model.sources.size(),
                  static_cast<std::size_t>(jobticket::paper_source_count(model.device_id)));
        // The output bins and emulations are the entries of the model's rows, where it offers them.
        const printing::Print_Option* emulation = model.option("EndEmulation");
        // Output bins and emulations go through the same checks, with lists[l] belonging to
        // sizes[l]. A model without an emulation option gives an empty list and an expected size
        // of 0.
        const std::vector<Option_Choice> lists[] = {printer_model.trays,
                                                    emulation ? ipp_choices(*emulation) : std::vector<Option_Choice>{}};
        const std::int32_t sizes[] = {
            model.option("OutputBin") ? jobticket::output_tray_row(model.device_id).size() : 0,
            emulation ? jobticket::end_emulation_row(model.device_id).size() : 0};
        for (int l = 0; l < 2; ++l) {
            std::set<std::string> keywords;
            for (const Option_Choice& choice : lists[l]) {
                EXPECT_TRUE(is_keyword(choice.keyword)) << choice.keyword;
                keywords.insert(choice.keyword);
            }
            EXPECT_EQ(keywords.size(), lists[l].size()) << model.driver_name;
            // Also catches a model that lists output bins though it has no OutputBin option, since
            // the expected size is then 0.
            EXPECT_EQ(static_cast<std::int32_t>(lists[l].size()), sizes[l]) << model.driver_name;
        }
    }
}

TEST(Model_Vocabulary, SettingValuesAreTakenOnlyWithinTheModelsChoices) {
    const Model* model = context().catalogue().find("trv8_4200");  // four margins, three plot positions
    ASSERT_NE(model, nullptr);
    struct Case {
        const char* attribute;
        const char* value;
        bool taken;
        // Read only in the rows that are taken; the refused rows expect an exception, and their 0
        // has no meaning.
        long number;
    };
    // The rows sit on both sides of each limit: 200 is the largest top margin and 201 is refused,
    // as is -1. "12mm" shows that a number followed by other text is refused as a whole, and "yes"
    // that a switch takes "true" but not every word for it.
    const Case cases[] = {
        {"trv8-top-margin", "0", true, 0},         {"trv8-top-margin", "200", true, 200},
        {"trv8-top-margin", "201", false, 0},      {"trv8-left-margin", "-1", false, 0},
        {"trv8-left-margin", "12mm", false, 0},    {"trv8-plot-position", "left", true, 3},
        {"trv8-plot-position", "middle", false, 0}, {"trv8-mirror", "true", true, 1},
        {"trv8-mirror", "yes", false, 0},          {"trv8-end-emulation", "quill", true, 2},
        {"trv8-end-emulation", "torc", true, 3},   {"trv8-end-emulation", "ps3", true, 6},
    };
    for (const Case& c : cases) {
        // Reset for each case, so a setting the model does not offer stays null and fails the
        // assertion below instead of reusing the one found before.
        const Vendor_Setting* setting = nullptr;
        for (const Vendor_Setting* offered : offered_settings(*model))
            if (std::string(offered->name) == c.attribute) setting = offered;
        ASSERT_NE(setting, nullptr) << c.attribute;
        // The value goes all the way round: setting_choice() turns the keyword into a choice of
        // this option, and print_choice_value() turns that choice into the number, so "left" must
        // come back as "3".
        const printing::Print_Option& option = setting_option(*model, *setting);
        if (c.taken)
            EXPECT_EQ(printing::print_choice_value(option, setting_choice(*model, *setting, c.value)),
                      std::to_string(c.number))
                << c.attribute << c.value;
        else EXPECT_THROW(setting_choice(*model, *setting, c.value), Setting_Error) << c.attribute << c.value;
    }
    // The user code: up to 8 digits, on a model that takes one.
    const Model* coded = context().catalogue().find("trv8_3100");
    const Vendor_Setting* user_code = nullptr;
    for (const Vendor_Setting* offered : offered_settings(*coded))
        if (std::string(offered->name) == "trv8-user-code") user_code = offered;
    ASSERT_NE(user_code, nullptr);
    const printing::Print_Option& code = setting_option(*coded, *user_code);
    // The code comes back as the same digits. Eight are the most that is taken, and an empty code
    // is accepted and stays empty.
    EXPECT_EQ(printing::print_choice_value(code, setting_choice(*coded, *user_code, "12345678")), "12345678");
    EXPECT_EQ(printing::print_choice_value(code, setting_choice(*coded, *user_code, "")), "");
    // One bad value for each way to fail: nine digits, a letter, a space inside, full-width
    // digits, which are several bytes each in UTF-8 and not '0' to '9', and a word.
    for (const char* bad : {"123456789", "12a4", "12 4", "１２３", "None"})
        EXPECT_THROW(setting_choice(*coded, *user_code, bad), Setting_Error) << bad;
    // A model offers only its own settings: model 0 has no user code and no left margin.
    const Model* first = context().catalogue().find("trv8_3000");
    for (const Vendor_Setting* offered : offered_settings(*first))
        EXPECT_TRUE(std::string(offered->name) != "trv8-user-code" && std::string(offered->name) != "trv8-left-margin")
            << offered->name;
}

// New defaults as PAPPL's form gives them (a ticked box is "on"): the first value the model does
// not take is named by its label; settings the model does not offer are left to PAPPL.
TEST(Model_Vocabulary, RefusedDefaultNamesTheFirstValueTheModelDoesNotTake) {
    const Model* model = context().catalogue().find("trv8_4200");
    ASSERT_NE(model, nullptr);
    struct Case {
        std::vector<std::pair<const char*, const char*>> values;
        std::string refusal;  // empty: taken
    };
    // In the second and fourth rows a good value comes before the bad one, so the message must
    // name the later setting: a left margin of 0 passes and the bottom margin of -5 is reported.
    // In the last row neither name is a setting of the model, so even "bogus" brings no refusal.
    const std::vector<Case> cases = {
        {{{"trv8-mirror", "on"}, {"trv8-top-margin", "200"}, {"trv8-plot-position", "left"}}, ""},
        {{{"trv8-mirror", "false"}, {"trv8-top-margin", "12mm"}}, "Top margin (mm): expected"},
        {{{"trv8-mirror", "yes"}}, "Mirror image: expected true or false, got \"yes\""},
        {{{"trv8-left-margin", "0"}, {"trv8-bottom-margin", "-5"}}, "Bottom margin (mm): expected"},
        {{{"print-color-mode", "bogus"}, {"trv8-no-such-setting", "x"}}, ""},
    };
    for (const Case& c : cases) {
        cups_option_t* options = nullptr;
        int count = 0;
        // cupsAddOption may move the array and returns the new count, so both are carried from one
        // call to the next.
        for (const auto& [name, value] : c.values) count = cupsAddOption(name, value, count, &options);
        const std::optional<std::string> refused = refused_default(*model, count, options);
        // The array can go before the checks, because the answer holds its own string.
        cupsFreeOptions(count, options);
        if (c.refusal.empty()) EXPECT_FALSE(refused) << *refused;
        else {
            ASSERT_TRUE(refused) << c.refusal;
            // rfind from position 0 finds the text only at the very start, so this tests a prefix.
            // A row ending in "expected" leaves the rest of the message open.
            EXPECT_EQ(refused->rfind(c.refusal, 0), 0u) << *refused;
        }
    }
}

// The one choice of a colour entry: the PPD's exact colour and resolution, IPP's colour class
// at the nearest resolution (the first of equals, in the model's order).
TEST(Model_Vocabulary, ColourEntryChoiceIsExactForThePpdAndNearestForIpp) {
    // The order matters: Red_Black_600 stands before Color_600 and both count as colour, so a
    // search by colour alone meets Red_Black_600 first.
    const std::vector<printing::Colour_Entry> entries = {{u"Monochrome_600", "Monochrome", 600, false},
                                                         {u"Red_Black_600", "Red_Black", 600, true},
                                                         {u"Color_600", "Color", 600, true},
                                                         {u"Monochrome_300", "Monochrome", 300, false}};
    // Each helper returns a test for one entry, by the colour part of its name or by its colour
    // flag. The name is captured as a pointer, which holds because string literals live as long as
    // the program.
    auto part = [](const char* name) { return [name](const printing::Colour_Entry& e) { return e.colour_part == name; }; };
    auto colour = [](bool c) { return [c](const printing::Colour_Entry& e) { return e.colour == c; }; };
    using printing::Dpi_Match;
    struct Case {
        std::function<bool(const printing::Colour_Entry&)> wanted;
        int dpi;
        Dpi_Match match;
        const char16_t* chosen;  // null: none
    };
    // For colour at 300 both colour entries are 300 away, so the earlier one wins. Gray at 400 is
    // 100 from 300 and 200 from 600 and goes down; gray at 500 is 200 from 300 and 100 from 600
    // and goes up. An exact search for Color at 300 finds nothing, and no resolution helps a
    // colour part that no entry has.
    const Case cases[] = {
        {part("Color"), 600, Dpi_Match::exact, u"Color_600"},
        {part("Color"), 300, Dpi_Match::exact, nullptr},
        {part("Monochrome"), 300, Dpi_Match::exact, u"Monochrome_300"},
        {colour(true), 300, Dpi_Match::nearest, u"Red_Black_600"},
        {colour(false), 400, Dpi_Match::nearest, u"Monochrome_300"},
        {colour(false), 500, Dpi_Match::nearest, u"Monochrome_600"},
        {part("Blue"), 600, Dpi_Match::nearest, nullptr},
    };
    for (const Case& c : cases) {
        const printing::Colour_Entry* entry = printing::choose_colour_entry(entries, c.wanted, c.dpi, c.match);
        if (!c.chosen) EXPECT_EQ(entry, nullptr) << c.dpi;
        else {
            // A missing entry ends the test before its name is read.
            ASSERT_NE(entry, nullptr) << c.dpi;
            EXPECT_TRUE(entry->name == c.chosen) << c.dpi;
        }
    }
}

// PAPPL holds 16 output bins and 16 sources; the rest of a model's are the choices of a setting
// of their own, offered by the models that have more.
TEST(Model_Vocabulary, TraysAndSourcesPastPapplsSixteenAreSettingsOfTheirOwn) {
    std::size_t models_with_more = 0;
    for (const Printer_Model& printer_model : context().printer_models()) {
        const Model& model = *printer_model.model;
        const Vendor_Setting* more_trays = nullptr;
        const Vendor_Setting* more_sources = nullptr;
        for (const Vendor_Setting* offered : offered_settings(model)) {
            if (std::string(offered->name) == "trv8-output-bin-more") more_trays = offered;
            if (std::string(offered->name) == "trv8-media-source-more") more_sources = offered;
        }
        // Compared as two truth values, so it fails both when a model with more than 16 trays
        // lacks the setting and when a model with 16 or fewer offers it.
        EXPECT_EQ(more_trays != nullptr, printer_model.trays.size() > 16) << model.driver_name;
        EXPECT_EQ(more_sources != nullptr, printer_model.sources.size() > 16) << model.driver_name;
        // A model with more of both still counts once.
        if (more_trays || more_sources) ++models_with_more;
        if (more_trays) {
            const std::vector<Option_Choice> choices = keyword_choices(model, *more_trays);
            // One choice for each tray past the sixteenth, and "none" in front: 18 trays give 18 -
            // 16 + 1 = 3 choices. The loop reads by index, so a wrong size must stop the test.
            ASSERT_EQ(choices.size(), printer_model.trays.size() - 16 + 1) << model.driver_name;
            EXPECT_EQ(choices[0].keyword, "none");
            // Choice 0 is "none", so choice i belongs to tray 15 + i: choice 1 is trays[16], the
            // seventeenth.
            for (std::size_t i = 1; i < choices.size(); ++i)
                EXPECT_EQ(choices[i].choice, printer_model.trays[15 + i].choice) << model.driver_name;
        }
        if (more_sources) {
            const std::vector<Option_Choice> choices = keyword_choices(model, *more_sources);
            ASSERT_EQ(choices.size(), printer_model.sources.size() - 16 + 1) << model.driver_name;
            for (std::size_t i = 1; i < choices.size(); ++i) {
                // The extra sources must keep both the keyword and the choice they have in the
                // full list, in the same order.
                EXPECT_EQ(choices[i].keyword, printer_model.sources[15 + i].keyword) << model.driver_name;
                EXPECT_EQ(choices[i].choice, printer_model.sources[15 + i].choice) << model.driver_name;
            }
            // The setting must read "none" here, so the model does not pick an extra source by
            // itself.
            EXPECT_EQ(stored_ipp_value(model, *more_sources), "none");
        }
    }
    EXPECT_EQ(models_with_more, 5u);  // the 3000, 3050, 4200, 6000F and 6100F
}

// Which output bin and source a job gets: a tray or source past PAPPL's 16 named by the job
// wins; the printer's default one only when the job names no output bin or source itself.
TEST(Model_Vocabulary, TraysAndSourcesPastSixteenTakeThePlaceOfTheJobsUnlessItNamesItsOwn) {
    const Printer_Model* printer_model = context().find("trv8_6100f");
    ASSERT_NE(printer_model, nullptr);
    // Index 17 is used below, so at least 18 trays and 18 sources are needed.
    ASSERT_GT(printer_model->trays.size(), 17u);
    ASSERT_GT(printer_model->sources.size(), 17u);
    const Model& model = *printer_model->model;
    // Index 1 is among the first 16 and can be named in PAPPL's own fields; indexes 16 and 17 are
    // the first two that cannot.
    const Option_Choice& own_tray = printer_model->trays[1];
    const Paper_Source& own_source = printer_model->sources[1];
    const Option_Choice& tray_16 = printer_model->trays[16];
    const Option_Choice& tray_17 = printer_model->trays[17];
    const Paper_Source& source_17 = printer_model->sources[17];
    // The printer's defaults name number 17 and the first case names tray 16, so the tray in the
    // result shows whether the job or the default won.
    const Vendor_Values defaults = {{"trv8-output-bin-more", tray_17.keyword},
                                    {"trv8-media-source-more", source_17.keyword}};
    struct Case {
        std::string job_tray_more, job_source_more;  // empty: the job names none
        Named_By_Job named;
        std::string tray, source;                    // the choices the job gets
    };
    // Row 1: the job's extra tray beats both its own bin and the default. Row 2: nothing is named,
    // so the defaults apply. Row 3: the job names its bin and source, which keeps the defaults
    // out. Row 4: "none" from the job turns the defaults off even though it names nothing else.
    // Row 5: an extra source replaces the job's source and leaves the tray alone.
    const Case cases[] = {
        {tray_16.keyword, "", {true, true}, tray_16.choice, own_source.choice},
        {"", "", {false, false}, tray_17.choice, source_17.choice},
        {"", "", {true, true}, own_tray.choice, own_source.choice},
        {"none", "none", {false, false}, own_tray.choice, own_source.choice},
        {"", source_17.keyword, {true, true}, own_tray.choice, source_17.choice},
    };
    for (const Case& c : cases) {
        // The braces set every field to zero, so whatever is not filled in below is empty or 0 in
        // each case.
        pappl_pr_options_t options{};
        const Media_Size& size = model.sizes.front();
        std::snprintf(options.media.size_name, sizeof options.media.size_name, "%s", printer_model->media.front().c_str());
        // The cast cuts off decimals, so half is added first: a product that comes out as 21589.99
        // still gives 21590.
        options.media.size_width = static_cast<int>(size.width_mm * 100 + 0.5);
        options.media.size_length = static_cast<int>(size.length_mm * 100 + 0.5);
        std::snprintf(options.media.source, sizeof options.media.source, "%s", own_source.keyword.c_str());
        std::snprintf(options.output_bin, sizeof options.output_bin, "%s", own_tray.keyword.c_str());
        // Taken from the model's first raster entry, so the job asks for a resolution this model
        // has.
        options.printer_resolution[0] = options.printer_resolution[1] = model.raster_entries.front().dpi;
        cups_option_t* vendor = nullptr;
        int count = 0;
        // Added only when the case has a value: an option that is absent and one set to "none"
        // have different results, as rows 2 and 4 show.
        if (!c.job_tray_more.empty()) count = cupsAddOption("trv8-output-bin-more", c.job_tray_more.c_str(), count, &vendor);
        if (!c.job_source_more.empty())
            count = cupsAddOption("trv8-media-source-more", c.job_source_more.c_str(), count, &vendor);
        options.num_vendor = count;
        // Set after the last cupsAddOption, which may have moved the array.
        options.vendor = vendor;
        const Job_Setup setup = job_setup(*printer_model, defaults, {}, options, c.named, false, 1);
        // options.vendor points to this same array, so it is freed only after job_setup() has read
        // it.
        cupsFreeOptions(count, vendor);
        std::string tray, source;  // the last choice of each is the one that counts
        // Each match overwrites the one before, so a keyword that appears twice ends with its
        // later choice.
        for (const auto& [keyword, choice] : setup.choices) {
            if (keyword == "OutputBin") tray = choice;
            if (keyword == "InputSlot") source = choice;
        }
        EXPECT_EQ(tray, c.tray) << c.job_tray_more << "/" << c.named.output_bin;
        EXPECT_EQ(source, c.source) << c.job_source_more << "/" << c.named.media_source;
    }
}

// The printer's attributes and the PPD's options are one set of choices: a value of either
// names the same choice, so both set the configuration the same way.
TEST(Model_Vocabulary, IppValuesNameThePpdsChoices) {
    const Model* model = context().catalogue().find("trv8_4200");
    ASSERT_NE(model, nullptr);
    // names[i] goes with values[i], and the loop below runs to 5, so a new pair needs all three
    // changed.
    const char* names[] = {"trv8-top-margin", "trv8-plot-position", "trv8-mirror", "trv8-all-black",
                           "trv8-end-emulation"};
    const char* values[] = {"15", "left", "true", "false", "quill"};
    cups_option_t* options = nullptr;
    int count = 0;
    for (int i = 0; i < 5; ++i) count = cupsAddOption(names[i], values[i], count, &options);
    // The bottom margin comes in as a printer default and the other five as options of the job;
    // the result must hold both kinds.
    const printing::Option_Choices choices = vendor_choices(*model, {{"trv8-bottom-margin", "20"}}, count, options);
    cupsFreeOptions(count, options);
    // Margins come out in two forms, 15 as "Custom.15" and 20 as plain "20". A switch that is off
    // is listed too: "false" for trv8-all-black becomes FillMode with AsDrawn.
    const printing::Option_Choices expected = {{"EndEmulation", "QUILL"}, {"TopMargin", "Custom.15"},
                                               {"BottomMargin", "20"},    {"PlotPosition", "Left"},
                                               {"MirrorPrint", "True"},   {"FillMode", "AsDrawn"}};
    // Looks for each pair anywhere in the list, so the order is left open. The expected pairs all
    // differ, so the equal size checked afterwards means there is nothing besides them.
    for (const auto& choice : expected)
        EXPECT_NE(std::find(choices.begin(), choices.end(), choice), choices.end()) << choice.first;
    EXPECT_EQ(choices.size(), expected.size());
}

}  // namespace
}  // namespace trv8::printer_app

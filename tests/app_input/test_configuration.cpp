// The configuration file: the built-in default, each section, defaults for what is left out,
// and writing back.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>

#include "definition_compare.h"
#include "host/pm_caps_loader.h"
#include "input/configuration.h"
#include "input/model_choice.h"

namespace trv8::input {
namespace {

// Looks an integer item up by key. A missing key is recorded as a failure that names it, and
// LONG_MIN comes back, a value no test here expects, so the caller's comparison fails too and the
// test goes on to its next check instead of dereferencing null.
long long_item(const HT_Std_Plotter_Definition& d, std::u16string_view key) {
    auto* item = d.get_plotter_configuration()->get_custom_configuration()->find(key);
    EXPECT_TRUE(item) << HT_Utf8(key);
    return item ? HT_Custom_Long(item->get_data(), LONG_MIN) : LONG_MIN;
}

// Unlike long_item, this records no failure for a missing key and returns null, so callers assert
// the pointer before they ask it for its type.
const HT_Custom_Data* item_data(const HT_Std_Plotter_Definition& d, std::u16string_view key) {
    auto* item = d.get_plotter_configuration()->get_custom_configuration()->find(key);
    return item ? item->get_data() : nullptr;
}

// Parts that are dereferenced later are checked with ASSERT, which ends the test, while the
// remaining checks use EXPECT, so one wrong value does not hide the next.
TEST(DefaultConfiguration, HasEveryPartAndTheDocumentedValues) {
    auto d = load_default_configuration();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->get_error_handler());
    EXPECT_TRUE(d->get_meta_capabilities());
    // The shoebox has to be asserted, since the next line calls a method through the pointer.
    ASSERT_TRUE(d->get_shoebox());
    EXPECT_TRUE(d->get_shoebox()->autocad_shoebox());
    HT_Std_Plotter_Capabilities& caps = *d->get_plotter_capabilities();
    EXPECT_TRUE(caps.get_io_capabilities() && caps.get_raster_capabilities() && caps.get_linetype_capabilities() &&
                caps.get_init_term_capabilities());
    HT_Std_Plotter_Configuration& config = *d->get_plotter_configuration();
    EXPECT_TRUE(config.get_init_term_configuration());
    EXPECT_TRUE(config.get_phys_pen_configuration()->pens.empty());

    const HT_Media_Configuration& media = *config.get_media_configuration();
    EXPECT_EQ(u"A1_縦", media.size_name);
    EXPECT_EQ(u"P1", media.source_name);
    EXPECT_EQ(u"Roll_Standard1", media.media_type_name);
    EXPECT_EQ(1, media.copies);
    // The order is x-min, x-max, y-min, y-max in millimetres. On the 594 x 841 sheet checked
    // further down, 584 and 831 leave a margin of 10 mm at the upper end of each axis and none at
    // the lower end.
    EXPECT_EQ((std::array<float, 4>{0, 584, 0, 831}), media.printable_area);
    EXPECT_TRUE(media.orientation);

    EXPECT_EQ(0, config.get_io_configuration()->method_code);
    EXPECT_EQ(u"plot.prn", config.get_io_configuration()->destination);

    const HT_ResColorMem_Configuration& rcm = *config.get_res_color_mem_configuration();
    EXPECT_EQ(u"Color_600", rcm.name);
    // The name is held twice, by the configuration and by its current entry, and the two have to
    // agree.
    EXPECT_EQ(u"Color_600", rcm.current.name);
    EXPECT_EQ(1, rcm.current.color_mode);
    EXPECT_EQ(4, rcm.current.color_code);
    EXPECT_EQ(600.0f, rcm.current.resolution[0]);
    EXPECT_EQ(600.0f, rcm.current.resolution[1]);
    EXPECT_EQ(4, rcm.quality_color);
    EXPECT_EQ(4, rcm.quality_bitonal);
    EXPECT_EQ(50, rcm.raster_detail);
    EXPECT_TRUE(rcm.merge);
    // The configuration refers to its capability entry by name, so an entry called Color_600 has
    // to exist, and it is the entry that carries the depth code.
    const HT_ResColorMem_Entry* entry = caps.get_res_color_mem_capabilities()->find(u"Color_600");
    ASSERT_TRUE(entry);
    // Comparing with a filled optional makes an unset depth code an ordinary mismatch, so the
    // optional is not dereferenced while empty.
    EXPECT_EQ(std::optional<int>(8), entry->depth_code);

    // What the model offers is left to the model data: the default gives no custom capabilities.
    ASSERT_TRUE(caps.get_custom_capabilities());
    EXPECT_TRUE(caps.get_custom_capabilities()->capabilities().empty());
    EXPECT_EQ(0, caps.get_phys_pen_capabilities()->pen_count(16));
    // The two orientations of a paper are separate sizes under separate names, with x and y
    // exchanged: A1_縦 is 594 wide and A1_横 is 841 wide.
    const HT_Media_Size* a1 = caps.get_media_capabilities()->find_size(u"A1_縦");
    const HT_Media_Size* a1_landscape = caps.get_media_capabilities()->find_size(u"A1_横");
    ASSERT_TRUE(a1 && a1_landscape);
    EXPECT_EQ(594.0f, a1->x);
    EXPECT_EQ(841.0f, a1->y);
    EXPECT_EQ(841.0f, a1_landscape->x);
    // Looking at the last size pins the order of the list as well as its content.
    EXPECT_EQ(u"A4_横", caps.get_media_capabilities()->sizes().back().name);

    EXPECT_EQ(0, long_item(*d, u"Device_ID"));
    EXPECT_EQ(1, long_item(*d, u"Emulation"));
    EXPECT_EQ(1, long_item(*d, u"CanDoOutTray"));
    EXPECT_EQ(1, long_item(*d, u"CanDoEndEmu"));
    EXPECT_EQ(1, long_item(*d, u"CanDoYohaku"));
    EXPECT_EQ(1, long_item(*d, u"PlotPos"));
    EXPECT_EQ(1, long_item(*d, u"CanDoGraySW"));
    EXPECT_EQ(0, long_item(*d, u"GraySW"));
    // For the string, boolean and double items just the data type is checked, not the value. Each
    // pointer is asserted first because item_data returns null for a missing key.
    ASSERT_TRUE(item_data(*d, u"UserCode"));
    EXPECT_EQ(HT_Custom_Data::Type::string_value, item_data(*d, u"UserCode")->type());
    ASSERT_TRUE(item_data(*d, u"Merge_Control"));
    EXPECT_EQ(HT_Custom_Data::Type::boolean_value, item_data(*d, u"Merge_Control")->type());
    ASSERT_TRUE(item_data(*d, u"Gamma_Correction"));
    EXPECT_EQ(HT_Custom_Data::Type::double_value, item_data(*d, u"Gamma_Correction")->type());
}

// Binary mode keeps line ends as they are on disk, which a byte for byte comparison needs. A file
// that cannot be opened gives an empty string and no error, so callers have to test for that. The
// extra parentheses around the first iterator keep the line from being parsed as a function
// declaration.
std::string file_text(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The default exists in three places: the data file, the text built into the program and the
// example in the documentation. Changing one without the other two fails here.
TEST(DefaultConfiguration, IsTheDataFileAndTheDocumentedExample) {
    std::string text = file_text(TRV8_SOURCE_DIR "/data/default_config.json");
    // An unreadable file reads as empty, and an empty text would match the start of whatever the
    // documentation holds, so this has to stop the test before the comparisons.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text, default_configuration_json());
    std::string doc = file_text(TRV8_SOURCE_DIR "/docs/configuration.md");
    // The inner search finds the heading, and the outer one takes the first JSON block from there
    // on, which skips earlier snippets. If the heading is missing, the outer search starts at npos
    // and finds nothing, and the assertion below reports it.
    auto example = doc.find("```json\n", doc.find("## Complete example"));
    ASSERT_NE(std::string::npos, example);
    // The 8 skips the opening fence: three backticks, "json" and the newline. As many characters
    // as the data file has are then compared, so the closing fence stays out of it, and an example
    // that is too short fails because substr cuts it off at the end of the document.
    EXPECT_EQ(text, doc.substr(example + 8, text.size())) << "docs/configuration.md shows another default";
}

// Every section with values other than the default's.
constexpr const char* full_configuration = R"({
  "media": {"size": "A0_横", "source": "P3", "type": "Roll_Standard5", "copies": 12,
            "printable_area": [5.5, 1180, 0.1, 836], "orientation": false},
  "io": {"method": 6, "destination": "socket://plotter.example:9100"},
  "res_color_mem": {"name": "Mono_300", "color_mode": 2, "color_code": 1, "resolution": [300, 150],
                    "depth_code": 2, "quality_color": 6, "quality_bitonal": 0, "raster_detail": 100,
                    "merge": false},
  "pens": [{"name": "1", "color": [0, 0, 0]}, {"name": 12, "color": [255, 128, 1]}],
  "custom": {"Device_ID": 13, "UserCode": "12345678", "Merge_Control": true, "Gamma_Correction": 2.2,
             "YohakuTop": 150},
  "custom_exact": true,
  "capabilities": {
    "custom": {"Optional_HPGL2_Cmds_Supported": 1, "CanDoOutTray": 1},
    "media_sizes": {"B1_縦": [728, 1030.5], "A0_横": [1189, 841]},
    "physical_pens": 8,
    "res_color_mem": [{"name": "Mono_300", "kind": 2, "count": 3}, {"name": "Color_150", "depth_code": 3}]
  }
})";

// Values that differ from the default's show that a section was really read, since a section that
// was ignored would leave the default in place and fail the comparison.
TEST(Configuration, EverySectionTakesItsValues) {
    auto d = load_configuration(full_configuration, "full.json");
    const HT_Std_Plotter_Configuration& config = *d->get_plotter_configuration();
    const HT_Media_Configuration& media = *config.get_media_configuration();
    EXPECT_EQ(u"A0_横", media.size_name);
    EXPECT_EQ(u"P3", media.source_name);
    EXPECT_EQ(u"Roll_Standard5", media.media_type_name);
    EXPECT_EQ(12, media.copies);
    // The floats are compared exactly, so the 0.1 of the JSON text has to become the same float as
    // the literal 0.1f.
    EXPECT_EQ((std::array<float, 4>{5.5f, 1180, 0.1f, 836}), media.printable_area);
    EXPECT_FALSE(media.orientation);

    EXPECT_EQ(6, config.get_io_configuration()->method_code);
    EXPECT_EQ(u"socket://plotter.example:9100", config.get_io_configuration()->destination);

    const HT_ResColorMem_Configuration& rcm = *config.get_res_color_mem_configuration();
    // The single "name" key of the section fills both the configuration's name and that of its
    // current entry.
    EXPECT_EQ(u"Mono_300", rcm.name);
    EXPECT_EQ(u"Mono_300", rcm.current.name);
    EXPECT_EQ(2, rcm.current.color_mode);
    EXPECT_EQ(1, rcm.current.color_code);
    // The two resolutions differ, 300 and 150, so exchanging the axes would be noticed.
    EXPECT_EQ(300.0f, rcm.current.resolution[0]);
    EXPECT_EQ(150.0f, rcm.current.resolution[1]);
    EXPECT_EQ(6, rcm.quality_color);
    EXPECT_EQ(0, rcm.quality_bitonal);
    EXPECT_EQ(100, rcm.raster_detail);
    EXPECT_FALSE(rcm.merge);

    const auto& pens = config.get_phys_pen_configuration()->pens;
    ASSERT_EQ(2u, pens.size());
    EXPECT_EQ(u"1", pens[0].name);
    // A pen name may be text or an integer in the file. The integer 12 is stored as the text "12",
    // in the same form as the first pen's "1".
    EXPECT_EQ(u"12", pens[1].name);
    // Three different channel values make a swapped colour order visible.
    EXPECT_EQ(HT_RGB32::rgb(255, 128, 1), pens[1].color);

    // The JSON type decides each item's data type; the file's order is kept; "custom_exact" leaves
    // only the items named.
    const auto& items = config.get_custom_configuration()->items();
    // The checks below index the items by position, so a wrong count has to end the test here.
    ASSERT_EQ(5u, items.size());
    EXPECT_EQ(u"Device_ID", items[0]->name());
    EXPECT_EQ(13, HT_Custom_Long(items[0]->get_data(), -1));
    EXPECT_EQ(u"12345678", static_cast<const HT_Std_String_Custom_Data*>(items[1]->get_data())->get_string());
    // The type is asserted before the item is cast, because static_cast does not check what the
    // object really is.
    ASSERT_EQ(HT_Custom_Data::Type::boolean_value, items[2]->get_data()->type());
    EXPECT_TRUE(static_cast<const HT_Std_Boolean_Custom_Data*>(items[2]->get_data())->get_boolean());
    ASSERT_EQ(HT_Custom_Data::Type::double_value, items[3]->get_data()->type());
    // The value has to stay a double all the way: passed through a float, 2.2 would come back as
    // about 2.20000005 and fail this comparison.
    EXPECT_EQ(2.2, static_cast<const HT_Std_Double_Custom_Data*>(items[3]->get_data())->get_double());
    EXPECT_EQ(150, HT_Custom_Long(items[4]->get_data(), 0));

    const HT_Std_Plotter_Capabilities& caps = *d->get_plotter_capabilities();
    ASSERT_EQ(2u, caps.get_custom_capabilities()->capabilities().size());
    EXPECT_EQ(1, caps.get_custom_capabilities()->find(u"Optional_HPGL2_Cmds_Supported")->get_long());
    // Sizes given by the file replace the default's ten and are not added to them, which is why
    // two are left.
    ASSERT_EQ(2u, caps.get_media_capabilities()->sizes().size());
    EXPECT_EQ(1030.5f, caps.get_media_capabilities()->find_size(u"B1_縦")->y);
    EXPECT_EQ(8, caps.get_phys_pen_capabilities()->pen_count(16));
    // The configuration's depth code lands in the named entry and keeps its kind and count.
    const auto& entries = caps.get_res_color_mem_capabilities()->entries();
    // "Mono_300" appears both in the "res_color_mem" section and in the capabilities. The
    // section's depth code 2 goes into the listed entry, so there are two entries and not three.
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ(u"Mono_300", entries[0].name);
    EXPECT_EQ(2, entries[0].kind_code);
    EXPECT_EQ(3, entries[0].count);
    EXPECT_EQ(std::optional<int>(2), entries[0].depth_code);
    // The second entry takes its depth code from its own line in the capabilities list, and the
    // section's code 2 does not reach it.
    EXPECT_EQ(std::optional<int>(3), entries[1].depth_code);
}

TEST(Configuration, LeftOutValuesKeepTheDefaultAndCustomChangesOnlyWhatItNames) {
    auto d = load_configuration(R"({"media": {"copies": 3}, "custom": {"Mirror": 1, "Line_Mode": 1}})", "partial.json");
    const HT_Std_Plotter_Configuration& config = *d->get_plotter_configuration();
    EXPECT_EQ(3, config.get_media_configuration()->copies);
    EXPECT_EQ(u"A1_縦", config.get_media_configuration()->size_name);
    EXPECT_EQ(600.0f, config.get_res_color_mem_configuration()->current.resolution[0]);
    // The named items change in their place; the rest (Emulation among them) stay.
    const auto& items = config.get_custom_configuration()->items();
    // The definition is kept in a variable because the reference on the next line points into it.
    // Chained from the call itself, the reference would outlive the definition.
    auto default_definition = load_default_configuration();
    const auto& defaults = default_definition->get_plotter_configuration()->get_custom_configuration()->items();
    // Mirror and Line_Mode are already among the default's items, so naming them must not make the
    // list longer.
    ASSERT_EQ(defaults.size(), items.size());
    // Names are compared position by position, so an item that was removed and added again at the
    // end would be caught even though the count still matched.
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(defaults[i]->name(), items[i]->name());
    EXPECT_EQ(1, long_item(*d, u"Mirror"));
    EXPECT_EQ(1, long_item(*d, u"Line_Mode"));
    EXPECT_EQ(1, long_item(*d, u"Emulation"));
    // The text has no "capabilities" section, so the default's ten paper sizes remain.
    EXPECT_EQ(10u, d->get_plotter_capabilities()->get_media_capabilities()->sizes().size());
    // A key the defaults lack is added at the end.
    auto added = load_configuration(R"({"custom": {"CanDoRollCut": 1}})", "added.json");
    const auto& more = added->get_plotter_configuration()->get_custom_configuration()->items();
    // One more item than the default has: the new key is appended, and nothing is dropped to make
    // room for it.
    ASSERT_EQ(defaults.size() + 1, more.size());
    EXPECT_EQ(u"CanDoRollCut", more.back()->name());
}

TEST(Configuration, CustomExactGivesExactlyTheItemsNamed) {
    auto d = load_configuration(R"({"custom": {"Device_ID": 7}, "custom_exact": true})", "exact.json");
    // With "custom_exact" the default's items are gone, Emulation among them, and the one named
    // item is what is left.
    ASSERT_EQ(1u, d->get_plotter_configuration()->get_custom_configuration()->items().size());
    EXPECT_EQ(7, long_item(*d, u"Device_ID"));
    // Setting "custom_exact" to false behaves like leaving it out: the named item is merged into
    // the default's, so Emulation keeps its default of 1.
    auto merged = load_configuration(R"({"custom": {"Device_ID": 7}, "custom_exact": false})", "merged.json");
    EXPECT_EQ(1, long_item(*merged, u"Emulation"));
}

// The default has no entry called Gray_400. Giving it a depth code is enough to add one, so the
// code is not lost for want of a place to put it.
TEST(Configuration, DepthCodeCreatesAMissingEntry) {
    auto d = load_configuration(R"({"res_color_mem": {"name": "Gray_400", "depth_code": 3}})", "depth.json");
    const auto& caps = *d->get_plotter_capabilities()->get_res_color_mem_capabilities();
    ASSERT_TRUE(caps.find(u"Gray_400"));
    EXPECT_EQ(std::optional<int>(3), caps.find(u"Gray_400")->depth_code);
    EXPECT_EQ(std::optional<int>(8), caps.find(u"Color_600")->depth_code);  // the default's entry stays
}

// The round trip goes through text: load, save, load the saved text, then compare the two
// definitions. The full text covers values unlike the default's, and "{}" covers the default
// itself.
TEST(Configuration, SavedTextLoadsBackToAnEqualDefinition) {
    for (const char* text : {full_configuration, "{}"}) {
        SCOPED_TRACE(text);
        auto original = load_configuration(text, "original.json");
        std::string saved = save_configuration(*original);
        auto reloaded = load_configuration(saved, "saved.json");
        testing::expect_same_definition(*original, *reloaded);
    }
}

// Each model of the model data, loaded as the driver module loads it (the model first, then the
// configuration's text), saved and loaded back: the text names the same model, and the
// definition it gives is the same.
TEST(Configuration, SavedTextNamesItsModelAndLoadsBackAsIt) {
    const std::u16string model_data = HT_Utf16(TRV8_SOURCE_DIR "/data/TRV8_x64_10.DRC");
    const PM_DRC_Caps_Loader loader(nullptr);
    // The steps run in the order in which they may overwrite each other: the default first, then
    // the model's data, then the text, whose values win. The original and the reloaded definition
    // are both built this way, so a difference between them comes from the saved text.
    auto model_definition = [&](const std::u16string& model, const std::string& text) {
        auto definition = load_configuration("{}", "base.json");
        loader.load_model(model_data.c_str(), model, *definition);
        apply_configuration_text(text, "saved.json", *definition);
        return definition;
    };
    for (const std::u16string& model : loader.model_names(model_data.c_str())) {
        SCOPED_TRACE(HT_Utf8(model));
        // An empty object changes nothing, so this is the model's definition as the loader leaves
        // it on top of the default.
        auto original = model_definition(model, "{}");
        std::string saved = save_configuration(*original);
        // The saved text is read for its model choice alone, which has to resolve to the entry it
        // was saved from. A mismatch ends the test, because comparing definitions of two different
        // models would just add noise.
        ASSERT_EQ(model, chosen_model_entry(loader, model_data, configured_model(saved, "saved.json"))) << saved;
        testing::expect_same_definition(*original, *model_definition(model, saved));
    }
}

TEST(Configuration, SavedFloatsAreShortAndExact) {
    // 0.1 and 583.7 have no exact binary form. Widened to double, the stored floats are about
    // 0.100000001 and 583.700012, so writing them out that way would give long numbers the user
    // never typed.
    auto d = load_configuration(R"({"media": {"printable_area": [0.1, 583.7, 0, 831]}})", "floats.json");
    std::string saved = save_configuration(*d);
    EXPECT_NE(std::string::npos, saved.find("\"printable_area\": [0.1, 583.7, 0, 831]")) << saved;
    // The short text must also lose nothing: read back, "583.7" has to give the very float that
    // was saved, which is why the arrays are compared for equality and not within a tolerance.
    EXPECT_EQ(d->get_plotter_configuration()->get_media_configuration()->printable_area,
              load_configuration(saved, "saved.json")->get_plotter_configuration()->get_media_configuration()->printable_area);
}

// One refused input and the complete message expected for it, file name included.
struct Bad_Configuration {
    const char* text;
    const char* message;
};

TEST(Configuration, RefusesBadInputNamingThePathAndTheExpectation) {
    const Bad_Configuration cases[] = {
        {"{\n  \"media\": {\"copies\": 2,}\n}",
         "plot.json:2:25: syntax error while parsing object key - unexpected '}'; expected string literal"},
        {"", "plot.json:1:1: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        {"[1]", "plot.json: expected an object, got [1]"},
        {R"({"medium": {}})",
         "plot.json: medium: unknown key (expected one of: model, media, io, res_color_mem, pens, custom, custom_exact, "
         "capabilities)"},
        {R"({"model": ""})", "plot.json: model: expected a model name of the model data or a Device_ID, got \"\""},
        {R"({"model": [2]})", "plot.json: model: expected a model name of the model data or a Device_ID, got [2]"},
        {R"({"media": {"colour": 1}})",
         "plot.json: media.colour: unknown key (expected one of: size, source, type, copies, printable_area, orientation)"},
        {R"({"media": {"copies": "two"}})", "plot.json: media.copies: expected an integer from 1 to 999, got \"two\""},
        {R"({"media": {"copies": 1000}})", "plot.json: media.copies: expected an integer from 1 to 999, got 1000"},
        {R"({"media": {"copies": 2.0}})", "plot.json: media.copies: expected an integer from 1 to 999, got 2.0"},
        {R"({"media": {"copies": 1, "copies": 2}})", "plot.json: media.copies: key given twice"},
        {R"({"media": {"size": ""}})", "plot.json: media.size: expected a non-empty string, got \"\""},
        {R"({"media": {"source": "P22"}})",
         "plot.json: media.source: expected a source name from \"P0\" to \"P21\", got \"P22\""},
        {R"({"media": {"printable_area": [10, 5, 0, 831]}})",
         "plot.json: media.printable_area: expected x-min below x-max and y-min below y-max, got [10,5,0,831]"},
        {R"({"media": {"printable_area": [0, 584, 0]}})",
         "plot.json: media.printable_area: expected [x-min, x-max, y-min, y-max] in millimetres, got [0,584,0]"},
        {R"({"media": {"printable_area": [1, 2, 3, 4, 5, 6, 7, 8, 9]}})",
         "plot.json: media.printable_area: expected [x-min, x-max, y-min, y-max] in millimetres, got "
         "[1,2,3,4,5,6,7,8,...]"},
        {R"({"media": {"printable_area": [0, 10001, 0, 831]}})",
         "plot.json: media.printable_area[1]: expected a number from 0 to 10000, got 10001"},
        {R"({"media": {"orientation": 1}})", "plot.json: media.orientation: expected true or false, got 1"},
        {R"({"io": {"destination": 5}})", "plot.json: io.destination: expected a string, got 5"},
        {R"({"res_color_mem": {"resolution": [600, 0]}})",
         "plot.json: res_color_mem.resolution[1]: expected a number from 1 to 4800, got 0"},
        {R"({"res_color_mem": {"quality_color": 7}})",
         "plot.json: res_color_mem.quality_color: expected an integer from 0 to 6, got 7"},
        {R"({"pens": [{"name": "x1", "color": [0, 0, 0]}]})",
         "plot.json: pens[0].name: expected a pen number from 1 to 255, as an integer or decimal text, got \"x1\""},
        {R"({"pens": [{"name": 1, "color": [0, 0, 0]}, {"name": 2}]})", "plot.json: pens[1]: missing key \"color\""},
        {R"({"pens": [{"name": 1, "color": [0, 256, 0]}]})",
         "plot.json: pens[0].color[1]: expected an integer from 0 to 255, got 256"},
        {R"({"custom": {"": 1}})", "plot.json: custom[\"\"]: unknown setting \"\"; expected a key of the custom settings list"},
        {R"({"custom": {"device_id": 1}})",
         "plot.json: custom.device_id: unknown setting \"device_id\"; expected a key of the custom settings list"},
        {R"({"custom": {"UserCode": 1234}})", "plot.json: custom.UserCode: expected a string, got 1234"},
        {R"({"custom_exact": true})", "plot.json: custom_exact: \"custom_exact\" needs a \"custom\" section"},
        {R"({"custom": {}, "custom_exact": 1})", "plot.json: custom_exact: expected true or false, got 1"},
        {R"({"custom": {"UserCode": "12a4"}})",
         "plot.json: custom.UserCode: expected a user code of up to 8 digits 0 to 9, got \"12a4\""},
        {R"({"custom": {"UserCode": "123456789"}})",
         "plot.json: custom.UserCode: expected a user code of up to 8 digits 0 to 9, got \"123456789\""},
        {R"({"custom": {"UserCode": "1\"\r\n@PJL RESET"}})",
         "plot.json: custom.UserCode: expected a user code of up to 8 digits 0 to 9, got \"1\\\"\\r\\n@PJL RESET\""},
        {R"({"custom": {"YohakuTop": 201}})", "plot.json: custom.YohakuTop: expected an integer from 0 to 200, got 201"},
        {R"({"custom": {"YohakuBottom": -1}})",
         "plot.json: custom.YohakuBottom: expected an integer from 0 to 200, got -1"},
        {R"({"custom": {"YohakuLeft": 1000}})",
         "plot.json: custom.YohakuLeft: expected an integer from 0 to 200, got 1000"},
        {R"({"custom": {"YohakuRight": "5"}})",
         "plot.json: custom.YohakuRight: expected an integer from 0 to 200, got \"5\""},
        {R"({"custom": {"Device_ID": [1]}})",
         "plot.json: custom.Device_ID: expected an integer from -2147483648 to 2147483647, got [1]"},
        {R"({"custom": {"Device_ID": 3000000000}})",
         "plot.json: custom.Device_ID: expected an integer from -2147483648 to 2147483647, got 3000000000"},
        {R"({"capabilities": {"custom": {"Optional_RTL_Cmds_Supported": "64"}}})",
         "plot.json: capabilities.custom.Optional_RTL_Cmds_Supported: expected an integer from -2147483648 to "
         "2147483647, got \"64\""},
        {R"({"capabilities": {"physical_pens": -1}})",
         "plot.json: capabilities.physical_pens: expected an integer from 0 to 2147483647, got -1"},
        {R"({"capabilities": {"media_sizes": {"A1_縦": [594]}}})",
         "plot.json: capabilities.media_sizes.A1_縦: expected [x, y] in millimetres, got [594]"},
        {R"({"capabilities": {"res_color_mem": [{"name": "C"}, {"name": "C"}]}})",
         "plot.json: capabilities.res_color_mem[1].name: the entry \"C\" is listed twice"},
    };
    for (const Bad_Configuration& bad : cases) {
        SCOPED_TRACE(bad.text);
        try {
            // The text is passed in directly, and "plot.json" serves as the name the messages
            // begin with.
            load_configuration(bad.text, "plot.json");
            // ADD_FAILURE records the failure without leaving the test, so one input that is
            // wrongly accepted does not keep the remaining cases from running.
            ADD_FAILURE() << "accepted";
        } catch (const Input_Error& error) {
            // The whole message is compared, so changing its wording means changing the table too.
            // Turning one side into std::string makes this a comparison of the characters, since
            // two plain char pointers would be compared by address.
            EXPECT_EQ(std::string(bad.message), error.what());
        }
    }
}

// Reading, copying and writing out a JSON value recurse once a level: 200000 levels overflowed
// the stack while the error message was being written.
TEST(Configuration, RefusesNestingDeeperThanAnyFileNeedsWithoutRecursingIntoIt) {
    // Puts the given number of nested lists where "copies" expects an integer. The two objects
    // around them count as levels too, so the depth is the number of lists plus 2.
    auto nested = [](std::size_t lists) {
        return R"({"media": {"copies": )" + std::string(lists, '[') + std::string(lists, ']') + "}}";
    };
    // The path of the first list beyond the limit. The value of media.copies is the list at level
    // 3, and each "[0]" goes one level down, so 62 of them reach level 65.
    std::string deepest_path = "media.copies";
    for (int i = 0; i < 62; ++i) deepest_path += "[0]";
    // 63 lists make 65 levels, the smallest depth refused. 200000 lists must give the same path,
    // which shows that the reader stops at the first level too many and does not go on to the
    // bottom.
    for (std::size_t lists : {63u, 200000u}) {
        SCOPED_TRACE(lists);
        try {
            load_configuration(nested(lists), "plot.json");
            ADD_FAILURE() << "accepted";
        } catch (const Input_Error& error) {
            EXPECT_EQ("plot.json: " + deepest_path + ": lists and objects nested more than 64 deep", error.what());
        }
    }
    try {
        // At exactly the limit the text is still refused, but for the ordinary reason that a list
        // is not an integer, which shows that the depth check let it through.
        load_configuration(nested(62), "plot.json");  // 64 levels with the two objects
        ADD_FAILURE() << "accepted";
    } catch (const Input_Error& error) {
        // Just the start is compared, because the end of the message depends on how the nested
        // value is written out.
        EXPECT_TRUE(std::string(error.what()).starts_with("plot.json: media.copies: expected an integer")) << error.what();
    }
}

TEST(ConfiguredModel, ByNameByDeviceIdOrTheFirstOfTheModelData) {
    const std::u16string model_data = HT_Utf16(TRV8_SOURCE_DIR "/data/TRV8_x64_10.DRC");
    const PM_DRC_Caps_Loader loader(nullptr);
    // Without a "model" key the first model of the data is taken, whatever else the text sets. The
    // cases with TRV8_3200R and 10 lead to other models than the first, so they fail if the key is
    // ignored.
    const std::pair<const char*, const char16_t*> cases[] = {
        {R"({})", u"TRV8_3000"},
        {R"({"media": {"copies": 2}})", u"TRV8_3000"},
        {R"({"model": "TRV8_3200R"})", u"TRV8_3200R"},
        {R"({"model": 10})", u"TRV8_3500C"},
        {R"({"model": 0})", u"TRV8_3000"},
    };
    for (auto [text, entry] : cases)
        EXPECT_EQ(entry, chosen_model_entry(loader, model_data, configured_model(text, "plot.json"))) << text;

    // An unknown model lists the valid ones.
    const std::string models = "; expected one of: TRV8_3000, TRV8_3100, TRV8_3200R, TRV8_3300R, TRV8_4000, TRV8_3050, TRV8_4100, TRV8_4200, TRV8_5000F, "
                               "TRV8_5100F, TRV8_3500C, TRV8_6000F, TRV8_6100F, TRV8_7000F, TRV8_7100F";
    // The list names 15 models, and Device_IDs run from 0 to 14, so 15 is the first number without
    // a model. The remark about Device_IDs is added when the model was given as a number. Names
    // are matched with their case, so "trv8_3000" is unknown.
    const std::pair<const char*, std::string> unknown[] = {
        {R"({"model": 15})", ": no model with Device_ID 15 in the model data" + models + " (or their Device_IDs)"},
        {R"({"model": "TRV8_9999"})", ": no model \"TRV8_9999\" in the model data" + models},
        {R"({"model": "trv8_3000"})", ": no model \"trv8_3000\" in the model data" + models},
        // A control character is shown escaped, never sent to the terminal.
        {R"({"model": "TRV8\u001b[2J"})", ": no model \"TRV8\\u001b[2J\" in the model data" + models},
    };
    for (const auto& [text, message] : unknown) {
        try {
            chosen_model_entry(loader, model_data, configured_model(text, "plot.json"));
            ADD_FAILURE() << text;
        } catch (const Input_Error& error) {
            // These messages begin with the path of the model data and not with the
            // configuration's name, because that is where the model was looked for.
            EXPECT_EQ(HT_Utf8(model_data) + message, error.what());
        }
    }
}

// Turns the outcome of a load into one string, the error message or "accepted", so both can be
// checked in a single expression. Just Input_Error is caught; another exception leaves the
// function and fails the test that called it.
std::string load_error(const std::string& text) {
    try {
        load_configuration(text, "c.json");
    } catch (const Input_Error& error) {
        return error.what();
    }
    return "accepted";
}

// A size, source, tray or end emulation the model lacks would plot with the command left out.
TEST(Configuration, ValuesTheModelDoesNotOfferAreRefusedWithTheOnesItDoes) {
    // The text names no Device_ID, so the default's 0 decides which model is checked. "A1" is
    // refused because the sizes carry their orientation in the name: A1_縦 or A1_横.
    EXPECT_EQ("c.json: media.size: \"A1\" is not a paper size of the model (Device_ID 0); expected one of: A0_縦, "
              "A0_横, A1_縦, A1_横, A2_縦, A2_横, A3_縦, A3_横, A4_縦, A4_横",
              load_error(R"({"media": {"size": "A1"}})"));
    // Model 0 has sources P0 to P17; model 7 goes to P21.
    const std::string source = load_error(R"({"media": {"source": "P18"}})");
    // P18 lies in the general range from P0 to P21, which is checked by itself and refuses P22
    // with another message. It fails here because the model has no such source.
    EXPECT_TRUE(source.starts_with("c.json: media.source: \"P18\" is not a paper source of the model (Device_ID 0); "
                                   "expected one of: P0 (roll 1), P1 (roll 2), P2 (roll 3), P3 (sheet feeder 7)"))
        << source;
    EXPECT_TRUE(source.ends_with("P17 (sheet feeder 14)")) << source;
    EXPECT_EQ("accepted", load_error(R"({"media": {"source": "P21"}, "custom": {"Device_ID": 7}})"));
    // The trays are numbered from 0, so 4 is the first number past this model's four.
    EXPECT_EQ("c.json: custom.OutTrayMode: 4 is not an output tray of the model (Device_ID 0); expected one of: "
              "0 (前排紙ﾄﾚｲ), 1 (後排紙ﾄﾚｲ), 2 (折機上排紙ﾄﾚｲ), 3 (折機設定に従う)",
              load_error(R"({"custom": {"OutTrayMode": 4}})"));
    EXPECT_TRUE(load_error(R"({"custom": {"OutTrayMode": -1}})").starts_with("c.json: custom.OutTrayMode: -1 is not"));
    // The model is the one the whole text leaves: Device_ID 3 has six trays, 2 four.
    EXPECT_EQ("accepted", load_error(R"({"custom": {"OutTrayMode": 5, "Device_ID": 3}})"));
    // The tray stands before the Device_ID in the text, so it cannot be judged when it is read.
    // Tray 5 is the last of six on Device_ID 3 and too high on Device_ID 2, and both answers
    // depend on a key that comes later.
    EXPECT_TRUE(load_error(R"({"custom": {"OutTrayMode": 5, "Device_ID": 2}})")
                    .starts_with("c.json: custom.OutTrayMode: 5 is not an output tray of the model (Device_ID 2)"));
    EXPECT_TRUE(load_error(R"({"custom": {"EndEmuMode": 21}})")
                    .starts_with("c.json: custom.EndEmuMode: 21 is not an end emulation of the model (Device_ID 0); "
                                 "expected one of: 0 (なし), 1 (直前のｴﾐｭﾚｰｼｮﾝ)"));
    // 20 is accepted where 21 was refused just above, which fixes the upper end of the range for
    // this model.
    EXPECT_EQ("accepted", load_error(R"({"custom": {"EndEmuMode": 20}})"));
    EXPECT_EQ("c.json: custom.Device_ID: 15 is not a model of the family; expected a Device_ID from 0 to 14",
              load_error(R"({"custom": {"Device_ID": 15}})"));
    // A model that declares its Device_ID keeps it.
    EXPECT_EQ("c.json: custom.Device_ID: 7 is not the Device_ID of the model (Device_ID 3); the settings are another "
              "model's: plot that model (\"model\" or --model) or leave Device_ID out",
              load_error(R"({"capabilities": {"custom": {"Device_ID": 3}}, "custom": {"Device_ID": 7}})"));
    // Repeating the Device_ID that the model declares is no conflict; what is refused is a
    // different one.
    EXPECT_EQ("accepted", load_error(R"({"capabilities": {"custom": {"Device_ID": 3}}, "custom": {"Device_ID": 3}})"));
}

// Paper sizes of the file's own must hold the size the configuration keeps, named or the
// default's, or the configuration saves to a file that does not load.
TEST(Configuration, OwnPaperSizesMustHoldTheSizeKept) {
    // The file's own sizes replace the default's, but the size in use stays A1_縦 because "media"
    // is left out. It is no longer in the list, so the load is refused, and the message offers the
    // file's names in their order.
    EXPECT_EQ("c.json: capabilities.media_sizes: the paper size the configuration keeps, \"A1_縦\", is not among "
              "them; give \"media\": {\"size\": ...} one of: User-Wide, A4縦",
              load_error(R"({"capabilities": {"media_sizes": {"User-Wide": [914, 1200], "A4縦": [210, 297]}}})"));
    // The two ways to satisfy the rule: list the default's size among the file's own, or choose
    // one of the file's sizes under "media".
    for (const char* text : {R"({"capabilities": {"media_sizes": {"W": [914, 1200], "A1_縦": [594, 841]}}})",
                             R"({"capabilities": {"media_sizes": {"W": [914, 1200]}}, "media": {"size": "W"}})"}) {
        SCOPED_TRACE(text);
        // This has to be an ASSERT: the next line loads the same text without a handler, so a
        // refusal there would end the test with an exception instead of a readable message.
        ASSERT_EQ("accepted", load_error(text));
        EXPECT_EQ("accepted", load_error(save_configuration(*load_configuration(text, "c.json"))));
    }
}

TEST(Configuration, ASizeWithoutAPrintableAreaKeepsTheMarginsOfTheSizeBefore) {
    // The default's A1_縦 (594 x 841) leaves 10 mm right and top.
    auto area = [](const std::string& text) {
        // The area is returned by value. The definition is a temporary that is gone when the
        // lambda returns, so a reference into it would dangle.
        return load_configuration(text, "c.json")->get_plotter_configuration()->get_media_configuration()->printable_area;
    };
    // The margins are carried over, not the area: the new limits are the new size less 10 mm on
    // each axis. For A2_縦, 420 x 594, that gives 410 and 584.
    EXPECT_EQ((std::array<float, 4>{0, 831, 0, 1179}), area(R"({"media": {"size": "A0_縦"}})"));
    EXPECT_EQ((std::array<float, 4>{0, 410, 0, 584}), area(R"({"media": {"size": "A2_縦"}})"));
    // An area given in the text is taken as it stands, with no margins applied to it.
    EXPECT_EQ((std::array<float, 4>{1, 2, 3, 4}), area(R"({"media": {"size": "A0_縦", "printable_area": [1, 2, 3, 4]}})"));
    // A size too small for the margins keeps 1 mm.
    EXPECT_EQ((std::array<float, 4>{0, 1, 0, 1}),
              area(R"({"capabilities": {"media_sizes": {"A1_縦": [594, 841], "T": [5, 5]}}, "media": {"size": "T"}})"));
}

}  // namespace
}  // namespace trv8::input

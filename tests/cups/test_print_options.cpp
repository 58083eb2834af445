// The option mapping on its own: a refused choice leaves the configuration as it was, and the
// two halves of a resolution/colour entry are taken together, in either order.

#include <gtest/gtest.h>

#include "host/custom.h"
#include "printing/model_data.h"
#include "printing/print_options.h"

namespace {

using trv8::printing::apply_print_options;
using trv8::printing::Print_Option_Error;

trv8::printing::Model_Description model(const std::string& entry) {
    return trv8::printing::load_model_description(std::filesystem::path(TRV8_BIN_DIR) / "TRV8_x64_10.DRC", entry);
}

long setting(const trv8::printing::Model_Description& m, const char16_t* key) {
    return HT_Custom_Long(m.definition->get_plotter_configuration()->get_custom_configuration()->find(key)->get_data());
}

TEST(PrintOptions, ARefusedChoiceLeavesTheConfigurationAsItWas) {
    auto m = model("TRV8_3100");
    EXPECT_THROW(apply_print_options(*m.definition, {{"MirrorPrint", "True"}, {"PageSize", "A0"}, {"TopMargin", "Custom.-1"}}),
                 Print_Option_Error);
    EXPECT_EQ(0, setting(m, u"Mirror"));
    EXPECT_EQ(u"A1_縦", m.definition->get_plotter_configuration()->get_media_configuration()->size_name);
    EXPECT_THROW(apply_print_options(*m.definition, {{"FolderStamp", "True"}}), Print_Option_Error)
        << "the TRV8 3100 has no folder";
    EXPECT_THROW(apply_print_options(*m.definition, {{"OutputBin", "Tray9"}}), Print_Option_Error);
}

TEST(PrintOptions, ColourAndResolutionAreOneEntryWhateverTheirOrder) {
    auto m = model("TRV8_3200R");
    const auto& rcm = *m.definition->get_plotter_configuration()->get_res_color_mem_configuration();
    apply_print_options(*m.definition, {{"Resolution", "300dpi"}});
    EXPECT_EQ(u"Monochrome_300", rcm.name);
    EXPECT_EQ(300.0f, rcm.current.resolution[0]);
    // From 300 dpi, red and black exists only at 600: both choices count, not the first alone.
    apply_print_options(*m.definition, {{"ColorModel", "RedBlack"}, {"Resolution", "600dpi"}});
    EXPECT_EQ(u"Red_Black_600", rcm.name);
    EXPECT_EQ(4, rcm.current.color_code);
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"RedBlack", "300dpi"}}),
              trv8::printing::missing_colour_resolutions(*m.definition));
}

}  // namespace

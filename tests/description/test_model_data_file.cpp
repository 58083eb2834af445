// The family's model data file as shipped: every model loads, and what it declares fits the
// custom settings list and the rules that tie user settings to model flags.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "description/custom_dialog_choice.h"
#include "description/custom_settings_schema.h"
#include "description/hpgl2_class_factory.h"
#include "host/pm_caps_loader.h"

namespace {

namespace k = setting_key;

// A model's name with the definition it was loaded into. The accessors return references into that
// definition, which are valid only as long as this object holds it.
struct Loaded_Model {
    std::u16string name;
    HT_Smart_Pointer<HT_Plotter_Definition> definition;

    const HT_Std_Custom_Capabilities& caps() const {
        return *definition->get_plotter_capabilities()->get_custom_capabilities();
    }
    const HT_Std_Custom_Configurations& items() const {
        return *definition->get_plotter_configuration()->get_custom_configuration();
    }
    // Answers -1 when there is no such item, and hands the same value to HT_Custom_Long as its
    // fallback. A flag that is declared but switched off gives 0, so the two cases stay apart.
    long item(std::u16string_view key) const {
        const HT_Std_Custom_Config_Item* found = items().find(key);
        return found ? HT_Custom_Long(found->get_data(), -1) : -1;
    }
};

std::vector<Loaded_Model> load_every_model() {
    HT_HPGL2_Plotter_Class_Factory factory;
    auto loader = factory.HD_Create_Caps_Loader(nullptr);
    std::vector<Loaded_Model> models;
    // MODEL_DATA has to be a string literal, because it is joined to the empty u"" at compile time
    // to make a UTF-16 text.
    for (const std::u16string& name : loader->model_names(u"" MODEL_DATA)) {
        // Each model gets a definition of its own: load_model fills the one it is given, and
        // sharing one would mix the settings of several models.
        Loaded_Model model{name, factory.HD_Create_Plotter_Definition(nullptr)};
        loader->load_model(u"" MODEL_DATA, name, *model.definition);
        models.push_back(std::move(model));
    }
    return models;
}

// Loads the models once for all tests of this suite and shares them through a static pointer. The
// tests must only read them, or the result of one would depend on those that ran before it.
class ModelDataFile : public ::testing::Test {
protected:
    static void SetUpTestSuite() { models = new std::vector<Loaded_Model>(load_every_model()); }
    static void TearDownTestSuite() { delete models; }
    static std::vector<Loaded_Model>* models;
};
// Null until the suite is set up, so the models cannot be used outside the tests of this suite.
std::vector<Loaded_Model>* ModelDataFile::models = nullptr;

TEST_F(ModelDataFile, ListsTheFifteenModelsInDeviceIdOrder) {
    // Fatal, so that at() below stays within the list for every id.
    ASSERT_EQ(15u, models->size());
    std::set<std::u16string> names;
    for (long id = 0; id < 15; ++id) {
        const Loaded_Model& m = models->at(static_cast<std::size_t>(id));
        // The position in the file, the capability and the stored item must all give the same
        // number. The item is checked on its own because configured_model_number answers 0 when
        // one side is missing, which would look right for the model at position 0.
        EXPECT_EQ(id, m.caps().find(k::Device_ID)->get_long()) << HT_Utf8(m.name);
        EXPECT_EQ(id, m.item(k::Device_ID)) << HT_Utf8(m.name);
        EXPECT_EQ(id, configured_model_number(*m.definition));
        // insert reports false for a name that is already in the set, so two models with the same
        // name fail here.
        EXPECT_TRUE(names.insert(m.name).second);
    }
}

TEST_F(ModelDataFile, EverySettingIsAKnownKeyOfItsTypeAndOffered) {
    for (const Loaded_Model& m : *models) {
        for (const auto& item : m.items().items()) {
            const Custom_Setting* setting = find_custom_setting(item->name());
            ASSERT_NE(nullptr, setting) << HT_Utf8(m.name) << ": " << HT_Utf8(item->name());
            // Only two kinds of stored data are accepted for loaded settings: settings of type
            // string_value hold a text and all others a long.
            bool text = setting->type == Setting_Type::string_value;
            bool is_default = setting->kind == Setting_Kind::default_item;
            EXPECT_TRUE(is_default || setting->kind == Setting_Kind::model_flag ||
                        setting->kind == Setting_Kind::user_setting)
                << HT_Utf8(item->name());
            // These were put there by the definition's constructor, as a boolean, a long and a
            // double, and not by the data file. The type rule and the need for a matching
            // capability below do not apply to them.
            if (is_default) continue;  // the definition's own three items
            EXPECT_EQ(text ? HT_Custom_Data::Type::string_value : HT_Custom_Data::Type::long_value,
                      item->get_data()->type())
                << HT_Utf8(m.name) << ": " << HT_Utf8(item->name());
            EXPECT_NE(nullptr, m.caps().find(item->name())) << HT_Utf8(m.name) << ": " << HT_Utf8(item->name());
        }
        for (const auto& capability : m.caps().capabilities()) {
            const Custom_Setting* setting = find_custom_setting(capability->key());
            ASSERT_NE(nullptr, setting) << HT_Utf8(capability->key());
            EXPECT_NE(Setting_Kind::reserved, setting->kind) << HT_Utf8(capability->key());
            bool capability_only = setting->kind == Setting_Kind::capability_value;
            // Works in both directions: a pure capability value must have no item, and any other
            // capability must have one. Together with the loop above, this keeps both lists in
            // step apart from the default items.
            EXPECT_EQ(capability_only, m.items().find(capability->key()) == nullptr)
                << HT_Utf8(m.name) << ": " << HT_Utf8(capability->key());
        }
    }
}

// A user setting is offered exactly when its model flags are set.
TEST_F(ModelDataFile, UserSettingsFollowTheirFlags) {
    // Each row lists the flags that must all be set and the setting they open. PenRed needs three:
    // with CanDoRed 1, CanDoPenRed 1 and CanDoGraySW 0 it stays closed, and the model must not
    // store it.
    const std::pair<std::vector<const char16_t*>, const char16_t*> gates[] = {
        {{k::CanDoOutTray}, k::OutTrayMode},
        {{k::CanDoEndEmu}, k::EndEmuMode},
        {{k::CanDoYohaku}, k::YohakuTop},
        {{k::CanDoYohaku}, k::YohakuBottom},
        {{k::CanDoYohaku2}, k::YohakuLeft},
        {{k::CanDoYohaku2}, k::YohakuRight},
        {{k::CanDoPlotPos}, k::PlotPos},
        {{k::CanDoRed}, k::ImageRed},
        {{k::CanDoRed, k::CanDoPenRed, k::CanDoGraySW}, k::PenRed},
        {{k::CanDoPunch}, k::Punch},
        {{k::CanDoEdgefold}, k::Edgefold},
        {{k::CanDoGraySW}, k::GraySW},
        {{k::CanDoUserCode}, k::UserCode},
        {{k::CanDoFolderStamp}, k::FolderStamp},
        {{k::CanDoDirectPriSW}, k::DirectPriSW},
    };
    for (const Loaded_Model& m : *models) {
        for (const auto& [flags, setting] : gates) {
            bool open = true;
            for (const char16_t* flag : flags) {
                // Needed before the next line, where a missing flag would come out as -1 and, not
                // being 0, would count as set.
                ASSERT_NE(-1, m.item(flag)) << HT_Utf8(m.name) << " declares no " << HT_Utf8(flag);
                open = open && m.item(flag) != 0;
            }
            // Fails both for an open setting that is missing and for a closed one that is present.
            EXPECT_EQ(open, m.items().find(setting) != nullptr) << HT_Utf8(m.name) << ": " << HT_Utf8(setting);
        }
        // These five depend on no flag, so every model has to store them.
        for (const char16_t* plain : {k::Fill_Mode, k::Line_Mode, k::Mirror, k::Stamp, k::Emulation})
            EXPECT_NE(-1, m.item(plain)) << HT_Utf8(m.name) << ": " << HT_Utf8(plain);
    }
}

// What a model offers, its settings dialog can show: finishing settings only on the finishing
// dialog's models, margins and positions not on the dialogs that have no such controls.
TEST_F(ModelDataFile, FlagsFitTheModelsDialog) {
    for (long id = 0; id < 15; ++id) {
        const Loaded_Model& m = models->at(static_cast<std::size_t>(id));
        Custom_Dialog dialog = custom_dialog_for(id);
        bool finishing = dialog == Custom_Dialog::finishing;
        // Models outside the finishing dialog must declare these flags as 0; leaving one out gives
        // -1 and fails as well. Finishing models are not tested here, since they may offer some of
        // these functions and not others.
        for (const char16_t* flag : {k::CanDoPunch, k::CanDoEdgefold, k::CanDoFolderStamp, k::CanDoDirectPriSW})
            if (!finishing) {
                EXPECT_EQ(0, m.item(flag)) << id << ": " << HT_Utf8(flag);
            }
        // The general and the finishing dialog have these controls. Models that get the red and
        // black or the user code dialog, which are 2, 3 and 10, must therefore have the three
        // flags at 0.
        bool positions = dialog == Custom_Dialog::general || finishing;
        for (const char16_t* flag : {k::CanDoYohaku, k::CanDoYohaku2, k::CanDoPlotPos})
            if (!positions) {
                EXPECT_EQ(0, m.item(flag)) << id << ": " << HT_Utf8(flag);
            }
        bool red = dialog == Custom_Dialog::red_black || dialog == Custom_Dialog::color_user_code;
        // Unlike the flags above, this one is fixed for every model: exactly 1 for models 2, 3 and
        // 10, and 0 for the rest.
        EXPECT_EQ(red ? 1 : 0, m.item(k::CanDoRed)) << id;
    }
}

TEST_F(ModelDataFile, StoredMediaAndResolutionAreOnesTheModelOffers) {
    for (const Loaded_Model& m : *models) {
        const HT_Std_Plotter_Capabilities& caps = *m.definition->get_plotter_capabilities();
        const HT_Std_Plotter_Configuration& config = *m.definition->get_plotter_configuration();
        // The stored name is looked up in the same model's own list, so a size or, below, a
        // resolution entry that only another model offers does not pass.
        EXPECT_NE(nullptr, caps.get_media_capabilities()->find_size(config.get_media_configuration()->size_name))
            << HT_Utf8(m.name);
        EXPECT_NE(nullptr, caps.get_res_color_mem_capabilities()->find(config.get_res_color_mem_configuration()->name))
            << HT_Utf8(m.name);
    }
}

}  // namespace

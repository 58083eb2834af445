#pragma once
// The caps loader of model data files: fills a plotter definition with one model of a family's
// model data file (docs/model-data.md), its capabilities and its stored configuration.

#include <string>
#include <string_view>
#include <vector>

#include "host/class_factory.h"

class PM_DRC_Caps_Loader : public HT_Caps_Loader {
public:
    explicit PM_DRC_Caps_Loader(HT_Smart_Pointer<HT_Error_Handler> handler) : m_error_handler(std::move(handler)) {}

    std::vector<std::u16string> model_names(const char16_t* path) const override;
    std::u16string find_model(const char16_t* path, std::u16string_view key, long value) const override;
    void load_model(const char16_t* path, std::u16string_view model, HT_Plotter_Definition& definition) const override;

private:
    HT_Smart_Pointer<HT_Error_Handler> m_error_handler;
};

// The node whose children are the family's models.
inline constexpr const char16_t* PM_Model_Directory = u"\\DPIA_directory";

// A driver's model data file: the module path with the extension of its file name replaced by
// ".DRC" (".DRC" appended to a name without one).
std::u16string PM_Model_Data_Path(std::u16string_view module_path);

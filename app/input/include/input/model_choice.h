#pragma once
// The model a configuration names: "model" is a model of the driver's model data, by its name
// there ("TRV8_3100") or by its Device_ID (1).

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "host/class_factory.h"
#include "input/input_error.h"

namespace trv8::input {

using Model_Choice = std::variant<std::u16string, long>;

// The configuration's "model", or none when it names no model. Throws Input_Error for text
// that is no configuration or a "model" of the wrong kind.
std::optional<Model_Choice> configured_model(std::string_view json_text, const std::string& source_name);

// The model data entry of the choice: the named model, the model whose Device_ID capability
// holds the number, or without a choice the file's first model. Throws Input_Error naming the
// model data file when it has no such model; the loader's own failures pass as HT_Exception.
std::u16string chosen_model_entry(const HT_Caps_Loader& loader, const std::u16string& model_data_path,
                                  const std::optional<Model_Choice>& choice);

}  // namespace trv8::input

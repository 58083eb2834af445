#pragma once
// The models of a family's model data file, read through the host's model data readers
// without the driver module: what a print system needs to describe each model.

#include <filesystem>
#include <string>
#include <vector>

#include "host/definition.h"

namespace trv8::printing {

struct Model_Description {
    std::string entry;        // the model's node in the file ("TRV8_3000")
    std::string family;       // from its descriptor "family|model"
    std::string model;
    std::string information;  // the model part of its info
    HT_Smart_Pointer<HT_Std_Plotter_Definition> definition;  // capabilities and stored configuration
};

// The model `entry` of the file. Throws HT_Exception (the loader's, naming file and place).
Model_Description load_model_description(const std::filesystem::path& model_data, const std::string& entry);

// Every model of the file, in file order.
std::vector<Model_Description> load_model_descriptions(const std::filesystem::path& model_data);

}  // namespace trv8::printing

#pragma once
// What a model offers, as `trv8plot models MODEL` shows it: one JSON description, which the
// text form is written from, so the two cannot differ.

#include <nlohmann/json.hpp>
#include <string>

#include "host/definition.h"

namespace trv8::app {

// The model `name` of the model data, loaded into `definition`: its Device_ID, dialog, paper
// sizes, sources, media types, trays, end emulations, resolutions and colour modes, and the
// custom settings it offers with their defaults.
nlohmann::ordered_json model_description(const std::string& name, const HT_Std_Plotter_Definition& definition);

// The description in words, for people.
std::string model_description_text(const nlohmann::ordered_json& description);

// The settings dialog the model opens, in words ("general", "red/black", ...).
std::string dialog_name(long device_id);

}  // namespace trv8::app

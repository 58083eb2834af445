#pragma once
// The plot options that change the configuration without editing it (--model, --size, --source,
// --copies, --resolution, --set), as one more configuration text read over the file's.

#include <string>
#include <utility>

#include "plot_command.h"

namespace trv8::app {

// How the overrides' errors name them.
inline constexpr const char* overrides_source_name = "command line";

// Whether `options` change the configuration at all.
bool has_overrides(const Plot_Options& options);

// The overrides as configuration text. A setting's value is read as the custom setting's type
// wants it: a string setting takes the text as it is, the others take JSON (1, 2.5, true), and
// text that is no JSON is kept as text, for the reader to refuse by name. A size "auto" is the
// document's, not the configuration's, and is left out.
std::string overrides_configuration(const Plot_Options& options);

// `text` "KEY=VALUE" as the pair; throws std::invalid_argument without a "=" or a key.
std::pair<std::string, std::string> setting_assignment(const std::string& text);

}  // namespace trv8::app

#pragma once
// The English texts PAPPL's web pages show for the models' settings, and the dialogs' labels of
// the trays and emulations, as a strings file ("key" = "text";).

#include <string>

#include "app_context.h"

namespace trv8::printer_app {

std::string settings_strings(const App_Context& context);

}  // namespace trv8::printer_app

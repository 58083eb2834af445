#pragma once
// Runs a custom-settings dialog for the custom-configure entry of the plotter definition.

#include "host/definition.h"
#include "host/win.h"

// Shows dialog `template_id` (101, 105, 111 or 112; see ui/control_ids.h) modally over the
// host's window `parent` (may be null) for `definition`, with the driver module's resources
// current for the whole call. True when the user confirmed it with OK; false on Cancel, for
// another template number, or when the dialog cannot be shown (no window system). The
// definition must be held by a reference while the dialog runs.
bool trv8_run_custom_settings_dialog(UINT template_id, HT_Plotter_Definition& definition, HWND parent);

#pragma once
// What a module's dialogs use of the framework.

#include "afx/controls.h"
#include "afx/data_exchange.h"
#include "afx/dialog.h"
#include "afx/html_help.h"
#include "afx/message_map.h"
#include "afx/module_state.h"
#include "afx/wnd.h"

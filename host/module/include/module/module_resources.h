#pragma once
// The driver module's own resources: its string table (the error messages) and, from the
// settings dialogs, its dialog templates.

#include "host/win.h"

const HT_Resource_Table& trv8_module_resources();

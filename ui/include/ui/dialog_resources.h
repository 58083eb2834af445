#pragma once
// The dialog templates of the driver module's resources (HT_Resource_Table::dialogs).

#include "host/win.h"

const HT_Dialog_Resources& trv8_dialog_resources();

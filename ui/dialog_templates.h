#pragma once
// The four dialog templates of the module's resources.

#include "host/win.h"

namespace ui::templates {
extern const HT_Dialog_Template dialog_101;
extern const HT_Dialog_Template dialog_105;
extern const HT_Dialog_Template dialog_111;
extern const HT_Dialog_Template dialog_112;
}  // namespace ui::templates

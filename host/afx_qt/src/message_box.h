#pragma once
// Modal message boxes for the host's MessageBoxW.

#include <QWidget>

#include "host/win.h"

namespace afx_qt {

// Shows the box over `owner` (null: no owner) and answers the button pressed (IDOK, ...).
int show_message_box(QWidget* owner, const char16_t* text, const char16_t* caption, UINT type);

}  // namespace afx_qt

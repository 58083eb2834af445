#pragma once
// The font the dialogs are shown in, and the dialog base units it gives.

#include <QFont>

#include "afx/window_system.h"

namespace afx_qt {

// IPAPGothic, a proportional Japanese gothic, in place of the template's font, at its size.
QFont dialog_font(int points);
// Base units as the dialogs' home platform works them out: the average width of the 52 Latin
// letters (halved and rounded) and the font's height.
afx::Dialog_Metrics dialog_metrics(const QFont& font);

}  // namespace afx_qt

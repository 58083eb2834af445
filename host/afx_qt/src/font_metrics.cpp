/*
 * Measures a Qt font to give the dialog base units, which the window system asks for with the font
 * from dialog_font.
 */
#include "font_metrics.h"

#include <QComboBox>
#include <QFontMetrics>

namespace afx_qt {

QFont dialog_font(int points) {
    QFont font(QStringLiteral("IPAPGothic"));
    // A point size of zero or less falls back to 9.
    font.setPointSize(points > 0 ? points : 9);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

afx::Dialog_Metrics dialog_metrics(const QFont& font) {
    QFontMetrics metrics(font);
    int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    afx::Dialog_Metrics result;
    // Integer division before halving: 364 pixels give 14 per letter, then 15 / 2 = 7.
    result.base_x = (letters / 26 + 1) / 2;
    result.base_y = metrics.height();
    result.frame = RECT{0, 0, 0, 0};  // the window manager's frame lies outside the client area
    QComboBox sample;
    sample.setFont(font);
    sample.addItem(QStringLiteral("Ag"));
    result.list_height = sample.sizeHint().height();
    return result;
}

}  // namespace afx_qt

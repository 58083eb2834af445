/*
 * Draws a titled frame as a purely passive widget: it takes neither focus nor mouse clicks, and
 * its title's mnemonic is registered as a Qt shortcut.
 */
#include "group_box_widget.h"

#include <QKeySequence>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace afx_qt {

Group_Box_Widget::Group_Box_Widget(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Group_Box_Widget::set_title(const QString& title) {
    m_title = title;
    // The old shortcut must go first, or a renamed box would still answer to its former key; 0
    // means none is held.
    if (m_shortcut) releaseShortcut(m_shortcut);
    QKeySequence mnemonic = QKeySequence::mnemonic(title);
    m_shortcut = mnemonic.isEmpty() ? 0 : grabShortcut(mnemonic);
    update();
}

void Group_Box_Widget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFontMetrics metrics(font());
    // Half the title's height: with 16-pixel text the top line lies at y = 8.
    int top = metrics.height() / 2;
    painter.setPen(palette().color(isEnabled() ? QPalette::Mid : QPalette::Midlight));
    painter.drawRect(QRect(0, top, width() - 1, height() - top - 1));
    if (m_title.isEmpty()) return;
    int flags = Qt::TextShowMnemonic | Qt::AlignLeft | Qt::AlignTop;
    QRect text = metrics.boundingRect(QRect(8, 0, width() - 16, metrics.height()), flags, m_title);
    // Erases the frame line behind the title, so it must come after drawRect and before the text.
    painter.fillRect(text.adjusted(-2, 0, 2, 0), palette().color(QPalette::Window));
    style()->drawItemText(&painter, text, flags, palette(), isEnabled(), m_title, QPalette::WindowText);
}

}  // namespace afx_qt

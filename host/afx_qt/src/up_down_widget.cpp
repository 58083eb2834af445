/*
 * Paints two stacked arrow buttons and turns each left press into one call of the step callback.
 * The pressed direction, 1 for up, -1 for down and 0 for none, is kept between press and release
 * so that painting can show that half sunken.
 */
#include "up_down_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace afx_qt {

Up_Down_Widget::Up_Down_Widget(QWidget* parent, std::function<void(int)> step)
    : QWidget(parent), m_step(std::move(step)) {
    setFocusPolicy(Qt::NoFocus);
}

void Up_Down_Widget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    int half = height() / 2;
    // The lower half takes the odd pixel: a height of 25 splits into 12 and 13.
    const QRect halves[] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    const QStyle::PrimitiveElement arrows[] = {QStyle::PE_IndicatorArrowUp, QStyle::PE_IndicatorArrowDown};
    for (int i = 0; i < 2; ++i) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = halves[i];
        if (m_pressed == (i == 0 ? 1 : -1)) button.state |= QStyle::State_Sunken;
        else button.state |= QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &painter, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = halves[i].adjusted(2, 1, -2, -1);
        style()->drawPrimitive(arrows[i], &arrow, &painter, this);
    }
}

void Up_Down_Widget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled()) return;
    m_pressed = event->position().y() < height() / 2.0 ? 1 : -1;
    // Only schedules the repaint; the callback runs before the sunken arrow is painted.
    update();
    m_step(m_pressed);
}

void Up_Down_Widget::mouseReleaseEvent(QMouseEvent*) {
    m_pressed = 0;
    update();
}

}  // namespace afx_qt

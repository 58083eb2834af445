#pragma once
// An up-down control: two arrows, stacked, that step a value.

#include <QWidget>
#include <functional>

namespace afx_qt {

class Up_Down_Widget : public QWidget {
public:
    // `step` receives +1 for the upper arrow and -1 for the lower one.
    Up_Down_Widget(QWidget* parent, std::function<void(int)> step);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void(int)> m_step;
    int m_pressed = 0;
};

}  // namespace afx_qt

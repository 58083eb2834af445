#pragma once
// A group box as the dialogs' home platform draws one: a thin frame whose top line runs through
// the middle of the title, and nothing filled, so that the controls of the group lie on the
// dialog's own background.

#include <QWidget>

namespace afx_qt {

class Group_Box_Widget : public QWidget {
public:
    explicit Group_Box_Widget(QWidget* parent);
    // "&" marks the mnemonic, which is underlined and reported as a shortcut.
    void set_title(const QString& title);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    int m_shortcut = 0;
};

}  // namespace afx_qt

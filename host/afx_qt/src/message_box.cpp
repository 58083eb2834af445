/*
 * Translates a Windows message box type into a QMessageBox, runs it modally and translates the
 * button pressed back into a Windows answer. The type is split by masks, icon and buttons apart,
 * so each part is chosen independently of the other.
 */
#include "message_box.h"

#include <QMessageBox>

#include "afx/types.h"
#include "text.h"

namespace afx_qt {

namespace {

QMessageBox::Icon icon_of(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONERROR: return QMessageBox::Critical;
        case MB_ICONQUESTION: return QMessageBox::Question;
        case MB_ICONEXCLAMATION: return QMessageBox::Warning;
        case MB_ICONINFORMATION: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons buttons_of(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
        case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
        // Other button sets, MB_OK among them, show a single OK button.
        default: return QMessageBox::Ok;
    }
}

int answer_of(int button) {
    switch (button) {
        case QMessageBox::Cancel: return IDCANCEL;
        case QMessageBox::Yes: return IDYES;
        case QMessageBox::No: return IDNO;
        // Covers QMessageBox::Ok.
        default: return IDOK;
    }
}

}  // namespace

int show_message_box(QWidget* owner, const char16_t* text, const char16_t* caption, UINT type) {
    // A null text or caption becomes an empty string in qt_text.
    QMessageBox box(icon_of(type), qt_text(caption), qt_text(text), buttons_of(type), owner);
    if (owner) box.setFont(owner->font());
    box.setWindowModality(Qt::ApplicationModal);
    return answer_of(box.exec());
}

}  // namespace afx_qt

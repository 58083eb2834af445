/*
 * Mirrors one framework dialog in Qt widgets, in both directions. Framework changes arrive through
 * apply, which updates the widget concerned. User actions arrive as Qt signals and events and
 * leave through deliver, which calls Dialog_Input and then shows the whole state again, so the
 * framework's answer replaces whatever Qt displayed by itself. While m_applying is above zero
 * deliver does nothing, which keeps the two directions from feeding each other. run shows the
 * window and keeps an event loop going until the framework reports the end.
 */
#include "dialog_widget.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcutEvent>
#include <QSignalBlocker>
#include <QValidator>

#include "group_box_widget.h"
#include "text.h"
#include "up_down_widget.h"

namespace afx_qt {

namespace {

using Kind = HT_Dialog_Control_Kind;

// Typing stops at the edit's limit; text the program sets may be longer (Qt does not validate it).
class Limit_Validator : public QValidator {
public:
    explicit Limit_Validator(QObject* parent) : QValidator(parent) {}
    std::size_t limit = 0;
    State validate(QString& input, int&) const override {
        // A limit of 0 means none. With a limit of 5 the sixth character makes the input Invalid,
        // which QLineEdit refuses. The size counts UTF-16 units.
        return limit == 0 || static_cast<std::size_t>(input.size()) <= limit ? Acceptable : Invalid;
    }
};

// Holds off the framework while a change is shown, so that Qt's echo of it is not taken as input.
struct Applying {
    // A counter rather than a flag, so that the end of a nested change does not lift the guard of
    // the outer one.
    int& depth;
    explicit Applying(int& d) : depth(d) { ++depth; }
    ~Applying() { --depth; }
};

// RECT's right and bottom lie just outside the area, so left 10 and right 60 make a width of 50.
QRect qt_rect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// IPAPGothic runs a little wider than the template's font: a label whose text would be cut
// reaches as far to the right as its text does.
QRect label_rect(const QLabel& label, const afx::Control_Window& control) {
    QRect rect = qt_rect(control.rect());
    QString text = label.text();
    // The mnemonic mark is not drawn, so it must not count towards the width.
    text.remove(QLatin1Char('&'));
    // The template's width is the minimum: 40 grows to 46 for a text 46 wide and stays 40 for one
    // of 30.
    rect.setWidth(std::max(rect.width(), label.fontMetrics().horizontalAdvance(text)));
    return rect;
}

Qt::FocusPolicy focus_policy(const afx::Control_Window& control) {
    // A control without the tab stop style can still take the focus by a click if its kind allows
    // it.
    if (control.has_style(WS_TABSTOP)) return Qt::StrongFocus;
    return control.takes_focus() ? Qt::ClickFocus : Qt::NoFocus;
}

}  // namespace

Dialog_Widget::Dialog_Widget(afx::Dialog_Window& window, const QFont& font, QWidget* parent)
    : QDialog(parent), m_window(window), m_input(window) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (window.source().style & DS_CONTEXTHELP) flags |= Qt::WindowContextHelpButtonHint;
    setWindowFlags(flags);
    setWindowModality(Qt::ApplicationModal);
    // The font is set before the widgets are made: they inherit it, and the drop-down list's row
    // height is computed from it.
    setFont(font);
    RECT client = window.client_screen_rect();
    // Qt's widget size leaves out the window frame, so the client size fits as it is.
    setFixedSize(client.right - client.left, client.bottom - client.top);
    move(client.left, client.top);
    for (auto& control : window.controls()) {
        QWidget* widget = make_widget(*control);
        widget->setObjectName(QString::number(control->id()));
        widget->setFocusPolicy(focus_policy(*control));
        // The filter sees a key before the widget does, so Enter, Escape and Tab reach the
        // framework instead of Qt's own handling.
        widget->installEventFilter(this);
        m_widgets.emplace_back(control.get(), widget);
        m_controls[widget] = control.get();
        connect_input(*control, widget);
    }
    // Tab order and label buddies refer to other widgets, so all of them must exist by now.
    set_tab_order_and_buddies();
    // The signal belongs to the application and reports focus moves in other windows too; the
    // connection is kept for the destructor to cut.
    m_focus_changes =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { on_focus_changed(now); });
    sync();
}

// ~QDialog hides the window, which moves the focus; by then this object's members are gone,
// so the focus change must no longer reach the framework.
Dialog_Widget::~Dialog_Widget() { disconnect(m_focus_changes); }

QWidget* Dialog_Widget::widget_of(const afx::Control_Window& control) const {
    for (auto& [c, widget] : m_widgets)
        if (c == &control) return widget;
    return nullptr;
}

QWidget* Dialog_Widget::make_widget(afx::Control_Window& control) {
    switch (control.kind()) {
        case Kind::group_box: return new Group_Box_Widget(this);
        case Kind::check_box: return new QCheckBox(this);
        case Kind::radio_button: {
            auto* radio = new QRadioButton(this);
            radio->setAutoExclusive(false);  // the framework keeps the groups of the template
            return radio;
        }
        case Kind::push_button:
        case Kind::default_push_button: {
            auto* button = new QPushButton(this);
            // In a QDialog push buttons are auto-default and would take over the default role with
            // the focus; here the template alone names the default button.
            button->setAutoDefault(false);
            button->setDefault(control.kind() == Kind::default_push_button);
            return button;
        }
        case Kind::static_text: {
            auto* label = new QLabel(this);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return label;
        }
        case Kind::edit: {
            auto* edit = new QLineEdit(this);
            // The edit owns the validator; its limit is filled in by the text_limit aspect.
            edit->setValidator(new Limit_Validator(edit));
            return edit;
        }
        case Kind::up_down:
            // The widget only reports the step; the new position is for the framework to work out.
            return new Up_Down_Widget(this, [this, id = control.id()](int delta) {
                deliver([&](afx::Dialog_Input& in) { in.step(id, delta); });
            });
        case Kind::drop_down_list: {
            auto* list = new QComboBox(this);
            int row = std::max(1, QFontMetrics(font()).height() + 4);
            // The rows that fit are the full height less the closed height, divided by the row
            // height: (100 - 20) / 16 gives 5. At least one row is kept.
            list->setMaxVisibleItems(std::max(1, (control.list_height() - control.rect().bottom + control.rect().top) / row));
            return list;
        }
    }
    // Other kinds get an empty widget, so that they too have an entry and a place.
    return new QWidget(this);
}

void Dialog_Widget::connect_input(afx::Control_Window& control, QWidget* widget) {
    UINT id = control.id();
    // Qt has already toggled a checkable button when clicked arrives; the sync in deliver sets it
    // to the framework's check state.
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        connect(button, &QAbstractButton::clicked, this,
                [this, id] { deliver([&](afx::Dialog_Input& in) { in.click(id); }); });
    // QComboBox emits activated only for a user's choice, even when the same item is chosen again.
    if (auto* list = qobject_cast<QComboBox*>(widget))
        connect(list, &QComboBox::activated, this,
                [this, id](int index) { deliver([&](afx::Dialog_Input& in) { in.select(id, index); }); });
    // Unlike textChanged, textEdited is not emitted when the program sets the text.
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& text) {
            deliver([&](afx::Dialog_Input& in) { in.edit(id, text.toStdU16String()); });
        });
}

void Dialog_Widget::set_tab_order_and_buddies() {
    QWidget* previous = nullptr;
    for (auto& [control, widget] : m_widgets) {
        if (!control->has_style(WS_TABSTOP)) continue;
        // Tab stops are chained pairwise in template order; the first has nothing before it to
        // link to.
        if (previous) QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
    // A label's mnemonic goes to the next control that takes the focus; Qt needs the buddy to
    // show the mnemonic and to report the key.
    for (std::size_t i = 0; i < m_widgets.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(m_widgets[i].second);
        if (!label) continue;
        // The search starts after the label, so a label with no focusable control behind it gets
        // no buddy.
        for (std::size_t j = i + 1; j < m_widgets.size(); ++j)
            if (m_widgets[j].first->takes_focus()) {
                label->setBuddy(m_widgets[j].second);
                break;
            }
    }
}

void Dialog_Widget::apply(afx::Window& changed, afx::Aspect aspect) {
    Applying applying(m_applying);
    if (auto* control = dynamic_cast<afx::Control_Window*>(&changed)) return apply_control(*control, aspect);
    switch (aspect) {
        case afx::Aspect::text: setWindowTitle(qt_text(m_window.caption())); break;
        case afx::Aspect::focus: apply_focus(); break;
        case afx::Aspect::ended:
            // The dialog may end before run has started its loop; run then finds it ended and does
            // not wait.
            if (m_loop) m_loop->quit();
            break;
        default: break;
    }
}

void Dialog_Widget::apply_control(afx::Control_Window& control, afx::Aspect aspect) {
    QWidget* widget = widget_of(control);
    if (!widget) return;
    // This silences the widget's own signals. Focus changes come from the application instead and
    // are held off by m_applying.
    QSignalBlocker block(widget);
    switch (aspect) {
        case afx::Aspect::text:
            // An edit is written only when its text differs, because setText moves the cursor to
            // the end and sync follows every keystroke.
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(qt_text(control.text()));
            else if (auto* label = qobject_cast<QLabel*>(widget)) {
                // The text goes first, since label_rect measures what the label holds.
                label->setText(qt_text(control.text()));
                label->setGeometry(label_rect(*label, control));
            }
            else if (auto* group = dynamic_cast<Group_Box_Widget*>(widget)) group->set_title(qt_text(control.text()));
            else if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && edit->text() != qt_text(control.text()))
                edit->setText(qt_text(control.text()));
            break;
        case afx::Aspect::enabled: widget->setEnabled(control.enabled()); break;
        case afx::Aspect::visible: widget->setHidden(!control.visible()); break;
        case afx::Aspect::check:
            // Only BST_CHECKED shows as checked; any other value shows as unchecked.
            if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isCheckable())
                button->setChecked(control.check() == BST_CHECKED);
            break;
        case afx::Aspect::items:
            if (auto* list = qobject_cast<QComboBox*>(widget)) {
                // Refilling the list disturbs Qt's current index, so the selection is set again
                // afterwards; -1 shows none.
                list->clear();
                for (const auto& item : control.items()) list->addItem(qt_text(item));
                list->setCurrentIndex(control.selection());
            }
            break;
        case afx::Aspect::selection:
            if (auto* list = qobject_cast<QComboBox*>(widget)) list->setCurrentIndex(control.selection());
            break;
        case afx::Aspect::geometry:
            // The geometry is widened here too, or moving a label would cut its text again.
            if (auto* label = qobject_cast<QLabel*>(widget)) label->setGeometry(label_rect(*label, control));
            else widget->setGeometry(qt_rect(control.rect()));
            break;
        case afx::Aspect::text_limit:
            if (auto* edit = qobject_cast<QLineEdit*>(widget))
                if (auto* limit = dynamic_cast<Limit_Validator*>(const_cast<QValidator*>(edit->validator())))
                    limit->limit = control.text_limit();
            break;
        default: break;
    }
}

void Dialog_Widget::apply_focus() {
    afx::Control_Window* focus = m_window.focus();
    QWidget* widget = focus ? widget_of(*focus) : nullptr;
    // When the framework has no focused control, Qt's focus is left where it is.
    if (!widget || QApplication::focusWidget() == widget) return;
    widget->setFocus(Qt::OtherFocusReason);
    // After a message box the dialog may not be active again yet; the focus is only real in an
    // active window.
    if (isVisible() && !isActiveWindow()) activateWindow();
}

void Dialog_Widget::sync() {
    Applying applying(m_applying);
    setWindowTitle(qt_text(m_window.caption()));
    // Selection is not in the list of aspects because items restores it.
    for (auto& [control, widget] : m_widgets)
        for (afx::Aspect aspect : {afx::Aspect::geometry, afx::Aspect::text, afx::Aspect::enabled,
                                   afx::Aspect::visible, afx::Aspect::check, afx::Aspect::items,
                                   afx::Aspect::text_limit})
            apply_control(*control, aspect);
    apply_focus();
}

void Dialog_Widget::run() {
    QEventLoop loop;
    // The loop lives on this stack frame, so the pointer is cleared again before returning.
    m_loop = &loop;
    show();
    raise();
    activateWindow();
    // The sync in the constructor ran while the window was still hidden, so the focus is applied
    // again once it is shown.
    apply_focus();
    // If the dialog has already ended, no further quit would come and exec would not return.
    if (!m_window.ended()) loop.exec();
    m_loop = nullptr;
    hide();
}

void Dialog_Widget::on_focus_changed(QWidget* now) {
    if (m_applying > 0) return;
    auto it = m_controls.find(now);
    // A null widget or one outside this dialog is not in the map. A focus the framework already
    // has is its own change coming back and needs no report.
    if (it == m_controls.end() || m_window.focus() == it->second) return;
    UINT id = it->second->id();
    deliver([&](afx::Dialog_Input& in) { in.focus(id); });
}

// Returns true when the key is used up. The second argument is the control whose widget received
// it, null when the dialog itself did.
bool Dialog_Widget::handle_key(QKeyEvent& key, afx::Control_Window* from) {
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: deliver([](afx::Dialog_Input& in) { in.enter(); }); return true;
        case Qt::Key_Escape: deliver([](afx::Dialog_Input& in) { in.escape(); }); return true;
        case Qt::Key_F1: deliver([](afx::Dialog_Input& in) { in.context_help(); }); return true;
        // The framework moves the focus itself, so that the edit that loses it is told even when
        // the window system does not report the move.
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            // Qt usually reports Shift+Tab as Key_Backtab; the modifier test covers a Key_Tab with
            // Shift held.
            bool backwards = key.key() == Qt::Key_Backtab || (key.modifiers() & Qt::ShiftModifier);
            deliver([&](afx::Dialog_Input& in) { in.tab(backwards); });
            return true;
        }
        case Qt::Key_Up:
        case Qt::Key_Down:
            // The arrow keys in an up-down's buddy step the up-down.
            for (auto& control : m_window.controls())
                if (from && control->kind() == Kind::up_down && control->buddy() == from &&
                    control->has_style(UDS_ARROWKEYS)) {
                    // Up steps by 1 and Down by -1; the framework applies the step to the
                    // position.
                    int delta = key.key() == Qt::Key_Up ? 1 : -1;
                    deliver([&](afx::Dialog_Input& in) { in.step(control->id(), delta); });
                    return true;
                }
            // Without a matching up-down the widget keeps the key, so the arrows still move
            // through a drop-down list.
            return false;
        default: return false;
    }
}

bool Dialog_Widget::eventFilter(QObject* watched, QEvent* event) {
    auto it = m_controls.find(watched);
    afx::Control_Window* control = it == m_controls.end() ? nullptr : it->second;
    switch (event->type()) {
        case QEvent::KeyPress: return handle_key(*static_cast<QKeyEvent*>(event), control);
        case QEvent::Shortcut: {
            auto* shortcut = static_cast<QShortcutEvent*>(event);
            // An empty sequence has no first key to read.
            if (shortcut->key().isEmpty()) return false;
            int key = shortcut->key()[0].key();
            if (key >= Qt::Key_A && key <= Qt::Key_Z) {
                // Alt+C arrives as Key_C, 2 after Key_A, and becomes the letter C. The framework
                // looks for the control that has it.
                char16_t letter = static_cast<char16_t>(u'A' + (key - Qt::Key_A));
                deliver([&](afx::Dialog_Input& in) { in.mnemonic(letter); });
            }
            // Consumed even when it is no letter, so that Qt does not click a button or focus a
            // label's buddy on its own.
            return true;
        }
        case QEvent::WhatsThis:
            if (control) {
                UINT id = control->id();
                deliver([&](afx::Dialog_Input& in) { in.context_help(id); });
            }
            return true;
        default: return QDialog::eventFilter(watched, event);
    }
}

void Dialog_Widget::keyPressEvent(QKeyEvent* event) {
    // Keys the widgets leave unused end up here. Enter and Escape are taken by handle_key before
    // QDialog could accept or reject the dialog.
    if (!handle_key(*event, nullptr)) QDialog::keyPressEvent(event);
}

void Dialog_Widget::closeEvent(QCloseEvent* event) {
    event->ignore();  // the framework decides; it ends the dialog, which hides the window
    deliver([](afx::Dialog_Input& in) { in.close(); });
}

}  // namespace afx_qt

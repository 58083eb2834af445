/*
 * Plays the user's actions on a dialog: clicks, typing, list choices, up-down steps and keys.
 * Clicks and list choices change the control and then notify the dialog's object, while an up-down
 * step asks it first. Moving the focus can run the dialog's handler for the edit that loses it,
 * and that handler may move the focus again, so the methods look at focus() afterwards before they
 * go on. An id the dialog lacks throws std::out_of_range.
 */
#include "afx/dialog_input.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>

#include "afx/dialog.h"

namespace afx {

namespace {

bool is_push_button(const Control_Window& c) {
    return c.kind() == HT_Dialog_Control_Kind::push_button || c.kind() == HT_Dialog_Control_Kind::default_push_button;
}

// The buddy's text as the whole number an up-down reads from it, when it is one.
bool buddy_number(const Control_Window& buddy, int& value) {
    std::string digits;
    for (char16_t ch : buddy.text()) {
        // Refused before the narrowing to char, which could turn another character into a digit.
        if (ch > 0x7F) return false;
        digits += static_cast<char>(ch);
    }
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text must be the number: "12" and "-3" pass, while "12a", " 12", "+12", an empty
    // text and a number too large for int do not.
    return error == std::errc() && end == digits.data() + digits.size() && !digits.empty();
}

std::u16string decimal(int value) {
    std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

}  // namespace

char16_t mnemonic_of(std::u16string_view caption) {
    // Stopping one short of the end keeps caption[i + 1] in range, so a final & marks nothing.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        char16_t next = caption[i + 1];
        if (next == u'&') {
            // Skips both halves of a literal &&. In "A && &b" the answer is B; without the skip,
            // the second & would be taken as a marker for the space.
            ++i;
            continue;
        }
        return next >= u'a' && next <= u'z' ? static_cast<char16_t>(next - u'a' + u'A') : next;
    }
    return 0;
}

Control_Window& Dialog_Input::control(UINT id) const {
    Control_Window* c = m_dialog.find(id);
    if (!c) throw std::out_of_range("the dialog has no control " + std::to_string(id));
    return *c;
}

UINT Dialog_Input::focus_id() const { return m_dialog.focus() ? m_dialog.focus()->id() : 0; }

// The check changes before BN_CLICKED goes out, so a handler reads the new state. Buttons that are
// not automatic only send the notification and leave the check to the dialog.
void Dialog_Input::press(Control_Window& c) {
    if (!c.reachable() || m_dialog.ended() || !c.is_button()) return;
    if (c.automatic() && c.kind() == HT_Dialog_Control_Kind::check_box)
        c.set_check(c.check() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    if (c.automatic() && c.kind() == HT_Dialog_Control_Kind::radio_button)
        for (Control_Window* member : m_dialog.group_of(c))
            if (member->kind() == HT_Dialog_Control_Kind::radio_button)
                member->set_check(member == &c ? BST_CHECKED : BST_UNCHECKED);
    m_dialog.command(c, BN_CLICKED);
}

void Dialog_Input::click(UINT id) {
    Control_Window& c = control(id);
    if (!c.reachable() || m_dialog.ended()) return;
    if (c.takes_focus()) {
        m_dialog.set_focus(&c);
        // A control that took the focus back (and told the user why) ends the click.
        if (m_dialog.focus() != &c) return;
    }
    // Tests reachable and ended again, since a handler run by the focus change may have disabled
    // the control or ended the dialog.
    press(c);
}

void Dialog_Input::focus(UINT id) {
    Control_Window& c = control(id);
    if (c.takes_focus() && !m_dialog.ended()) m_dialog.set_focus(&c);
}

void Dialog_Input::type(UINT id, std::u16string_view text) {
    Control_Window& c = control(id);
    focus(id);
    if (m_dialog.focus() != &c) return;
    std::size_t limit = c.text_limit();
    // The text replaces what was there. With a limit of 3, "abcd" becomes "abc"; a limit of 0 cuts
    // nothing.
    c.set_text(std::u16string(limit && text.size() > limit ? text.substr(0, limit) : text));
}

void Dialog_Input::edit(UINT id, std::u16string_view text) {
    Control_Window& c = control(id);
    // Unlike type, this moves no focus, so no edit is told it lost it, and the text limit does not
    // apply.
    if (c.reachable()) c.set_text(std::u16string(text));
}

void Dialog_Input::select(UINT id, int index) {
    Control_Window& c = control(id);
    focus(id);
    // A bad index must stop here, as set_selection would drop the current selection for one beyond
    // the list.
    if (m_dialog.focus() != &c || index < 0 || static_cast<std::size_t>(index) >= c.items().size()) return;
    c.set_selection(index);
    m_dialog.command(c, CBN_SELCHANGE);
}

void Dialog_Input::step(UINT id, int delta) {
    Control_Window& c = control(id);
    if (!c.reachable() || m_dialog.ended() || c.kind() != HT_Dialog_Control_Kind::up_down) return;
    bool buddy_int = c.buddy() && c.has_style(UDS_SETBUDDYINT);
    // The range may run downwards (100 to 0 until one is set), and std::clamp needs its bounds in
    // order.
    int low = std::min(c.lower(), c.upper()), high = std::max(c.lower(), c.upper());
    int position = c.position();
    // A number typed into the buddy wins over the stored position, so stepping goes on from what
    // the user sees.
    if (int typed; buddy_int && buddy_number(*c.buddy(), typed)) position = std::clamp(typed, low, high);
    // In a downward range the step changes sign: from 50 in 100 to 0, a delta of 1 gives 49. In 0
    // to 10, a delta of 5 from 8 stops at 10, and the handler is told 2.
    int wanted = std::clamp(position + (c.upper() >= c.lower() ? delta : -delta), low, high);
    if (wanted == position) return;
    NMUPDOWN change{NMHDR{c.handle(), c.id(), UDN_DELTAPOS}, position, wanted - position};
    // A nonzero answer refuses the step. The handler may also change iDelta, which is why it is
    // read again below.
    if (m_dialog.notify(c, change.hdr) != 0) return;
    c.set_position(position + change.iDelta);
    // Takes the position back from the control, so the buddy shows the value after the range was
    // applied.
    if (buddy_int) c.buddy()->set_text(decimal(c.position()));
}

void Dialog_Input::tab(bool backwards) {
    if (Control_Window* next = m_dialog.next_tab_stop(m_dialog.focus(), backwards)) m_dialog.set_focus(next);
}

void Dialog_Input::enter() {
    Control_Window* target = m_dialog.focus();
    // A focused push button takes Enter itself; otherwise the first default button in template
    // order gets it. The press does nothing if that button is disabled or hidden.
    if (!target || !is_push_button(*target)) {
        auto& controls = m_dialog.controls();
        auto it = std::find_if(controls.begin(), controls.end(),
                               [](auto& c) { return c->kind() == HT_Dialog_Control_Kind::default_push_button; });
        target = it == controls.end() ? nullptr : it->get();
    }
    if (target) press(*target);
}

void Dialog_Input::escape() {
    if (m_dialog.ended()) return;
    Message message;
    // Goes straight to the dialog's object, so it works without a cancel button or with a disabled
    // one.
    m_dialog.owner().dispatch(WM_COMMAND, BN_CLICKED, IDCANCEL, message);
}

void Dialog_Input::close() { escape(); }

void Dialog_Input::context_help(UINT id) {
    if (m_dialog.ended()) return;
    // With id 0 and no focus this passes null, and the help request then names the dialog itself.
    m_dialog.help(id ? &control(id) : m_dialog.focus());
}

Control_Window* Dialog_Input::next_focus_after(const Control_Window& control) const {
    auto& controls = m_dialog.controls();
    auto at = std::find_if(controls.begin(), controls.end(), [&](auto& c) { return c.get() == &control; });
    // Begins with the control itself and does not wrap round. WS_TABSTOP plays no part here,
    // unlike in next_tab_stop.
    for (auto it = at; it != controls.end(); ++it)
        if ((*it)->takes_focus() && (*it)->reachable()) return it->get();
    return nullptr;
}

void Dialog_Input::mnemonic(char16_t letter) {
    if (m_dialog.ended()) return;
    // Goes through mnemonic_of to get the same upper-casing as the captions, so a and A both
    // match.
    char16_t key = mnemonic_of(std::u16string{u'&', letter});
    std::vector<Control_Window*> matches;
    for (auto& c : m_dialog.controls())
        if (c->reachable() && mnemonic_of(c->text()) == key) matches.push_back(c.get());
    if (matches.empty()) return;
    if (matches.size() > 1) {
        auto current = std::find(matches.begin(), matches.end(), m_dialog.focus());
        // A shared letter only moves the focus: with matches 1, 2 and 3 and the focus on 2 it
        // picks 3, and from 3 or from elsewhere it picks 1.
        Control_Window* next = current == matches.end() || current + 1 == matches.end() ? matches.front() : *(current + 1);
        if (Control_Window* target = next->takes_focus() ? next : next_focus_after(*next)) m_dialog.set_focus(target);
        return;
    }
    Control_Window& match = *matches.front();
    if (match.is_button()) click(match.id());
    else if (Control_Window* target = next_focus_after(match)) m_dialog.set_focus(target);
}

}  // namespace afx

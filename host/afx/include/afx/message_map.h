#pragma once
// Message maps: each class lists the notifications it handles, by message, notification code and
// control id; a notification no entry of a class takes goes on to its base class's map.
//
//   BEGIN_MESSAGE_MAP(CMyDialog, CDialog)
//       ON_BN_CLICKED(1051, &CMyDialog::OnClickedMirror)
//       ON_WM_HELPINFO()
//   END_MESSAGE_MAP()

#include "afx/types.h"

class CCmdTarget;

namespace afx {

// What a handler receives and answers.
struct Message {
    NMHDR* header = nullptr;   // WM_NOTIFY
    LRESULT* result = nullptr; // WM_NOTIFY: the handler's answer to the control
    HELPINFO* help = nullptr;  // WM_HELP
    BOOL answer = 0;           // WM_HELP: nonzero when handled
};

namespace detail {
template <class F>
struct member_of;
template <class C, class R, class... A>
struct member_of<R (C::*)(A...)> {
    using type = C;
};
template <auto F>
using class_of = typename member_of<decltype(F)>::type;

template <auto F>
void call_command(CCmdTarget& target, Message&) {
    (static_cast<class_of<F>&>(target).*F)();
}
template <auto F>
void call_notify(CCmdTarget& target, Message& message) {
    (static_cast<class_of<F>&>(target).*F)(message.header, message.result);
}
template <auto F>
void call_help(CCmdTarget& target, Message& message) {
    message.answer = (static_cast<class_of<F>&>(target).*F)(message.help);
}
}  // namespace detail

}  // namespace afx

struct AFX_MSGMAP_ENTRY {
    UINT message;
    UINT code;
    UINT id;
    void (*call)(CCmdTarget&, afx::Message&);  // null ends the table
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*base)();
    const AFX_MSGMAP_ENTRY* entries;
};

class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // Calls the first handler for the notification in this class's map or its bases'; answers
    // whether one was found.
    bool dispatch(UINT message, UINT code, UINT id, afx::Message& args);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

#define DECLARE_MESSAGE_MAP()                     \
protected:                                        \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
        using ThisClass [[maybe_unused]] = theClass;                                  \
        using TheBaseClass = baseClass;                                               \
        static const AFX_MSGMAP_ENTRY entries[] = {
#define END_MESSAGE_MAP()                                                     \
    { 0, 0, 0, nullptr }                                                      \
    }                                                                         \
    ;                                                                         \
    static const AFX_MSGMAP map{&TheBaseClass::GetThisMessageMap, entries};   \
    return &map;                                                              \
    }

#define ON_COMMAND(id, memberFxn) {WM_COMMAND, BN_CLICKED, static_cast<UINT>(id), &::afx::detail::call_command<memberFxn>},
#define ON_BN_CLICKED(id, memberFxn) ON_COMMAND(id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) \
    {WM_COMMAND, CBN_SELCHANGE, static_cast<UINT>(id), &::afx::detail::call_command<memberFxn>},
#define ON_EN_KILLFOCUS(id, memberFxn) \
    {WM_COMMAND, EN_KILLFOCUS, static_cast<UINT>(id), &::afx::detail::call_command<memberFxn>},
#define ON_NOTIFY(code, id, memberFxn) \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), &::afx::detail::call_notify<memberFxn>},
#define ON_WM_HELPINFO() {WM_HELP, 0, 0, &::afx::detail::call_help<&ThisClass::OnHelpInfo>},

#include "afx/headless.h"

#include "afx/html_help.h"

namespace afx {

namespace {
Headless_Window_System* g_recording = nullptr;
}

Headless_Window_System::Headless_Window_System(Dialog_Metrics metrics, POINT origin)
    : m_metrics(metrics), m_origin(origin) {}

Headless_Window_System::~Headless_Window_System() {
    if (g_recording == this) g_recording = nullptr;
}

void Headless_Window_System::clear_records() {
    m_boxes.clear();
    m_help.clear();
}

// Message boxes and help are recorded from the moment the dialog exists, so that what its
// initialisation shows is caught too.
void Headless_Window_System::created(Dialog_Window&) {
    if (m_open++ > 0) return;
    g_recording = this;
    HT_Set_Message_Box_Handler(&record_message_box);
    HT_Set_Html_Help_Handler(&record_help);
}

void Headless_Window_System::destroyed(Dialog_Window&) {
    if (--m_open > 0) return;
    HT_Set_Message_Box_Handler(nullptr);
    HT_Set_Html_Help_Handler(nullptr);
    g_recording = nullptr;
}

void Headless_Window_System::run_modal(Dialog_Window& dialog) {
    Dialog_Input input(dialog);
    if (m_script) m_script(input);
    if (!dialog.ended()) input.close();
    if (!dialog.ended()) dialog.end(IDCANCEL);  // a dialog that refuses to close still ends the run
}

int Headless_Window_System::record_message_box(HWND owner, const char16_t* text, const char16_t* caption, UINT type) {
    if (!g_recording) return IDOK;
    g_recording->m_boxes.push_back(Message_Box{owner, text ? text : u"", caption ? caption : u"", type});
    return g_recording->m_answer;
}

int Headless_Window_System::record_help(const char16_t* file, const char16_t* topic, int command) {
    if (g_recording) g_recording->m_help.push_back(Help_Request{file ? file : u"", topic ? topic : u"", command});
    return 0;
}

}  // namespace afx

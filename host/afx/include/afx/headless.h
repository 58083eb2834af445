#pragma once
// A window system without windows: a dialog runs on the framework's state alone and a script
// plays the user. Message boxes and help requests are recorded and answered.

#include <functional>
#include <string>
#include <vector>

#include "afx/dialog_input.h"

namespace afx {

class Headless_Window_System : public Window_System {
public:
    using Script = std::function<void(Dialog_Input&)>;

    struct Message_Box {
        HWND owner;
        std::u16string text, caption;
        UINT type;
    };
    struct Help_Request {
        std::u16string file, topic;
        int command;
    };

    explicit Headless_Window_System(Dialog_Metrics metrics = {}, POINT origin = {100, 100});
    ~Headless_Window_System() override;

    // What the user does once the dialog is shown. A dialog the script leaves open is closed
    // with the close box.
    void set_script(Script script) { m_script = std::move(script); }
    // The button the user presses in every message box.
    void set_message_box_answer(int answer) { m_answer = answer; }

    const std::vector<Message_Box>& message_boxes() const { return m_boxes; }
    const std::vector<Help_Request>& help_requests() const { return m_help; }
    void clear_records();

    Dialog_Metrics metrics(const HT_Dialog_Template&) override { return m_metrics; }
    POINT placement(const Dialog_Window&) override { return m_origin; }
    void created(Dialog_Window& dialog) override;
    void run_modal(Dialog_Window& dialog) override;
    void destroyed(Dialog_Window& dialog) override;

private:
    static int record_message_box(HWND owner, const char16_t* text, const char16_t* caption, UINT type);
    static int record_help(const char16_t* file, const char16_t* topic, int command);

    Dialog_Metrics m_metrics;
    POINT m_origin;
    Script m_script;
    int m_answer = IDOK;
    std::vector<Message_Box> m_boxes;
    std::vector<Help_Request> m_help;
    int m_open = 0;
};

}  // namespace afx

/*
 * Hands each message box to the handler that was set, or with none set prints caption and text to
 * stderr as UTF-8 and answers IDOK, whatever buttons the type asks for.
 */
#include <atomic>
#include <cstdio>

#include "host/ht_string.h"
#include "host/win.h"

namespace {
std::atomic<HT_Message_Box_Handler> g_handler{nullptr};
}

void HT_Set_Message_Box_Handler(HT_Message_Box_Handler handler) { g_handler = handler; }

int MessageBoxW(HWND owner, const char16_t* text, const char16_t* caption, UINT type) {
    // Loaded once, so a handler cleared by another thread after the test cannot turn this into a
    // null call.
    if (HT_Message_Box_Handler handler = g_handler.load()) return handler(owner, text, caption, type);
    std::string line = caption && *caption ? HT_Utf8(caption) + ": " : std::string();
    line += HT_Utf8(text ? text : u"");
    std::fprintf(stderr, "%s\n", line.c_str());
    return IDOK;
}

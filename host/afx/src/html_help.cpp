/*
 * Sends HTML help requests to one process-wide handler, or prints file and topic to stderr while
 * none is set.
 */
#include "afx/html_help.h"

#include <cstdio>

#include "host/ht_string.h"

namespace {
HT_Html_Help_Handler g_handler = nullptr;
}

void HT_Set_Html_Help_Handler(HT_Html_Help_Handler handler) { g_handler = handler; }

int _DoHtmlHelp(const char16_t* file, const char16_t* topic, int command) {
    if (g_handler) return g_handler(file, topic, command);
    std::fprintf(stderr, "help: %s: %s\n", HT_Utf8(file ? file : u"").c_str(), HT_Utf8(topic ? topic : u"").c_str());
    return 0;
}

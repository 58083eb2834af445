#pragma once
// The host's help entry: opens a help file at a topic. What it does belongs to the host; a
// window system may install its own, and without one the request is written to standard error.

int _DoHtmlHelp(const char16_t* file, const char16_t* topic, int command);

using HT_Html_Help_Handler = int (*)(const char16_t* file, const char16_t* topic, int command);
void HT_Set_Html_Help_Handler(HT_Html_Help_Handler handler);

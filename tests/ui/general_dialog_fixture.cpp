/*
 * Replaces the base fixture's media and declares the settings the general dialog starts from. The
 * dialog member is constructed before this body runs, so the values reach it through the
 * definition it was given.
 */
#include "general_dialog_fixture.h"

General_Dialog::General_Dialog() {
    media(u"UserDefined_100x200", u"P1");
    for (auto [key, number] : std::initializer_list<std::pair<const char16_t*, long>>{
             {u"Device_ID", 0}, {u"CanDoOutTray", 1}, {u"OutTrayMode", 1}, {u"CanDoEndEmu", 1},
             {u"EndEmuMode", 2}, {u"Fill_Mode", 0}, {u"Line_Mode", 0}, {u"Mirror", 0}, {u"Stamp", 1},
             {u"CanDoYohaku", 1}, {u"YohakuTop", 10}, {u"YohakuBottom", 20}, {u"CanDoYohaku2", 1},
             {u"YohakuLeft", 30}, {u"YohakuRight", 40}, {u"CanDoOrb", 0}, {u"CanDoRed", 0},
             {u"CanDoPenRed", 0}, {u"PenRed", 0}, {u"ImageRed", 0}, {u"CanDoPlotPos", 1}, {u"PlotPos", 1}})
        declare(key, number);
}

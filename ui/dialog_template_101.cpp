// Dialog 101, the general dialog (CDlgCustomSettings).
#include "dialog_templates.h"
#include "template_controls.h"

namespace ui::templates {

namespace {
// The order of the entries is the tab order, and it also decides where a mnemonic lands: Alt+T on
// label 1054 moves to the next control that can take the focus, edit 1031, so a label must stay
// directly before its edit. The group flag on 1069 starts a run that also holds 1066 and 1068 and
// ends at the flag on 1008; within it the arrow keys move between the three radios.
constexpr HT_Dialog_Control controls[] = {
    group_box(1007, u"印刷設定", 5, 5, 210, 51, group),
    group_box(1012, u"線と塗り潰しの設定", 10, 20, 85, 28, group),
    check_box(1052, u"すべて黒(&B)", 22, 31, 61, 10, tab),
    check_box(1051, u"ﾐﾗｰ(&R)", 105, 30, 44, 10, tab),
    check_box(1053, u"本体ｽﾀﾝﾌﾟ(&S)", 152, 30, 59, 10, tab),
    group_box(1067, u"不定形印字設定", 5, 61, 210, 27, group),
    radio_button(1069, u"左寄せ(&W)", 18, 73, 62, 10, group),
    radio_button(1066, u"中央(&C)", 90, 73, 59, 10, none),
    radio_button(1068, u"右寄せ(&M)", 156, 73, 53, 10, none),
    group_box(1008, u"余白の設定", 5, 93, 210, 62, group),
    static_text(1054, u"上端余白(&T): ", 9, 107, 40, 8, group),
    edit(1031, 51, 106, 40, 14, tab),
    up_down(1056, 82, 93, 9, 12, none),
    static_text(1059, u"mm", 93, 112, 11, 8, group),
    static_text(1055, u"下端余白(&L): ", 111, 108, 40, 8, group),
    edit(1032, 152, 106, 39, 14, tab),
    up_down(1057, 181, 93, 9, 12, none),
    static_text(1058, u"mm", 193, 111, 11, 8, group),
    static_text(1060, u"左端余白(&V): ", 9, 133, 41, 8, group),
    edit(1033, 51, 132, 40, 14, tab),
    up_down(1061, 82, 119, 9, 12, none),
    static_text(1062, u"mm", 93, 138, 11, 8, group),
    static_text(1063, u"右端余白(&U): ", 111, 134, 41, 8, group),
    edit(1034, 152, 132, 39, 14, tab),
    up_down(1064, 181, 119, 9, 12, none),
    static_text(1065, u"mm", 193, 137, 11, 8, group),
    group_box(1080, u"排紙ﾄﾚｲの選択(&O)", 3, 161, 105, 35, group),
    drop_down_list(1014, 8, 175, 95, 74, group | tab),
    group_box(1086, u"印刷後のｴﾐｭﾚｰｼｮﾝ設定(&E)", 115, 161, 105, 35, group),
    drop_down_list(1025, 120, 175, 95, 78, group | tab),
    default_push_button(1, u"OK", 29, 207, 40, 14, tab),
    push_button(2, u"ｷｬﾝｾﾙ", 89, 207, 45, 14, tab),
    push_button(1010, u"ﾍﾙﾌﾟ(&H)", 154, 207, 40, 14, tab),
};
}  // namespace

// The extern declaration in dialog_templates.h gives this const object external linkage, which
// dialog_resources.cpp needs in order to link. The height leaves a small margin, as the buttons
// end at 207 + 14 = 221 of 229 units.
const HT_Dialog_Template dialog_101{
    101, japanese, 223, 229, dialog_style, caption, font, font_points, controls, std::size(controls)};

}  // namespace ui::templates

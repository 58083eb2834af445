// Dialog 111, the finishing dialog (CDlgCustomSettings3).
#include "dialog_templates.h"
#include "template_controls.h"

namespace ui::templates {

namespace {
// Three radio runs must stay apart: 1082 with 1083, 1069 with 1066 and 1068, and 1077 with 1079.
// Each opens with a group flag; if one were lost, the arrow keys would cross from one choice into
// another. Label 1073 sits right before list 1025, and label 1074 before edit 1035, so that Alt+E
// and Alt+Y reach them. Text 1075 states a limit of eight half-width digits while the check uses
// user_code_limit, so a new limit must be carried into the text here and in dialog 112.
constexpr HT_Dialog_Control controls[] = {
    group_box(1080, u"排紙ﾄﾚｲの選択(&O)", 5, 5, 105, 35, group),
    drop_down_list(1014, 10, 19, 95, 177, group | tab),
    group_box(1081, u"優先用紙方向", 114, 5, 121, 35, group),
    radio_button(1082, u"ﾖｺ優先(&K)", 119, 21, 48, 10, group),
    radio_button(1083, u"ﾀﾃ優先(&J)", 172, 21, 56, 10, none),
    group_box(1009, u"仕上げ設定", 246, 5, 110, 35, group),
    check_box(1078, u"折り機ｽﾀﾝﾌﾟ(&F)", 251, 21, 73, 10, tab),
    group_box(1067, u"不定形印字設定", 5, 50, 230, 27, group),
    radio_button(1069, u"左寄せ(&W)", 17, 62, 62, 10, group),
    radio_button(1066, u"中央(&C)", 89, 62, 59, 10, none),
    radio_button(1068, u"右寄せ(&M)", 155, 62, 53, 10, none),
    group_box(1012, u"線と塗り潰しの設定", 246, 50, 110, 35, group),
    check_box(1052, u"すべて黒(&B)", 251, 65, 61, 10, tab),
    group_box(1008, u"余白の設定", 5, 87, 231, 62, group),
    static_text(1054, u"上端余白(&T): ", 9, 101, 40, 8, group),
    edit(1031, 51, 100, 40, 14, tab),
    up_down(1056, 82, 87, 9, 12, none),
    static_text(1059, u"mm", 93, 102, 11, 8, group),
    static_text(1055, u"下端余白(&L): ", 111, 101, 40, 8, group),
    edit(1032, 152, 100, 39, 14, tab),
    up_down(1057, 181, 87, 9, 12, none),
    static_text(1058, u"mm", 193, 102, 11, 8, group),
    static_text(1060, u"左端余白(&V): ", 9, 127, 41, 8, group),
    edit(1033, 51, 126, 40, 14, tab),
    up_down(1061, 82, 113, 9, 12, none),
    static_text(1062, u"mm", 93, 128, 11, 8, group),
    static_text(1063, u"右端余白(&U): ", 111, 127, 41, 8, group),
    edit(1034, 152, 126, 39, 14, tab),
    up_down(1064, 181, 113, 9, 12, none),
    static_text(1065, u"mm", 193, 128, 11, 8, group),
    group_box(1007, u"編集", 246, 95, 110, 51, group),
    check_box(1051, u"ﾐﾗｰ(&R)", 251, 110, 44, 10, tab),
    check_box(1053, u"本体ｽﾀﾝﾌﾟ(&S)", 251, 125, 59, 10, tab),
    group_box(1072, u"初期設定", 5, 159, 231, 71, group),
    static_text(1073, u"印刷後のｴﾐｭﾚｰｼｮﾝ設定(&E): ", 10, 173, 84, 8, group),
    drop_down_list(1025, 120, 173, 95, 136, tab),
    static_text(1074, u"ﾕｰｻﾞｰｺｰﾄﾞ(&Y): ", 10, 193, 67, 8, group),
    edit(1035, 120, 193, 40, 14, tab),
    static_text(1075, u"※ﾕｰｻﾞｰｺｰﾄﾞは、半角数字8文字以内で入力してください。", 10, 213, 168, 8, group),
    group_box(1076, u"画像処理", 246, 156, 110, 52, group),
    radio_button(1077, u"ﾓﾉｸﾛ処理(&A)", 251, 171, 62, 10, group),
    radio_button(1079, u"ﾌﾙｶﾗｰ処理(&G)", 251, 186, 68, 10, none),
    default_push_button(1, u"OK", 163, 241, 40, 14, tab),
    push_button(2, u"ｷｬﾝｾﾙ", 223, 241, 45, 14, tab),
    push_button(1010, u"ﾍﾙﾌﾟ(&H)", 288, 241, 40, 14, tab),
};
}  // namespace

// The right-hand column starts at 246 and is 110 wide, so it ends at 356 of 363 units; the buttons
// end at 241 + 14 = 255 of 265.
const HT_Dialog_Template dialog_111{
    111, japanese, 363, 265, dialog_style, caption, font, font_points, controls, std::size(controls)};

}  // namespace ui::templates

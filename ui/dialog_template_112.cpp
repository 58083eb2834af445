// Dialog 112, the colour and user-code dialog (CDlgCustomSettings4).
#include "dialog_templates.h"
#include "template_controls.h"

namespace ui::templates {

namespace {
// Some numbers change their meaning between dialogs: 1078 is a frame here but the folding-stamp
// check box in dialog 111, which is why control_ids.h keeps such identifiers in a namespace for
// each dialog. The run 1077, 1079 ends at frame 1078, and the run 1062, 1063 ends at frame 1080.
// DDX_Radio on 1062 depends on that second boundary to read black as 0 and red as 1.
constexpr HT_Dialog_Control controls[] = {
    group_box(1007, u"印刷設定", 5, 2, 214, 44, group),
    group_box(1012, u"線と塗り潰しの設定", 10, 14, 85, 28, group),
    check_box(1052, u"すべて黒(&B)", 20, 25, 61, 10, tab),
    check_box(1051, u"ﾐﾗｰ(&R)", 105, 25, 44, 10, tab),
    check_box(1053, u"本体ｽﾀﾝﾌﾟ(&S)", 155, 25, 59, 10, tab),
    group_box(1029, u"画像処理", 5, 51, 214, 83, group),
    group_box(1013, u"ﾍﾟﾝ色設定", 13, 63, 133, 64, group),
    radio_button(1077, u"ﾓﾉｸﾛ処理(&A)", 20, 75, 54, 10, group),
    radio_button(1079, u"ﾌﾙｶﾗｰ処理(&G)", 20, 90, 64, 10, none),
    group_box(1078, u"ﾍﾟﾝ色", 95, 90, 46, 28, group),
    check_box(1054, u"赤(&P)", 102, 101, 33, 10, tab),
    group_box(1061, u"ｲﾒｰｼﾞ", 155, 63, 56, 58, group),
    radio_button(1062, u"黒(&K)", 160, 80, 34, 10, group),
    radio_button(1063, u"赤(&A)", 160, 95, 34, 10, none),
    group_box(1080, u"排紙ﾄﾚｲの選択(&O)", 5, 141, 105, 35, group),
    drop_down_list(1014, 10, 155, 95, 74, group | tab),
    group_box(1086, u"印刷後のｴﾐｭﾚｰｼｮﾝ設定(&E)", 114, 141, 105, 35, group),
    drop_down_list(1025, 119, 155, 95, 78, group | tab),
    group_box(1072, nullptr, 5, 183, 214, 50, group),
    static_text(1074, u"ﾕｰｻﾞｰｺｰﾄﾞ(&Y): ", 11, 197, 61, 8, group),
    edit(1035, 80, 193, 40, 14, tab),
    static_text(1075, u"※ﾕｰｻﾞｰｺｰﾄﾞは、半角数字8文字以内で入力してください。", 11, 217, 168, 8, group),
    default_push_button(1, u"OK", 29, 241, 40, 14, tab),
    push_button(2, u"ｷｬﾝｾﾙ", 89, 241, 45, 14, tab),
    push_button(1010, u"ﾍﾙﾌﾟ(&H)", 154, 241, 40, 14, tab),
};
}  // namespace

// Frame 1072 ends at 183 + 50 = 233 and the buttons at 241 + 14 = 255, inside the height of 263.
const HT_Dialog_Template dialog_112{
    112, japanese, 223, 263, dialog_style, caption, font, font_points, controls, std::size(controls)};

}  // namespace ui::templates

// Dialog 105, the red/black dialog (CDlgCustomSettings2).
#include "dialog_templates.h"
#include "template_controls.h"

namespace ui::templates {

namespace {
// CDlgCustomSettings2 runs DDX_Radio on 1062, which counts radios from that control up to the next
// group flag. So 1062 must carry the flag and 1063 must follow it without one: black gives index 0
// and red index 1, the values kept in image_red. Here 1054 is the red check box, whereas dialog
// 101 uses that number for a margin label.
constexpr HT_Dialog_Control controls[] = {
    group_box(1007, u"印刷設定", 6, 2, 210, 51, group),
    group_box(1012, u"線と塗り潰しの設定", 10, 20, 85, 28, group),
    check_box(1052, u"すべて黒(&B)", 22, 31, 61, 10, tab),
    check_box(1051, u"ﾐﾗｰ(&R)", 105, 30, 44, 10, tab),
    check_box(1053, u"本体ｽﾀﾝﾌﾟ(&S)", 153, 30, 60, 10, tab),
    group_box(1060, u"赤黒設定", 5, 63, 210, 54, group),
    group_box(1013, u"ﾍﾟﾝ色設定", 13, 80, 85, 28, group),
    check_box(1054, u"赤(&P)", 25, 91, 61, 10, tab),
    group_box(1061, u"ｲﾒｰｼﾞ", 117, 76, 91, 32, group),
    radio_button(1062, u"黒(&K)", 125, 90, 34, 10, group),
    radio_button(1063, u"赤(&A)", 166, 90, 34, 10, none),
    group_box(1080, u"排紙ﾄﾚｲの選択(&O)", 3, 125, 105, 35, group),
    drop_down_list(1014, 8, 139, 95, 74, group | tab),
    group_box(1086, u"印刷後のｴﾐｭﾚｰｼｮﾝ設定(&E)", 115, 125, 105, 35, group),
    drop_down_list(1025, 120, 139, 95, 78, group | tab),
    default_push_button(1, u"OK", 29, 171, 40, 14, tab),
    push_button(2, u"ｷｬﾝｾﾙ", 89, 171, 45, 14, tab),
    push_button(1010, u"ﾍﾙﾌﾟ(&H)", 154, 171, 40, 14, tab),
};
}  // namespace

// std::size takes the count from the array, so a control added above needs no second edit here.
const HT_Dialog_Template dialog_105{
    105, japanese, 223, 193, dialog_style, caption, font, font_points, controls, std::size(controls)};

}  // namespace ui::templates

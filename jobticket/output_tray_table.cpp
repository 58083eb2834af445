// The output-tray table: lists T1 to T8 of trays and folders, and which models use which.
#include <array>
#include <string_view>

#include "host/ht_string.h"
#include "jobticket/device_escape.h"
#include "option_lists.h"

namespace jobticket {

namespace {

// Each entry states COPIERFOLD, so picking one of the three trays also switches folding off; only
// index 3 switches it on.
Option_List list_t1() {
    return {
        {u"@PJL SET COPIERFOLD=OFF\r\n@PJL SET OUTBIN=UPPER\r\n", u"前排紙ﾄﾚｲ"},
        {u"@PJL SET COPIERFOLD=OFF\r\n@PJL SET OUTBIN=LOWER\r\n", u"後排紙ﾄﾚｲ"},
        {u"@PJL SET COPIERFOLD=OFF\r\n@PJL SET OUTBIN=FINISHERPROOF\r\n", u"折機上排紙ﾄﾚｲ"},
        {u"@PJL SET COPIERFOLD=ON\r\n@PJL SET OUTBIN=FINISHERFOLD\r\n", u"折機設定に従う"},
    };
}

Option_List list_t2() {
    return {
        {u"@PJL SET OUTBIN=UPPER\r\n", u"前排紙ﾄﾚｲ"},
        {u"@PJL SET OUTBIN=LOWER\r\n", u"後排紙ﾄﾚｲ"},
    };
}

// Index 0 is a device escape instead of a PJL OUTBIN line, and its label says the printer's own
// setting applies.
Option_List list_t3() {
    return {
        {short_device_escape(u"80"), u"ﾌﾟﾘﾝﾀｰの設定にしたがう"},
        {u"@PJL SET OUTBIN=UPPER\r\n", u"本体ﾄﾚｲ"},
        {u"@PJL SET OUTBIN=INNER\r\n", u"上ﾄﾚｲ"},
        {u"@PJL SET OUTBIN=LOWER\r\n", u"左ﾄﾚｲ"},
    };
}

// Starts from T3, so indexes 0 to 3 are the same in both lists and the finisher trays take 4 and
// 5. An entry added to T3 would shift them.
Option_List list_t4() {
    Option_List list = list_t3();
    list.push_back({u"@PJL SET OUTBIN=FINISHERPROOF\r\n", u"ﾌｨﾆｯｼｬｰ上ﾄﾚｲ"});
    list.push_back({u"@PJL SET OUTBIN=FINISHERSHIFT\r\n", u"ﾌｨﾆｯｼｬｰﾄﾚｲ"});
    return list;
}

// Sends the same commands as T2; only the labels differ.
Option_List list_t5() {
    return {
        {u"@PJL SET OUTBIN=UPPER\r\n", u"上排紙ﾄﾚｲ"},
        {u"@PJL SET OUTBIN=LOWER\r\n", u"下排紙ﾄﾚｲ"},
    };
}

// The folder lists T6, T7 and T8 share their entries; each entry names its index in each list.
enum Folder_List { T6, T7, T8 };

// One row yields up to three list entries. A Folder_List value is the subscript into both arrays,
// so their columns must stay in the order of that enum.
struct Fold_Entry {
    std::u16string_view bin, fold;
    int width;
    std::array<std::u16string_view, 3> labels;  // in T6, T7, T8
    std::array<int, 3> index;                   // in T6, T7, T8
};

constexpr std::array<std::u16string_view, 3> same(std::u16string_view label) { return {label, label, label}; }
constexpr int no = not_listed;

// The indexes in each column must be unique and without gaps: a repeated one overwrites the
// earlier entry and a skipped one leaves a blank option. The 140 mm fold, for example, is index 3
// in T6 but 6 in T7 and T8, because T6 has no basic, bag or file fold.
constexpr Fold_Entry fold_entries[] = {
    {u"UPPER", u"OFF", 0, {u"上排紙ﾄﾚｲ", u"前排紙口", u"上排紙口"}, {0, 0, 0}},
    {u"LOWER", u"OFF", 0, {u"下排紙ﾄﾚｲ", u"後ろ排紙口", u"下排紙口"}, {1, 1, 1}},
    {u"LOWER", u"OFF", 0, same(u"折り無し"), {2, 2, 2}},
    {u"LOWER", u"BASIC", 0, same(u"基本折り"), {no, 3, 3}},
    {u"LOWER", u"BAG", 0, same(u"図面袋折り"), {no, 4, 4}},
    {u"LOWER", u"FILE", 0, same(u"ﾌｧｲﾙ折り"), {no, 5, 5}},
    {u"LOWER", u"ZIGZAG", 140, same(u"長尺折り 140mm"), {3, 6, 6}},
    {u"LOWER", u"ZIGZAG", 170, same(u"長尺折り 170mm"), {4, 7, 7}},
    {u"LOWER", u"ZIGZAG", 210, same(u"長尺折り 210mm"), {5, 8, 8}},
    {u"LOWER", u"ZIGZAG", 297, same(u"長尺折り 297mm"), {6, 9, 9}},
    {u"LOWER", u"ZIGZAGFILE", 0, same(u"長尺折り(ﾌｧｲﾙ折り)"), {7, 10, 10}},
    {u"LOWER", u"ZIGZAGCUSTOM1", 0, same(u"長尺特殊折り 1"), {no, 11, 11}},
    {u"LOWER", u"ZIGZAGCUSTOM2", 0, same(u"長尺特殊折り 2"), {no, 12, 12}},
    {u"LOWER", u"CUSTOM1", 0, same(u"特殊折り 1"), {no, 13, no}},
    {u"LOWER", u"CUSTOM2", 0, same(u"特殊折り 2"), {no, 14, no}},
    {u"LOWER", u"PROGRAM1", 0, same(u"ﾌﾟﾛｸﾞﾗﾑ折り 1"), {no, 15, no}},
    {u"LOWER", u"PROGRAM2", 0, same(u"ﾌﾟﾛｸﾞﾗﾑ折り 2"), {no, 16, no}},
    {u"LOWER", u"PROGRAM3", 0, same(u"ﾌﾟﾛｸﾞﾗﾑ折り 3"), {no, 17, no}},
    {u"LOWER", u"PROGRAM4", 0, same(u"ﾌﾟﾛｸﾞﾗﾑ折り 4"), {no, 18, no}},
};

// All three settings go out for each entry, so a width of 0 is sent as FOLDWIDTH=0. The 140 mm
// entry gives OUTBIN=LOWER, FOLD=ZIGZAG and FOLDWIDTH=140, each on its own PJL line.
std::u16string folder_command(const Fold_Entry& entry) {
    HT_String text;
    text.Format(u"@PJL SET OUTBIN=%s\r\n@PJL SET FOLD=%s\r\n@PJL SET FOLDWIDTH=%d\r\n", entry.bin, entry.fold,
                entry.width);
    return text.text();
}

// Places entries by their own index instead of appending, so the order of fold_entries does not
// matter. T6 ends up with 8 entries, T7 with 19 and T8 with 13.
Option_List folder_list(Folder_List which) {
    Option_List list;
    for (const Fold_Entry& entry : fold_entries)
        if (int index = entry.index[which]; index != not_listed)
            place_entry(list, index, {folder_command(entry), std::u16string(entry.labels[which])});
    return list;
}

// The rows point at lists inside the same object. A copy would still point into the original, so
// the table is kept in one place and handed out by reference.
struct Output_Tray_Table {
    Option_List t1 = list_t1(), t2 = list_t2(), t3 = list_t3(), t4 = list_t4(), t5 = list_t5();
    Option_List t6 = folder_list(T6), t7 = folder_list(T7), t8 = folder_list(T8);
    Row_Assignment rows[8] = {
        {{0, 5}, &t1},  {{1, 6, 7}, &t2}, {{2}, &t3},    {{3, 10}, &t4},
        {{4}, &t5},     {{8, 9}, &t6},    {{11, 12}, &t7}, {{13, 14}, &t8},
    };
};

// Built on the first call and kept from then on, which keeps the list pointers in its rows valid.
const Output_Tray_Table& output_tray_table() {
    static const Output_Tray_Table table;
    return table;
}

}  // namespace

// A device id outside the model range, or one that no assignment names, gets an empty row.
Option_Row output_tray_row(std::int32_t device_id) { return option_row_for(output_tray_table().rows, device_id); }

}  // namespace jobticket

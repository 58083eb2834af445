/*
 * Translates Japanese option labels into an ASCII keyword and an English text by table lookup. A
 * label is first compared with the fixed labels as a whole, then with heads that are followed by a
 * number, which is carried over into both results. The tables are constant, so calls share no
 * changing state, and an unknown label gives no result for the caller to deal with.
 */
#include "option_texts.h"

#include <cctype>

namespace trv8::printing {

namespace {

// In a numbered row, keyword and text are stems to which the digits are added. That is why the
// text ends in a space and the keyword does not: 3 gives "SpecialFold3" and "Special fold 3".
struct Label_Row {
    std::u16string_view japanese;
    const char* keyword;
    const char* text;
};

// Whole labels, as the output-tray and end-emulation rows spell them.
constexpr Label_Row whole_labels[] = {
    {u"前排紙ﾄﾚｲ", "FrontTray", "Front output tray"},
    {u"後排紙ﾄﾚｲ", "RearTray", "Rear output tray"},
    {u"折機上排紙ﾄﾚｲ", "FolderTopTray", "Folder top tray"},
    {u"折機設定に従う", "FolderSetting", "As the folder is set"},
    {u"ﾌﾟﾘﾝﾀｰの設定にしたがう", "PrinterSetting", "As the printer is set"},
    {u"本体ﾄﾚｲ", "MainTray", "Main tray"},
    {u"上ﾄﾚｲ", "UpperTray", "Upper tray"},
    {u"左ﾄﾚｲ", "LeftTray", "Left tray"},
    {u"ﾌｨﾆｯｼｬｰ上ﾄﾚｲ", "FinisherTopTray", "Finisher top tray"},
    {u"ﾌｨﾆｯｼｬｰﾄﾚｲ", "FinisherTray", "Finisher tray"},
    {u"上排紙ﾄﾚｲ", "UpperOutputTray", "Upper output tray"},
    {u"下排紙ﾄﾚｲ", "LowerOutputTray", "Lower output tray"},
    {u"前排紙口", "FrontExit", "Front exit"},
    {u"後ろ排紙口", "RearExit", "Rear exit"},
    {u"上排紙口", "UpperExit", "Upper exit"},
    {u"下排紙口", "LowerExit", "Lower exit"},
    {u"折り無し", "NoFold", "No fold"},
    {u"基本折り", "BasicFold", "Basic fold"},
    {u"図面袋折り", "BagFold", "Drawing-bag fold"},
    {u"ﾌｧｲﾙ折り", "FileFold", "File fold"},
    {u"長尺折り 140mm", "LongFold140", "Long-sheet fold 140 mm"},
    {u"長尺折り 170mm", "LongFold170", "Long-sheet fold 170 mm"},
    {u"長尺折り 210mm", "LongFold210", "Long-sheet fold 210 mm"},
    {u"長尺折り 297mm", "LongFold297", "Long-sheet fold 297 mm"},
    {u"長尺折り(ﾌｧｲﾙ折り)", "LongFileFold", "Long-sheet file fold"},
    {u"なし", "None", "None (HP-GL/2)"},
    {u"直前のｴﾐｭﾚｰｼｮﾝ", "Previous", "The emulation before the job"},
    {u"QUILL", "QUILL", "QUILL"},
    {u"TORC", "TORC", "TORC"},
    {u"VANE", "VANE", "VANE"},
    {u"KTIFF", "KTIFF", "KTIFF"},
    {u"PS3", "PS3", "PostScript 3"},
};

// Labels numbered by ASCII digits after a fixed head.
constexpr Label_Row numbered_labels[] = {
    {u"長尺特殊折り ", "LongSpecialFold", "Long-sheet special fold "},
    {u"特殊折り ", "SpecialFold", "Special fold "},
    {u"ﾌﾟﾛｸﾞﾗﾑ折り ", "ProgramFold", "Program fold "},
    {u"ﾌﾟﾛｸﾞﾗﾑ", "Program", "Program "},
};

// Full-width digits are refused, as is an empty text, so a numbered head with nothing after it is
// not taken for a label.
bool ascii_digits(std::u16string_view text) {
    if (text.empty()) return false;
    for (char16_t c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

}  // namespace

std::optional<Label_Text> english_label(std::u16string_view japanese) {
    // The comparison is exact, with no folding of half-width and full-width kana or of spaces, so
    // a row must be spelled just as the label arrives.
    for (const Label_Row& row : whole_labels)
        if (row.japanese == japanese) return Label_Text{row.keyword, row.text};
    for (const Label_Row& row : numbered_labels) {
        if (!japanese.starts_with(row.japanese)) continue;
        std::u16string_view number = japanese.substr(row.japanese.size());
        // Goes on to the next row instead of giving up, because one head can begin another:
        // "ﾌﾟﾛｸﾞﾗﾑ折り 2" also starts with "ﾌﾟﾛｸﾞﾗﾑ", but leaves "折り 2", which is no number. The
        // order of the rows therefore does not matter.
        if (!ascii_digits(number)) continue;
        // Narrowing each unit to char loses nothing, since ascii_digits has passed them all.
        // Leading zeros are kept.
        std::string digits(number.begin(), number.end());
        return Label_Text{row.keyword + digits, row.text + digits};
    }
    return std::nullopt;
}

}  // namespace trv8::printing

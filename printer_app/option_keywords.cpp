/*
 * Turns each choice of a print option into an Option_Choice by trying several ways to a keyword in
 * turn: a fixed table for certain option and choice pairs, a table of whole labels, a table of
 * label beginnings, and last keyword_text on the label itself. ipp_choices does this in the
 * option's order and settles empty and repeated results against the list built so far, so a
 * keyword can depend on the choices before it.
 */
#include "option_keywords.h"

#include <string_view>

#include "host/ht_string.h"
#include "ipp_keyword.h"

namespace trv8::printer_app {

namespace {

struct Label_Keyword {
    std::u16string_view label;
    std::string_view keyword;
};

// Every label of the tray and emulation rows whose text is not plain ASCII.
constexpr Label_Keyword named_labels[] = {
    {u"前排紙ﾄﾚｲ", "front"},
    {u"後排紙ﾄﾚｲ", "rear"},
    {u"折機上排紙ﾄﾚｲ", "folder-top"},
    {u"折機設定に従う", "folder"},
    {u"ﾌﾟﾘﾝﾀｰの設定にしたがう", "printer-setting"},
    {u"本体ﾄﾚｲ", "main"},
    {u"上ﾄﾚｲ", "top"},
    {u"左ﾄﾚｲ", "left"},
    {u"ﾌｨﾆｯｼｬｰ上ﾄﾚｲ", "finisher-top"},
    {u"ﾌｨﾆｯｼｬｰﾄﾚｲ", "finisher"},
    {u"上排紙ﾄﾚｲ", "upper"},
    {u"下排紙ﾄﾚｲ", "lower"},
    {u"前排紙口", "front-exit"},
    {u"後ろ排紙口", "rear-exit"},
    {u"上排紙口", "upper-exit"},
    {u"下排紙口", "lower-exit"},
    {u"折り無し", "no-fold"},
    {u"基本折り", "basic-fold"},
    {u"図面袋折り", "bag-fold"},
    {u"ﾌｧｲﾙ折り", "file-fold"},
    {u"長尺折り(ﾌｧｲﾙ折り)", "zigzag-file-fold"},
    {u"なし", "none"},
    {u"直前のｴﾐｭﾚｰｼｮﾝ", "previous"},
};

// Labels that are a Japanese word followed by ASCII ("長尺折り 140mm", "ﾌﾟﾛｸﾞﾗﾑ3").
constexpr Label_Keyword named_prefixes[] = {
    {u"長尺特殊折り", "zigzag-special-fold"},
    {u"長尺折り", "zigzag-fold"},
    {u"特殊折り", "special-fold"},
    {u"ﾌﾟﾛｸﾞﾗﾑ折り", "program-fold"},
    {u"ﾌﾟﾛｸﾞﾗﾑ", "program"},
};

// Whole labels are tried before beginnings because "長尺折り(ﾌｧｲﾙ折り)" also starts with "長尺折り". Among
// the beginnings the first match wins, so the longer "ﾌﾟﾛｸﾞﾗﾑ折り" has to stand before "ﾌﾟﾛｸﾞﾗﾑ".
std::string label_keyword(std::u16string_view label) {
    for (const Label_Keyword& named : named_labels)
        if (label == named.label) return std::string(named.keyword);
    for (const Label_Keyword& named : named_prefixes)
        if (label.starts_with(named.label)) {
            // For "ﾌﾟﾛｸﾞﾗﾑ3" the text left is "3"; when the rest gives no keyword text, the dash
            // is left out as well.
            std::string rest = keyword_text(label.substr(named.label.size()));
            return std::string(named.keyword) + (rest.empty() ? "" : "-" + rest);
        }
    return keyword_text(label);
}

struct Fixed_Keyword {
    std::string_view option, choice, keyword;
};

// The choices whose labels do not name them in IPP terms.
constexpr Fixed_Keyword fixed_keywords[] = {
    {"PlotPosition", "Center", "center"},
    {"PlotPosition", "Right", "right"},
    {"PlotPosition", "Left", "left"},
    {"FeedDirection", "Portrait", "portrait-first"},
    {"FeedDirection", "Landscape", "landscape-first"},
};

// The Japanese label is preferred; the plain text stands in when it is empty.
std::string choice_keyword(const printing::Print_Option& option, const printing::Print_Choice& choice) {
    for (const Fixed_Keyword& fixed : fixed_keywords)
        if (option.keyword == fixed.option && choice.keyword == fixed.choice) return std::string(fixed.keyword);
    return label_keyword(HT_Utf16(choice.text_ja.empty() ? choice.text : choice.text_ja));
}

}  // namespace

std::vector<Option_Choice> ipp_choices(const printing::Print_Option& option) {
    std::vector<Option_Choice> list;
    for (std::size_t i = 0; i < option.choices.size(); ++i) {
        const printing::Print_Choice& choice = option.choices[i];
        std::string keyword = choice_keyword(option, choice);
        if (keyword.empty()) keyword = "entry";
        // A repeat takes its one-based position: if the third choice also gives "front", it
        // becomes "front-3", while the first keeps the bare keyword.
        if (choice_index(list, keyword) >= 0) (keyword += '-') += std::to_string(i + 1);
        list.push_back({keyword, choice.text_ja.empty() ? choice.text : choice.text_ja, choice.keyword});
    }
    return list;
}

int choice_index(const std::vector<Option_Choice>& choices, std::string_view keyword) {
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].keyword == keyword) return static_cast<int>(i);
    return -1;
}

}  // namespace trv8::printer_app

// HP-GL/2 commands: mnemonics, parameters, terminators, text parameters.
#include "job_bytes.h"

namespace trv8::decoder::test {
namespace {

// "PA(10|20);" for an HP-GL/2 piece, "sep" for a separator, the kind name otherwise.
std::string shape(const Piece& p)
{
    if (p.kind == Kind::Separator) return "sep";
    // MS commands have a mnemonic and parameters just like HP-GL/2, so both kinds share the
    // spelling below and a shape doesn't tell them apart.
    if (p.kind != Kind::Hpgl && p.kind != Kind::DeviceCommand) return std::string(kind_name(p.kind));
    std::string s = p.mnemonic + "(";
    // The bar stands before every parameter but the first, so an omitted one still shows: LA,2,5
    // gives LA(|2|5) and PA10, gives PA(10|).
    for (std::size_t i = 0; i < p.params.size(); ++i) s += (i ? "|" : "") + p.params[i].text;
    return s + (p.terminated ? ");" : ")");
}

struct HpglCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> shapes;
};

class HpglSequences : public ::testing::TestWithParam<HpglCase> {};

TEST_P(HpglSequences, SplitIntoCommands)
{
    const HpglCase& c = GetParam();
    const auto pieces = decode_text(c.bytes);
    // A shape leaves out blanks and the bytes of a separator, so comparing shapes alone would not
    // notice bytes lost or counted twice between pieces.
    ASSERT_TRUE(covers(pieces, c.bytes.size()));
    std::vector<std::string> shapes;
    for (const Piece& p : pieces) shapes.push_back(shape(p));
    EXPECT_EQ(shapes, c.shapes);
}

// A semicolon that ends a command belongs to it and shows as ");", while a line end, or a
// semicolon with no command before it, is a separator. DT changes how later labels are read: after
// DT#,1; the label in LBab#PU stops at #, and after a bare DT; it runs to ETX again, so LBa#b
// keeps its #. The character that ends a label counts as its terminator.
INSTANTIATE_TEST_SUITE_P(
    Cases, HpglSequences,
    ::testing::Values(
        HpglCase{"page_frame_without_separators", "PS8000,4000IP0,8000,4000,0SC0,4000,0,8000IW;PUPA0,0PRRO90",
                 {"PS(8000|4000)", "IP(0|8000|4000|0)", "SC(0|4000|0|8000)", "IW();", "PU()", "PA(0|0)", "PR()",
                  "RO(90)"}},
        HpglCase{"page_advance_with_leading_separator", ";PUSP0;PG;", {"sep", "PU()", "SP(0);", "PG();"}},
        HpglCase{"omitted_first_parameter", "LA,2,5", {"LA(|2|5)"}},
        HpglCase{"trailing_comma", "PA10,", {"PA(10|)"}},
        HpglCase{"space_separated_then_line_end", "PA 10 20 ;\r\nPD", {"PA(10|20);", "sep", "PD()"}},
        HpglCase{"line_end_is_not_a_parameter", "PA10,20\r\nPD", {"PA(10|20)", "sep", "PD()"}},
        HpglCase{"lower_case_mnemonic", "pa10,-20", {"PA(10|-20)"}},
        HpglCase{"sign_starts_next_number", "PA10-20+5", {"PA(10|-20|+5)"}},
        HpglCase{"reals", "PW0.250000,3LT2,5.000000,1AA100,200,90.0",
                 {"PW(0.250000|3)", "LT(2|5.000000|1)", "AA(100|200|90.0)"}},
        HpglCase{"merge_and_transparency", "TR0MC0;MC1,168;", {"TR(0)", "MC(0);", "MC(1|168);"}},
        HpglCase{"pens_and_colours", "NP256CR0,255,0,255,0,255PC1,76,76,76SP1",
                 {"NP(256)", "CR(0|255|0|255|0|255)", "PC(1|76|76|76)", "SP(1)"}},
        HpglCase{"polygon", "PM0PA1,2PM2FP", {"PM(0)", "PA(1|2)", "PM(2)", "FP()"}},
        HpglCase{"quoted_text_keeps_letters_and_separators", "BP1,\"a;PA\"IN;", {"BP(1|\"a;PA\")", "IN();"}},
        HpglCase{"label_to_etx", "LBHello;World\x03PU", {"LB(Hello;World);", "PU()"}},
        HpglCase{"label_terminator_redefined", "DT#,1;LBab#PU", {"DT(#|1);", "LB(ab);", "PU()"}},
        HpglCase{"label_terminator_reset", "DT#;DT;LBa#b\x03", {"DT(#);", "DT();", "LB(a#b);"}},
        HpglCase{"symbol_mode_character", "SM*PA1,2", {"SM(*)", "PA(1|2)"}},
        HpglCase{"device_commands_among_hpgl", "IN;MS-1,42,2;PU", {"IN();", "MS(-1|42|2);", "PU()"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HpglParameters, NumericValues)
{
    // Nothing separates the commands: the P after the 3 and the L after .5 each begin the next
    // one, which makes three pieces.
    const auto pieces = decode_text("PW0.250000,3PA+10,-.5LA,2,5");
    ASSERT_EQ(pieces.size(), 3U);
    EXPECT_EQ(pieces[0].reals(), (std::vector<double>{0.25, 3}));
    // A fraction is cut to 0, not left out as an omitted parameter is; is_integer tells the two 0
    // cases apart.
    EXPECT_EQ(pieces[0].ints(), (std::vector<long>{0, 3}));
    EXPECT_FALSE(pieces[0].params[0].is_integer());
    EXPECT_TRUE(pieces[0].params[1].is_integer());
    EXPECT_EQ(pieces[1].reals(), (std::vector<double>{10, -0.5}));
    // An omitted parameter has no value: the numeric view skips it, the text view keeps it.
    EXPECT_EQ(pieces[2].ints(), (std::vector<long>{2, 5}));
    EXPECT_EQ(pieces[2].param_text(), ",2,5");
    // The omitted parameter keeps slot 0 of params, so the 2 is at index 1 there but at index 0 of
    // ints().
    EXPECT_FALSE(pieces[2].params[0].value.has_value());
}

TEST(HpglParameters, LookupHelpers)
{
    const auto pieces = decode_text("SP1PUPA0,0PA10,20SP2;");
    // The lookup answers null for a mnemonic the job lacks, as the last check shows, so the test
    // has to stop here before the pointer is used.
    ASSERT_NE(first_hpgl(pieces, "PA"), nullptr);
    EXPECT_EQ(first_hpgl(pieces, "PA")->ints(), (std::vector<long>{0, 0}));
    const auto selects = find_hpgl(pieces, "SP");
    ASSERT_EQ(selects.size(), 2U);
    EXPECT_EQ(selects[1]->ints(), (std::vector<long>{2}));
    // The semicolon that ends SP2; is not part of the parameter text.
    EXPECT_EQ(selects[1]->param_text(), "2");
    EXPECT_EQ(first_hpgl(pieces, "PE"), nullptr);
}

}  // namespace
}  // namespace trv8::decoder::test

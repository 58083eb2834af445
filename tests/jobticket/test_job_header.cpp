// The job header: PJL job frame, language switch and the device commands of the model options.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "header_job.h"
#include "jobticket/job_header.h"

namespace {

using namespace trv8::test;
using Writes = std::vector<std::string>;

// These constants are initialized at start-up from ESC and device_escape, which works because the
// included header defines ESC and DC2 earlier in this translation unit.
const std::string job_start = ESC + "%-12345X@PJL\r\n";
const std::string gl2_escape = device_escape("!-1,1,2@GL2");

// End emulation is switched on although the expected header has no line for it: that option
// belongs to the trailer, and the header must stay unchanged by it.
Custom_Settings worked_example_settings() {
    Custom_Settings s;
    s.device_id = 1;
    s.can_do_user_code = 1;
    s.can_do_out_tray = 1;
    s.can_do_end_emu = 1;
    s.user_code = u"1234";
    s.out_tray_mode = 1;
    return s;
}

// Compares the complete list of writes, so a command that is extra, missing, moved or split
// differently fails. Tray entry 1 becomes OUTBIN=LOWER, source P1 gives the commands ending in
// 46,2, and the standard size A1縦 adds the escape 51@A1 just before the switch to HP-GL/2.
TEST(Job_Header, WorkedExample) {
    Header_Job job{worked_example_settings(), u"P1", u"Roll_Standard1", u"A1縦"};
    const Writes expected = {
        job_start,
        "@PJL JOB\r\n",
        "@PJL SET USERCODE=\"1234\"\r\n",
        "@PJL SET OUTBIN=LOWER\r\n",
        "@PJL SET COPIERSTAMP=OFF\r\n",
        "@PJL ENTER LANGUAGE=GL2\r\n",
        gl2_escape,
        "MS-1,43,3;MS-1,25,2;MS-1,46,2;",
        "MS-1,23,2;",
        "MS-1,42,2;",
        device_escape("51@A1"),
        enter_hpgl2,
    };
    EXPECT_EQ(expected, write_header(job).writes);
}

// Turns on the options together to pin their order. The job is chosen so that none drops out: tray
// entry 3 lets the folder stamp through, and a roll source with a long size lets the margins and
// plot position through. The tray's three PJL lines are one write, and A0x2_Long has no paper size
// escape before the last write.
TEST(Job_Header, EveryStepInOrder) {
    Custom_Settings s;
    s.device_id = 11;
    s.can_do_user_code = 1, s.user_code = u"42";
    s.can_do_out_tray = 1, s.out_tray_mode = 3;
    s.can_do_folder_stamp = 1, s.folder_stamp = 1;
    s.stamp = 1;
    s.mirror = 1;
    s.can_do_yohaku = 1, s.yohaku_top = 10, s.yohaku_bottom = 20;
    s.can_do_yohaku2 = 1, s.yohaku_left = 30, s.yohaku_right = 40;
    s.can_do_plot_pos = 1, s.plot_pos = 2;
    s.can_do_direct_pri_sw = 1, s.direct_pri_sw = 1;
    s.can_do_red = 1, s.can_do_pen_red = 1, s.can_do_gray_sw = 1, s.pen_red = 1;
    const Writes expected = {
        job_start,
        "@PJL JOB\r\n",
        "@PJL SET USERCODE=\"42\"\r\n",
        "@PJL SET OUTBIN=LOWER\r\n@PJL SET FOLD=BASIC\r\n@PJL SET FOLDWIDTH=0\r\n",
        "@PJL SET STAMP=ON\r\n",
        "@PJL SET PRINTERSTAMP=ON\r\n",
        "@PJL ENTER LANGUAGE=GL2\r\n",
        gl2_escape,
        "MS-1,43,5,1;MS-1,25,2;MS-1,46,1;",
        "MS-1,23,2;",
        "MS-1,42,1;",
        "MS-1,95,10;",
        "MS-1,96,20;",
        "MS-1,97,30;",
        "MS-1,98,40;",
        "MS-1,99,2;",
        "MS-1,103,1;",
        "MS-1,72,3,1;",
        "MS-1,72,2,1;",
        enter_hpgl2,
    };
    EXPECT_EQ(expected, write_header({s, u"P0", u"Roll_Standard5", u"A0x2_Long"}).writes);
}

// An empty code and a rejected one give the same line, so left_out is needed to tell them apart.
struct User_Code_Case {
    std::int32_t can_do_user_code;
    std::u16string code;
    const char* line;  // nullptr: none
    bool left_out;
};

TEST(Job_Header, UserCode) {
    const char* empty = "@PJL SET USERCODE=\"\"\r\n";
    const User_Code_Case cases[] = {
        {1, u"12345678", "@PJL SET USERCODE=\"12345678\"\r\n", false},
        {1, u"", empty, false},
        {1, u"123456789012345", "@PJL SET USERCODE=\"123456789012345\"\r\n", false},
        // Anything but digits is left out: it could end the value or the line.
        {1, u"12\"\r\n@PJL SET COPIES=99", empty, true},
        {1, u"12\"4", empty, true},
        {1, u"12\n4", empty, true},
        {1, u"12 4", empty, true},
        {1, u"12a4", empty, true},
        {1, u"12縦4", empty, true},   // outside code page 1252
        {1, u"１２３", empty, true},  // full-width digits are not the code's digits
        {0, u"1234", nullptr, false},
        {0, u"12\"4", nullptr, false},  // no line, nothing left out
    };
    // The header and user_code_left_out read the same settings and have to agree. No tray is set,
    // so the device stamp line comes directly after the user code and the cut holds just that one
    // write. The end mark suits a model that writes COPIERSTAMP; with PRINTERSTAMP the cut would
    // run on to the end of the header.
    for (const User_Code_Case& c : cases) {
        Header_Job job;
        job.settings.can_do_user_code = c.can_do_user_code;
        job.settings.user_code = c.code;
        const Writes lines = writes_between(write_header(job), "@PJL SET USERCODE", "@PJL SET COPIERSTAMP");
        EXPECT_EQ(c.line ? Writes{c.line} : Writes{}, lines) << HT_Utf8(c.code);
        EXPECT_EQ(c.left_out, jobticket::user_code_left_out(job.settings)) << HT_Utf8(c.code);
    }
}

// The tray command goes either into the PJL part, before the language switch, or directly behind
// the image red command, where the language is already GL2.
enum class Tray_Place { none, pjl_part, after_red };

struct Tray_Case {
    std::int32_t device_id, can_do_orb, can_do_out_tray, out_tray_mode;
    std::string command;
    Tray_Place place;
};

// Covers both forms of the tray command and the cases that write none. The form depends on the
// entry as well as the model: with CanDoOrb 1, model 10 writes the short escape for entry 0 but
// OUTBIN=INNER for entry 2. Entries outside the model's list, such as -1, give no command.
TEST(Job_Header, OutputTrayCommandAndItsPlace) {
    // This sequence ends in a space with no second ESC before it, so device_escape cannot build
    // it.
    const std::string short_80 = ESC + DC2 + "80 ";
    const Tray_Case cases[] = {
        {1, 0, 1, 0, "@PJL SET OUTBIN=UPPER\r\n", Tray_Place::pjl_part},
        {0, 0, 1, 3, "@PJL SET COPIERFOLD=ON\r\n@PJL SET OUTBIN=FINISHERFOLD\r\n", Tray_Place::pjl_part},
        {2, 1, 1, 0, short_80, Tray_Place::after_red},
        {10, 1, 1, 0, short_80, Tray_Place::after_red},
        {10, 1, 1, 2, "@PJL SET OUTBIN=INNER\r\n", Tray_Place::pjl_part},
        {3, 1, 1, 5, "@PJL SET OUTBIN=FINISHERSHIFT\r\n", Tray_Place::pjl_part},
        {11, 0, 1, 18, "@PJL SET OUTBIN=LOWER\r\n@PJL SET FOLD=PROGRAM4\r\n@PJL SET FOLDWIDTH=0\r\n",
         Tray_Place::pjl_part},
        {1, 0, 0, 1, "", Tray_Place::none},   // no CanDoOutTray
        {2, 1, 0, 0, "", Tray_Place::none},   // no CanDoOutTray on a CanDoOrb model
        {1, 0, 1, 2, "", Tray_Place::none},   // past the end of list T2
        {1, 0, 1, -1, "", Tray_Place::none},
        {15, 0, 1, 0, "", Tray_Place::none},  // no such model
    };
    for (const Tray_Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Device_ID " << c.device_id << " CanDoOrb " << c.can_do_orb
                                        << " OutTrayMode " << c.out_tray_mode);
        Header_Job job;
        job.settings.device_id = c.device_id;
        job.settings.can_do_orb = c.can_do_orb;
        job.settings.can_do_out_tray = c.can_do_out_tray;
        job.settings.out_tray_mode = c.out_tray_mode;
        // Image red is written only with this switch on, and the after_red cases need it as their
        // landmark. image_red keeps its default, which gives MS-1,72,2,1.
        job.settings.can_do_red = 1;
        const Writes writes = write_header(job).writes;
        // Recognizes a tray command of either form, not just the expected one, so the count also
        // catches a second command or one of the wrong form. It searches inside the write because
        // OUTBIN= need not come first: for model 0, entry 3, COPIERFOLD=ON precedes it.
        auto is_tray = [](const std::string& w) {
            return w.find("OUTBIN=") != std::string::npos || w == ESC + DC2 + "80 ";
        };
        EXPECT_EQ(c.place == Tray_Place::none ? 0 : 1, std::count_if(writes.begin(), writes.end(), is_tray));
        if (c.place == Tray_Place::none) continue;
        auto tray = std::find(writes.begin(), writes.end(), c.command);
        ASSERT_NE(writes.end(), tray);
        auto language = std::find(writes.begin(), writes.end(), "@PJL ENTER LANGUAGE=GL2\r\n");
        auto image_red = std::find(writes.begin(), writes.end(), "MS-1,72,2,1;");
        if (c.place == Tray_Place::pjl_part) {
            EXPECT_LT(tray, language);
        } else {
            EXPECT_EQ(image_red + 1, tray);
        }
    }
}

// The three numbers mean something different in each test that uses them. They share one type, so
// values given in the wrong order still compile.
struct Flag_Case {
    std::int32_t a, b, c;
    const char* line;  // nullptr: none
};

// The stamp line needs both the switch and a tray entry of at least 2. With entry 2, FolderStamp 1
// gives ON and 0 gives OFF; with entry 1 there is no line at all, not an OFF. The cut ends at
// PRINTERSTAMP, the device stamp spelling expected of model 8.
TEST(Job_Header, FolderStampOnlyForTrayEntriesTwoAndUp) {
    // CanDoFolderStamp, OutTrayMode, FolderStamp.
    const Flag_Case cases[] = {
        {1, 2, 1, "@PJL SET STAMP=ON\r\n"}, {1, 2, 0, "@PJL SET STAMP=OFF\r\n"}, {1, 7, 0, "@PJL SET STAMP=OFF\r\n"},
        {1, 1, 1, nullptr},                  {1, 0, 1, nullptr},                  {0, 3, 1, nullptr},
    };
    for (const Flag_Case& c : cases) {
        Header_Job job;
        job.settings.device_id = 8;
        job.settings.can_do_out_tray = 1;
        job.settings.can_do_folder_stamp = c.a;
        job.settings.out_tray_mode = c.b;
        job.settings.folder_stamp = c.c;
        EXPECT_EQ(c.line ? Writes{c.line} : Writes{}, writes_between(write_header(job), "@PJL SET STAMP=", "@PJL SET PRINTERSTAMP"))
            << c.a << c.b << c.c;
    }
}

TEST(Job_Header, DeviceStampIsAlwaysOneLine) {
    // Device_ID, CanDoOrb, Stamp.
    const Flag_Case cases[] = {
        {1, 0, 0, "@PJL SET COPIERSTAMP=OFF\r\n"},  {1, 0, 1, "@PJL SET COPIERSTAMP=ON\r\n"},
        {6, 0, 1, "@PJL SET COPIERSTAMP=ON\r\n"},   {10, 0, 0, "@PJL SET COPIERSTAMP=OFF\r\n"},
        {7, 0, 1, "@PJL SET PRINTERSTAMP=ON\r\n"},  {14, 0, 0, "@PJL SET PRINTERSTAMP=OFF\r\n"},
        {2, 1, 1, "@PJL SET PRINTERSTAMP=ON\r\n"},  {3, 1, 0, "@PJL SET PRINTERSTAMP=OFF\r\n"},
        {2, 2, 1, "@PJL SET COPIERSTAMP=ON\r\n"},  // the rule asks for CanDoOrb exactly 1
    };
    for (const Flag_Case& c : cases) {
        Header_Job job;
        job.settings.device_id = c.a;
        job.settings.can_do_orb = c.b;
        job.settings.stamp = c.c;
        // User code, tray and folder stamp are off here, so the stamp is the third write, after
        // the job start and the JOB line. Finding the language switch at index 3 shows that no
        // second stamp line follows.
        const Writes writes = write_header(job).writes;
        EXPECT_EQ(c.line, writes.at(2)) << c.a << " " << c.b << " " << c.c;
        EXPECT_EQ("@PJL ENTER LANGUAGE=GL2\r\n", writes.at(3));
    }
}

struct Source_Case {
    std::int32_t device_id;
    std::u16string source, media_type, size;
    const char* paper_source;  // "" for none
    const char* media_kind;
};

// Most rows change one input of the first. The size name decides between 43,3 and 43,5,1: A1_x_2
// counts as long and user-banner as standard, though neither is in test_sizes(), so the match on
// "User-Banner" is case-sensitive. The media kind follows its own rule: UserDefined and
// User-Banner give 23,3, while the long A0x2_Long keeps the 23,2 of Roll_Standard1.
TEST(Job_Header, PaperSourceTableAndMediaKindFollowTheSize) {
    const Source_Case cases[] = {
        {1, u"P1", u"Roll_Standard1", u"A1縦", "MS-1,43,3;MS-1,25,2;MS-1,46,2;", "MS-1,23,2;"},
        {1, u"P1", u"Roll_Standard1", u"User-Banner", "MS-1,43,5,1;MS-1,25,2;MS-1,46,2;", "MS-1,23,3;"},
        {1, u"P1", u"Roll_Standard1", u"UserDefined", "MS-1,43,5,1;MS-1,25,2;MS-1,46,2;", "MS-1,23,3;"},
        {1, u"P1", u"Roll_Standard1", u"A0x2_Long", "MS-1,43,5,1;MS-1,25,2;MS-1,46,2;", "MS-1,23,2;"},
        {1, u"P1", u"Roll_Standard1", u"A1_x_2", "MS-1,43,5,1;MS-1,25,2;MS-1,46,2;", "MS-1,23,2;"},
        {1, u"P1", u"Roll_Standard1", u"user-banner", "MS-1,43,3;MS-1,25,2;MS-1,46,2;", "MS-1,23,2;"},
        {1, u"P1", u"Roll_Standard7", u"A1縦", "MS-1,43,3;MS-1,25,2;MS-1,46,2;", "MS-1,23,3;"},
        {0, u"P6", u"", u"A1縦", "MS-1,43,3;MS-1,24,1;MS-1,25,1;", "MS-1,23,3;"},
        {1, u"Manual", u"Roll_Standard1", u"A1縦", "", "MS-1,23,2;"},
        {2, u"P11", u"Roll_Standard5", u"A1縦", "", "MS-1,23,2;"},
        {15, u"P0", u"Roll_Standard1", u"A1縦", "", "MS-1,23,3;"},
    };
    for (const Source_Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Device_ID " << c.device_id << " " << HT_Utf8(c.source) << " "
                                        << HT_Utf8(c.media_type) << " " << HT_Utf8(c.size));
        Header_Job job;
        job.settings.device_id = c.device_id;
        job.source_name = c.source;
        job.media_type_name = c.media_type;
        job.size_name = c.size;
        const Writes writes = write_header(job).writes;
        auto language = std::find(writes.begin(), writes.end(), gl2_escape);
        ASSERT_NE(writes.end(), language);
        // Without a paper source the media kind must come directly after the language escape, so a
        // source command that should not be there fails the comparison as well.
        const Writes expected = *c.paper_source ? Writes{c.paper_source, c.media_kind} : Writes{c.media_kind};
        EXPECT_EQ(expected, Writes(language + 1, language + 1 + static_cast<std::ptrdiff_t>(expected.size())));
    }
}

TEST(Job_Header, Mirror) {
    // Any value but 0 mirrors, negative ones included. The first entry names std::pair so that the
    // type of the braced ones can be deduced. The cut ends at the next write that starts with ESC,
    // as no roll option or red command is switched on in between.
    for (auto [mirror, command] : {std::pair{0, "MS-1,42,2;"}, {1, "MS-1,42,1;"}, {-3, "MS-1,42,1;"}}) {
        Header_Job job;
        job.settings.mirror = mirror;
        EXPECT_EQ(Writes{command}, writes_between(write_header(job), "MS-1,42", "\x1b")) << mirror;
    }
}

struct Roll_Option_Case {
    std::int32_t device_id, can_do_orb;
    std::u16string source, size;
    std::int32_t can_do_yohaku, can_do_yohaku2, can_do_plot_pos, plot_pos, can_do_direct_pri_sw, direct_pri_sw;
    Writes commands;
};

// In the first row P3 is a roll of model 7 and the size is long, so everything is written: plot
// position 3 as 99,3 and feed direction 0 as 103,2. With A1縦 only the feed direction stays. On
// models 0 and 1 P3 is already a bypass, so nothing is written. Plot positions 0 and 4 give no
// command, and CanDoYohaku2 has no effect without CanDoYohaku.
TEST(Job_Header, MarginsAndPlotPositionNeedARollAndANonStandardSizeFeedDirectionOnlyARoll) {
    const Roll_Option_Case cases[] = {
        {7, 0, u"P3", u"A0x2_Long", 1, 1, 1, 3, 1, 0,
         {"MS-1,95,10;", "MS-1,96,20;", "MS-1,97,30;", "MS-1,98,40;", "MS-1,99,3;", "MS-1,103,2;"}},
        {7, 0, u"P3", u"A1縦", 1, 1, 1, 3, 1, 1, {"MS-1,103,1;"}},
        {7, 0, u"P4", u"A0x2_Long", 1, 1, 1, 3, 1, 0, {}},    // a bypass source
        {1, 0, u"P3", u"UserDefined", 1, 1, 1, 1, 1, 0, {}},  // P3 is the bypass of three-roll models
        {1, 0, u"P2", u"User-Banner", 1, 0, 1, 1, 0, 0, {"MS-1,95,10;", "MS-1,96,20;", "MS-1,99,1;"}},
        {1, 0, u"P2", u"UserDefined", 0, 1, 1, 0, 0, 0, {}},  // PlotPos 0; CanDoYohaku gates both pairs
        {1, 0, u"P2", u"UserDefined", 0, 0, 1, 4, 0, 0, {}},
        {2, 1, u"P3", u"UserDefined", 1, 0, 0, 2, 0, 0, {"MS-1,95,10;", "MS-1,96,20;"}},  // CanDoOrb: four rolls
        {6, 0, u"P3", u"A1x2", 0, 0, 0, 0, 1, 1, {"MS-1,103,1;"}},
        {0, 0, u"P3", u"A1x2", 0, 0, 0, 0, 1, 1, {}},
        {0, 0, u"Manual", u"UserDefined", 1, 1, 1, 1, 1, 1, {}},
    };
    for (const Roll_Option_Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Device_ID " << c.device_id << " " << HT_Utf8(c.source) << " "
                                        << HT_Utf8(c.size));
        Header_Job job;
        Custom_Settings& s = job.settings;
        s.device_id = c.device_id;
        s.can_do_orb = c.can_do_orb;
        // The four margins differ so that a swap shows: top 10 goes to command 95, bottom 20 to
        // 96, left 30 to 97 and right 40 to 98.
        s.can_do_yohaku = c.can_do_yohaku, s.yohaku_top = 10, s.yohaku_bottom = 20;
        s.can_do_yohaku2 = c.can_do_yohaku2, s.yohaku_left = 30, s.yohaku_right = 40;
        s.can_do_plot_pos = c.can_do_plot_pos, s.plot_pos = c.plot_pos;
        s.can_do_direct_pri_sw = c.can_do_direct_pri_sw, s.direct_pri_sw = c.direct_pri_sw;
        job.source_name = c.source;
        job.size_name = c.size;
        Writes found;
        // Goes through the decoder, so the result does not depend on how commands are grouped into
        // writes. The prefix MS-1,9 takes in 95 to 99; 103 needs its own test.
        for (const std::string& command : trv8::decoder::device_commands(write_header(job).pieces()))
            if (command.starts_with("MS-1,9") || command.starts_with("MS-1,103")) found.push_back(command);
        EXPECT_EQ(c.commands, found);
    }
}

struct Red_Case {
    std::int32_t can_do_red, can_do_pen_red, can_do_gray_sw, fill_mode, gray_sw, pen_red, image_red;
    Writes commands;
};

// Image red needs CanDoRed alone. Pen red also needs CanDoPenRed and CanDoGraySw, with both the
// fill mode and the gray switch at 0. The two values run in opposite directions: pen_red 1 is
// written as 72,3,1, but image_red 1 as 72,2,2. That is why the first row, with 1 and 0, ends in 1
// twice.
TEST(Job_Header, PenRedAndImageRed) {
    const Red_Case cases[] = {
        {1, 1, 1, 0, 0, 1, 0, {"MS-1,72,3,1;", "MS-1,72,2,1;"}},
        {1, 1, 1, 0, 0, 0, 1, {"MS-1,72,3,2;", "MS-1,72,2,2;"}},
        {1, 1, 1, 0, 1, 1, 1, {"MS-1,72,2,2;"}},  // monochrome processing
        {1, 1, 1, 1, 0, 1, 0, {"MS-1,72,2,1;"}},  // everything in black
        {1, 1, 0, 0, 0, 1, 0, {"MS-1,72,2,1;"}},
        {1, 0, 1, 0, 0, 1, 0, {"MS-1,72,2,1;"}},
        {0, 1, 1, 0, 0, 1, 1, {}},
    };
    for (const Red_Case& c : cases) {
        Header_Job job;
        Custom_Settings& s = job.settings;
        s.can_do_red = c.can_do_red, s.can_do_pen_red = c.can_do_pen_red, s.can_do_gray_sw = c.can_do_gray_sw;
        s.fill_mode = c.fill_mode, s.gray_sw = c.gray_sw, s.pen_red = c.pen_red, s.image_red = c.image_red;
        Writes found;
        // The loop binds to a member of the returned sink, which keeps the whole temporary sink
        // alive until the loop ends.
        for (const std::string& w : write_header(job).writes)
            if (w.starts_with("MS-1,72,")) found.push_back(w);
        EXPECT_EQ(c.commands, found) << c.can_do_red << c.can_do_pen_red << c.can_do_gray_sw << c.fill_mode
                                     << c.gray_sw << c.pen_red << c.image_red;
    }
}

struct Bypass_Feed_Case {
    std::int32_t device_id, can_do_orb;
    std::u16string source;
    const char* payload;  // nullptr: none
};

// The mode depends on the position of the source among the model's bypasses, not on its number.
// Models 4, 7, 8 and 14 start at P4 and step through 0, 6, 4, 5 up to P7. Model 6 also starts at
// P4 but has no 6, so its P5 gives 4. Models 0, 1 and 10 start at P3, so there P4 gives 4. Sources
// before or after the range write nothing, nor does a CanDoOrb model.
TEST(Job_Header, BypassFeedModeWithoutCanDoOrb) {
    const Bypass_Feed_Case cases[] = {
        {4, 0, u"P4", "?6T,0"},  {8, 0, u"P5", "?6T,6"},  {7, 0, u"P6", "?6T,4"},  {14, 0, u"P7", "?6T,5"},
        {6, 0, u"P4", "?6T,0"},  {6, 0, u"P5", "?6T,4"},  {6, 0, u"P6", "?6T,5"},  {6, 0, u"P7", nullptr},
        {0, 0, u"P3", "?6T,0"},  {1, 0, u"P4", "?6T,4"},  {10, 0, u"P5", "?6T,5"}, {1, 0, u"P6", nullptr},
        {1, 0, u"P2", nullptr},  {4, 0, u"P3", nullptr},  {4, 0, u"P8", nullptr},  {3, 1, u"P4", nullptr},
        {1, 0, u"Manual", nullptr},
    };
    for (const Bypass_Feed_Case& c : cases) {
        Header_Job job;
        job.settings.device_id = c.device_id;
        job.settings.can_do_orb = c.can_do_orb;
        job.source_name = c.source;
        Writes found;
        for (const std::string& payload : trv8::decoder::device_payloads(write_header(job).pieces()))
            if (payload.starts_with("?6T")) found.push_back(payload);
        EXPECT_EQ(c.payload ? Writes{c.payload} : Writes{}, found) << c.device_id << " " << HT_Utf8(c.source);
    }
}

TEST(Job_Header, BypassFeedComesRightBeforeThePaperSizeCommands) {
    Header_Job job;
    job.settings.device_id = 4;
    job.settings.can_do_red = 1;
    job.source_name = u"P5";
    job.size_name = u"A4横";  // model 4 has no bypass size code for it
    const Writes writes = write_header(job).writes;
    auto red = std::find(writes.begin(), writes.end(), "MS-1,72,2,1;");
    ASSERT_NE(writes.end(), red);
    // Comparing everything from behind image red to the end proves that nothing comes between
    // these commands. P5 is the second bypass of model 4, hence mode 6, and 5@CT is what the size
    // gets in place of a bypass size code.
    EXPECT_EQ((Writes{device_escape("?6T,6"), device_escape("5@CT"), enter_hpgl2}), Writes(red + 1, writes.end()));
}

}  // namespace

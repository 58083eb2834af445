// The page start of every picture: the page frame, the pen colours, the default line
// attributes and the merge mode, in the order begin_picture writes them.
#include <algorithm>
#include <array>

#include "configured_driver.h"
#include "decoder/decoder.h"
#include "description/custom_settings_schema.h"

namespace trv8::test {
namespace {

namespace k = setting_key;
using Pieces = std::vector<std::string>;

// Puts the driver through its real start sequence and looks at the recorded writes, either of the
// whole page start or of a single step called directly.
class Page_Start : public Configured_Driver_Test {
protected:
    // Emulation 1 switches vector output on; with 0 the page start has no pen colours or line
    // attributes.
    void SetUp() override {
        Configured_Driver_Test::SetUp();
        set_item(*host, k::Emulation, 1);
    }
    // Changes only the configuration. The driver acts on it after the next redefine(), which
    // page_start() does itself.
    void set_mode(int mode) { config().get_res_color_mem_configuration()->current.color_mode = mode; }
    // The writes of a whole begin_picture from the page size on.
    Pieces page_start() {
        // The settings are read first, then the driver is established, and the recorder is cleared
        // last, so that only the output of begin_picture is kept.
        redefine();
        driver->establish_all();
        io->writes.clear();
        driver->begin_picture_all({u"doc"});
        Pieces all = take();
        // What precedes the first write beginning with PS is skipped. If there is no such write,
        // the result is empty and the comparisons fail.
        auto ps = std::find_if(all.begin(), all.end(), [](const std::string& w) { return w.rfind("PS", 0) == 0; });
        return Pieces(ps, all.end());
    }
    // Compares the start of each write only, so a command in the middle of a combined write such
    // as "PUPA0,0PR" is not found by its own name.
    bool wrote(const Pieces& pieces, const std::string& prefix) {
        return std::any_of(pieces.begin(), pieces.end(), [&](const std::string& w) { return w.rfind(prefix, 0) == 0; });
    }
};

// PS and IP count plotter units of 0.025 mm, 40 to the millimetre, while SC counts dots. At 1016
// dpi the two are the same size, so 100 mm is 4000 in both. At 600 dpi 200 mm are still 8000
// plotter units but 4724 dots, with the fraction cut off.
TEST_F(Page_Start, FrameMakesOneUserUnitOneDot) {
    struct Case {
        const char* name;
        // Left, right, bottom and top in millimetres. Only the differences matter: 10 to 110 and 5
        // to 205 give the same frame as 0 to 100 and 0 to 200.
        std::array<float, 4> area;
        // With this flag a landscape page keeps its own direction. Without it the page is turned,
        // which shows in RO90 and in other IP corners for the same PS and SC.
        bool orientation;
        float dpi;
        Pieces written;
        bool rotated;
    };
    // A page no wider than it is high is turned by 90 degrees, and a square one counts among
    // these. In the last row 831 mm at 600 dpi are 19629.9 dots and SC gets 19629, so the value is
    // truncated, not rounded.
    const Case cases[] = {
        {"portrait", {0, 100, 0, 200}, true, 1016,
         {"PS8000,4000", "IP0,8000,4000,0", "SC0,4000,0,8000", "IW;", "PUPA0,0PR", "RO90"}, true},
        {"landscape", {0, 200, 0, 100}, true, 1016,
         {"PS4000,8000", "IP8000,0,0,4000", "SC0,8000,0,4000", "IW;", "PUPA0,0PR"}, false},
        {"landscape, not to orient", {0, 200, 0, 100}, false, 1016,
         {"PS4000,8000", "IP0,4000,8000,0", "SC0,8000,0,4000", "IW;", "PUPA0,0PR", "RO90"}, true},
        {"square", {0, 100, 0, 100}, true, 1016,
         {"PS4000,4000", "IP0,4000,4000,0", "SC0,4000,0,4000", "IW;", "PUPA0,0PR", "RO90"}, true},
        {"offset origin", {10, 110, 5, 205}, true, 1016,
         {"PS8000,4000", "IP0,8000,4000,0", "SC0,4000,0,8000", "IW;", "PUPA0,0PR", "RO90"}, true},
        {"600 dpi", {0, 200, 0, 100}, true, 600,
         {"PS4000,8000", "IP8000,0,0,4000", "SC0,4724,0,2362", "IW;", "PUPA0,0PR"}, false},
        {"A1 at 600 dpi", {0, 584, 0, 831}, true, 600,
         {"PS33240,23360", "IP0,33240,23360,0", "SC0,13795,0,19629", "IW;", "PUPA0,0PR", "RO90"}, true},
    };
    for (const Case& c : cases) {
        auto& media = *config().get_media_configuration();
        media.printable_area = c.area;
        media.orientation = c.orientation;
        auto& rcm = *config().get_res_color_mem_configuration();
        rcm.current.resolution[0] = rcm.current.resolution[1] = c.dpi;  // taken: the device has no pens
        redefine();
        driver->establish_all();
        io->writes.clear();
        // Called directly rather than through begin_picture, so the record holds the frame and
        // nothing else.
        driver->setup_page();
        EXPECT_EQ(c.written, take()) << c.name;
        EXPECT_EQ(c.rotated, driver->m_rotated) << c.name;
    }
}

// The order matters to the plotter: the frame fixes the coordinates, NP sets the number of pens
// before PC colours them, and the line defaults come before pen 1 is selected at the origin.
TEST_F(Page_Start, BeginPictureWritesThePageStartInOrder) {
    set_mode(1);  // a 256-gray palette
    // The value 128 is bit 7, without which MC and TR would be missing from the expected list.
    set_capability(*host, k::Optional_HPGL2_Cmds_Supported, 128);
    config().get_res_color_mem_configuration()->merge = false;
    Pieces expected = {"PS8000,4000", "IP0,8000,4000,0", "SC0,4000,0,8000", "IW;", "PUPA0,0PR", "RO90",
                       "NP256CR0,255,0,255,0,255"};
    expected.push_back("PC1,0,0,0");  // gray 1,1,1 is written as black
    // Pen 0 gets no PC command, so 256 pens make 255 colour commands.
    for (int p = 2; p < 256; ++p) expected.push_back("PC" + std::to_string(p) + "," + std::to_string(p) + "," +
                                                    std::to_string(p) + "," + std::to_string(p));
    for (const char* w : {"LA1,4,2,4", "UL6,40,12,12,12,12,12", "MC1", "TR1", "SP1PUPA0,0"}) expected.push_back(w);
    EXPECT_EQ(expected, page_start());

    // The host's rounded style counts as written, and solid as the line type.
    EXPECT_EQ(2, driver->m_attributes.cap);
    EXPECT_EQ(2, driver->m_attributes.join);
    EXPECT_EQ(0, driver->m_attributes.pattern);
    // No weight has been written yet, and -1 matches no real one, so the first line has to write
    // its PW.
    EXPECT_EQ(-1, driver->m_attributes.line_weight);
    EXPECT_EQ(-1, driver->m_attributes.rendition_pen);
    // Although SP1 was just written, the selection counts as unknown. The first primitive that
    // chooses a pen therefore writes SP, even for pen 1.
    EXPECT_EQ(-1, driver->m_selected_pen);
    EXPECT_TRUE(driver->m_pen_up);
}

// The colour mode is 1 in both cases and would normally bring a palette, so the missing NP and PC
// come from the emulation setting or the configuration's name. The merge commands and the pen
// selection are still written.
TEST_F(Page_Start, WithoutVectorOutputOrInVirtualPenModeOnlyTheFrameIsWritten) {
    struct Case {
        const char* name;
        long emulation;
        std::u16string rcm_name;
    };
    const Case cases[] = {{"vector output off", 0, u"Color"}, {"virtual pens", 1, u"255_Virtual_Pens"}};
    for (const Case& c : cases) {
        renew();
        set_mode(1);
        set_item(*host, k::Emulation, c.emulation);
        set_capability(*host, k::Optional_HPGL2_Cmds_Supported, 128);
        config().get_res_color_mem_configuration()->name = c.rcm_name;
        Pieces written = page_start();
        for (const char* command : {"NP", "PC", "LA", "UL"}) EXPECT_FALSE(wrote(written, command)) << c.name << " " << command;
        for (const char* command : {"PS", "IP", "SC", "IW;", "PUPA0,0PR", "MC0", "TR0", "SP1PUPA0,0"})
            EXPECT_TRUE(wrote(written, command)) << c.name << " " << command;
    }
}

// The mask 127 has all the lower bits and still writes nothing, while 129 does. The values are
// inverted against the setting: merge on gives MC0 and TR0, merge off gives MC1 and TR1.
TEST_F(Page_Start, MergeControlOnlyWithBit7) {
    struct Case {
        long mask;
        bool merge;
        Pieces written;
    };
    const Case cases[] = {{0, false, {}}, {1, false, {}}, {127, true, {}}, {128, false, {"MC1", "TR1"}},
                          {129, true, {"MC0", "TR0"}}};
    for (const Case& c : cases) {
        set_capability(*host, k::Optional_HPGL2_Cmds_Supported, c.mask);
        config().get_res_color_mem_configuration()->merge = c.merge;
        redefine();
        io->writes.clear();
        driver->set_merge_control();
        EXPECT_EQ(c.written, take()) << c.mask;
    }
}

// Either condition is enough for gray: CanDoGraySW of 0 or a Fill_Mode other than 0. The gray
// values fit weights of 30, 59 and 11 percent with the fraction dropped: red is 76.5, written as
// 76, and blue is 28.05, written as 28.
TEST_F(Page_Start, PenColoursBecomeGraysUnderTheGrayCondition) {
    struct Case {
        long can_do_gray_sw, fill_mode;
        bool gray;
    };
    const Case cases[] = {{1, 0, false}, {0, 0, true}, {1, 1, true}};
    set_mode(1);
    set_item(*host, k::GraySW, 0);  // the dynamic-pen palette: red, green, yellow, blue in pens 2 to 5
    for (const Case& c : cases) {
        set_item(*host, k::CanDoGraySW, c.can_do_gray_sw);
        set_item(*host, k::Fill_Mode, c.fill_mode);
        redefine();
        driver->establish_all();
        io->writes.clear();
        driver->define_pen_colors();
        Pieces w = take();
        // One NP and 255 PC commands. This makes w[p] the command for pen p, which the checks
        // below use as their index.
        ASSERT_EQ(256u, w.size());
        Pieces expected = c.gray ? Pieces{"PC1,0,0,0", "PC2,76,76,76", "PC3,150,150,150", "PC4,226,226,226", "PC5,28,28,28"}
                                 : Pieces{"PC1,0,0,0", "PC2,255,0,0", "PC3,0,255,0", "PC4,255,255,0", "PC5,0,0,255"};
        EXPECT_EQ(expected, Pieces(w.begin() + 1, w.begin() + 6)) << c.can_do_gray_sw << c.fill_mode;
        EXPECT_EQ("PC223,255,255,255", w[223]);
        EXPECT_EQ("PC255,255,255,255", w[255]);
        EXPECT_EQ(224, driver->m_black_pen);  // the ramp's black is the last black written
    }
}

// An entry that is not in use still gets a PC, as black. A gray of 1,1,1 also goes out as black,
// but 2,2,2 is already written as it is.
TEST_F(Page_Start, UnusedEntriesAndNearBlackAreWrittenAsBlack) {
    set_mode(1);
    set_item(*host, k::GraySW, 0);
    set_item(*host, k::CanDoGraySW, 1);
    redefine();
    driver->establish_all();
    // The palette is changed between establish_all and define_pen_colors: it must exist first, and
    // the changes must be there before the colours are read.
    HT_Palette& palette = *driver->m_palette;
    palette.clear_entry(9);
    palette.clear_entry(10);
    palette.set_entry(10, HT_RGB32::rgb(1, 1, 1));
    palette.clear_entry(11);
    palette.set_entry(11, HT_RGB32::rgb(2, 2, 2));
    io->writes.clear();
    driver->define_pen_colors();
    Pieces w = take();
    ASSERT_EQ(256u, w.size());
    EXPECT_EQ((Pieces{"PC9,0,0,0", "PC10,0,0,0", "PC11,2,2,2"}), Pieces(w.begin() + 9, w.begin() + 12));
}

// Not even NP is written in these modes.
TEST_F(Page_Start, NoPenColoursOutsideColourSystemOne) {
    for (int mode : {2, 0}) {
        set_mode(1);
        redefine();  // leaves a palette behind
        set_mode(mode);
        redefine();
        driver->establish_all();
        io->writes.clear();
        driver->define_pen_colors();
        EXPECT_EQ(Pieces{}, take()) << mode;
    }
}

// Capability bit 0 turns on encoded polylines. The abort leaves a run open without its closing
// semicolon, and the next page must not believe that it is still inside one.
TEST_F(Page_Start, AnEncodedRunCutOffByAnAbortDoesNotCarryIntoTheNextPicture) {
    set_capability(*host, k::Optional_HPGL2_Cmds_Supported, 1);
    page_start();
    driver->move_to(100, 100, true);
    ASSERT_TRUE(driver->m_in_encoded_polyline);
    driver->abort_job();
    driver->end_picture_all();

    page_start();
    driver->move_to(200, 200, true);
    // The last write holds the coordinates, the one before it the start of the run. If the open
    // state had survived, PE would be missing and the plotter would read encoded coordinates as
    // plain commands.
    EXPECT_EQ("PE<=", io->writes.at(io->writes.size() - 2));
}

TEST_F(Page_Start, FrameReadsBackThroughTheDecoder) {
    // The writes are joined first because the decoder reads a byte stream and must find the
    // command borders itself, also in "PUPA0,0PR", which is a single write of three commands.
    const std::string bytes = [&] {
        Pieces w = page_start();
        std::string all;
        for (const auto& piece : w) all += piece;
        return all;
    }();
    auto pieces = decoder::decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_EQ((std::vector<long>{8000, 4000}), decoder::first_hpgl(pieces, "PS")->ints());
    EXPECT_EQ((std::vector<long>{0, 8000, 4000, 0}), decoder::first_hpgl(pieces, "IP")->ints());
    EXPECT_EQ((std::vector<long>{0, 4000, 0, 8000}), decoder::first_hpgl(pieces, "SC")->ints());
    EXPECT_EQ((std::vector<long>{90}), decoder::first_hpgl(pieces, "RO")->ints());
    EXPECT_NE(nullptr, decoder::first_hpgl(pieces, "PR"));
    EXPECT_EQ((std::vector<long>{1}), decoder::first_hpgl(pieces, "SP")->ints());
}

}  // namespace
}  // namespace trv8::test

// Pre-converted images: index, RGB and bitonal rows sent last row first, each mirrored, from the
// image's lower right corner in plot coordinates, as shared images are; a bitonal format the
// renderer does not take goes to the host first.
#include "image_fixture.h"

namespace trv8::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

class Preconverted_Images : public Image_Test {
protected:
    // Contone colour rows read back as colours, in the colour system asked for.
    void begin(int system) {
        configure({4, 3, system});
        start();
    }
    std::vector<Bytes> sent_rows() {
        std::vector<Bytes> rows;
        for (const auto& row : read_raster(written()).rows) rows.push_back(row.empty() ? Bytes{} : row[0]);
        return rows;
    }
};

Bytes colors(std::initializer_list<HT_RGB32> pixels) {
    Bytes b;
    for (HT_RGB32 p : pixels) b.insert(b.end(), {p.r, p.g, p.b});
    return b;
}
const HT_RGB32 K = HT_RGB32::rgb(0, 0, 0), R = HT_RGB32::rgb(255, 0, 0), G = HT_RGB32::rgb(0, 255, 0),
               Y = HT_RGB32::rgb(255, 255, 0), B = HT_RGB32::rgb(0, 0, 255), M = HT_RGB32::rgb(255, 0, 255),
               C = HT_RGB32::rgb(0, 255, 255), W = HT_RGB32::rgb(255, 255, 255);

TEST_F(Preconverted_Images, IndexRowsGoLastFirstAndReversedFromTheLowerRightCorner) {
    set_item(*host, setting_key::Emulation, 1);  // vector output on: the move is written
    begin(0);                                    // the renderer's palette: entries 1 to 7 the basic colours
    const Bytes rows{1, 2, 3, 0, 0, 4, 5, 6, 0, 0, 7, 1, 2, 0, 0};  // three rows of 3 pixels, 5 bytes each
    driver->draw<HT_ACTION_DCI_INDEXED_IMAGE>(HT_Rendition(driver), HT_DCI_Point{300, 900, 0},
                                              HT_DCI_Point{302, 898, 0}, 5, static_cast<const void*>(rows.data()));
    EXPECT_EQ((std::vector<Bytes>{colors({R, K, C}), colors({M, B, Y}), colors({G, R, K})}), sent_rows());
    const Read_Raster r = read_raster(written());
    const decoder::Piece* move = nullptr;
    for (const decoder::Piece& p : r.header)
        if (p.is_hpgl("PA")) move = &p;
    ASSERT_NE(nullptr, move);
    // The corner the raster starts from: the right column (302) and the bottom row (898), with
    // x mirrored as every plot coordinate is.
    const long extent = driver->current_renderer_options().window_extent().x_max;
    EXPECT_EQ((std::vector<long>{extent - 302, 898}), move->ints());
    for (const decoder::Piece& p : r.header) {
        if (p.is_escape("*r", 'S')) {
            EXPECT_EQ(3, *p.esc_value('S'));
        }
    }
}

TEST_F(Preconverted_Images, RgbRowsGoLastFirstAndReversed) {
    begin(1);
    const HT_RGB32 pixels[] = {R, G, B, Y};
    driver->draw<HT_ACTION_DCI_RGB_IMAGE>(HT_Rendition(driver), HT_DCI_Point{10, 20, 0}, HT_DCI_Point{11, 19, 0}, 8,
                                          static_cast<const void*>(pixels));
    EXPECT_EQ((std::vector<Bytes>{colors({Y, B}), colors({G, R})}), sent_rows());
}

TEST_F(Preconverted_Images, BitonalRowsAreMirroredPixelByPixel) {
    // Ten pixels a row: 1100 0000 01 and 0000 0000 11.
    const Bytes ink_bits{0xC0, 0x40, 0x00, 0xC0};
    const Bytes white_bits{0x3F, 0xBF, 0xFF, 0x3F};
    const struct {
        const char* name;
        std::int32_t format;
        const Bytes& rows;
    } cases[] = {{"the renderer's format", 2, ink_bits}, {"white bits, through the host", 1, white_bits}};
    for (const auto& c : cases) {
        renew();
        begin(2);
        driver->draw<HT_ACTION_DCI_BITONAL_IMAGE>(HT_Rendition(driver), HT_DCI_Point{10, 20, 0},
                                                  HT_DCI_Point{19, 19, 0}, 2, static_cast<const void*>(c.rows.data()),
                                                  HT_Bitonal_Format{c.format});
        const std::vector<Bytes> rows = sent_rows();
        ASSERT_EQ(2u, rows.size()) << c.name;
        EXPECT_EQ(colors({K, K, W, W, W, W, W, W, W, W, W, W, W, W, W, W}), rows[0]) << c.name;
        EXPECT_EQ(colors({K, W, W, W, W, W, W, W, K, K, W, W, W, W, W, W}), rows[1]) << c.name;
    }
}

TEST_F(Preconverted_Images, CancellingBetweenRowsEndsTheRasterAndTheJob) {
    begin(0);
    status.cancel_after = 0;
    const Bytes rows(12, 1);
    driver->draw<HT_ACTION_DCI_INDEXED_IMAGE>(HT_Rendition(driver), HT_DCI_Point{0, 5, 0}, HT_DCI_Point{3, 3, 0}, 4,
                                              static_cast<const void*>(rows.data()));
    const Read_Raster r = read_raster(written());
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(1u, r.rows.size());
    EXPECT_EQ(1, io->closes);
}

TEST_F(Preconverted_Images, EachColourSystemInstallsItsOwnAction) {
    const struct {
        int system;
        int own;
    } cases[] = {{0, HT_ACTION_DCI_INDEXED_IMAGE}, {1, HT_ACTION_DCI_RGB_IMAGE}, {2, HT_ACTION_DCI_BITONAL_IMAGE}};
    for (auto c : cases) {
        renew();
        begin(c.system);
        for (int action : {HT_ACTION_DCI_INDEXED_IMAGE, HT_ACTION_DCI_RGB_IMAGE, HT_ACTION_DCI_BITONAL_IMAGE}) {
            const HT_Action_Entry& entry = driver->action(action);
            EXPECT_EQ(action == c.own, entry.valid && entry.object == driver) << c.system << " " << action;
        }
    }
}

}  // namespace
}  // namespace trv8::test

// The standard image routines: each converts its image into the form of the renderer's colour
// system and calls that form's action, in strips, top row first; a routine asked for its own
// form, or for a format the host does not know, says it cannot draw it rather than calling
// itself again.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "host/image.h"
#include "host/renderer.h"
#include "host/standard_draw.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// One call of a pre-converted image action.
struct Call {
    int action;
    // The corners of the strip: first is its top left pixel, second its bottom right one, both
    // included.
    HT_DCI_Point first, second;
    int row_bytes;
    Bytes rows;
    // The code of the bitonal format; it stays 0 for indexed and RGB calls, which carry none.
    std::int32_t format;
};

// A renderer whose pre-converted image actions record their calls.
class Recording_Renderer : public HT_Renderer_Data {
public:
    // The standard actions go in first, and the three recording ones then take their places. With
    // install false the standard ones stay, which gives a renderer without image actions of its
    // own. Bitonal format 2 is the form this renderer asks for.
    explicit Recording_Renderer(int color_system, bool install = true) {
        set_standard_actions(true);
        current_renderer_options().set_color_system(color_system);
        current_renderer_options().set_bitonal_format({2});
        if (!install) return;
        install_action<HT_ACTION_DCI_INDEXED_IMAGE>(this, &record<HT_ACTION_DCI_INDEXED_IMAGE>);
        install_action<HT_ACTION_DCI_RGB_IMAGE>(this, &record<HT_ACTION_DCI_RGB_IMAGE>);
        install_action<HT_ACTION_DCI_BITONAL_IMAGE>(this, &record_bitonal);
    }
    std::vector<Call> calls;

private:
    // y grows upwards and the top row comes first, so first.y must not be less than second.y;
    // otherwise the difference turns into a huge unsigned size. Rows 50 to 49 make 50 - 49 + 1 = 2
    // rows.
    static std::size_t rows_bytes(const HT_DCI_Point& first, const HT_DCI_Point& second, int row_bytes) {
        return static_cast<std::size_t>(first.y - second.y + 1) * static_cast<std::size_t>(row_bytes);
    }
    // One function for each action number, so the recorded call tells which action was reached.
    // The rows are copied, so the checks made after the draw do not depend on the sender's buffer.
    template <int N>
    static void record(void* self, HT_Renderer_Data&, const HT_Rendition&, const HT_DCI_Point& first,
                       const HT_DCI_Point& second, int row_bytes, const void* rows) {
        const auto* bytes = static_cast<const std::uint8_t*>(rows);
        static_cast<Recording_Renderer*>(self)->calls.push_back(
            {N, first, second, row_bytes, Bytes(bytes, bytes + rows_bytes(first, second, row_bytes)), 0});
    }
    // Needs its own function because the bitonal action passes a format as well.
    static void record_bitonal(void* self, HT_Renderer_Data&, const HT_Rendition&, const HT_DCI_Point& first,
                               const HT_DCI_Point& second, int row_bytes, const void* rows, HT_Bitonal_Format format) {
        const auto* bytes = static_cast<const std::uint8_t*>(rows);
        static_cast<Recording_Renderer*>(self)->calls.push_back(
            {HT_ACTION_DCI_BITONAL_IMAGE, first, second, row_bytes,
             Bytes(bytes, bytes + rows_bytes(first, second, row_bytes)), format.code});
    }
};

// Copies the pixels as they lie in memory, four bytes each, the same layout in which the image
// rows are passed.
Bytes rgb32(std::initializer_list<HT_RGB32> pixels) {
    Bytes b(4 * pixels.size());
    std::memcpy(b.data(), pixels.begin(), b.size());
    return b;
}
const HT_RGB32 red = HT_RGB32::rgb(255, 0, 0), white = HT_RGB32::rgb(255, 255, 255), black = HT_RGB32::rgb(0, 0, 0);

// The entries start at 1, so an expected index of 1, 2 or 3 stands for red, white or black.
HT_Smart_Pointer<HT_Palette> two_entry_palette() {
    auto p = HT_Make<HT_Palette>();
    p->set_entry(1, red);
    p->set_entry(2, white);
    p->set_entry(3, black);
    return p;
}

TEST(Standard_Image, PreconvertedRowsBecomeTheColourSystemsForm) {
    const HT_DCI_Point first{10, 20, 0}, second{11, 20, 0};
    // 0x7F is 0111 1111: the leftmost pixel sits in the highest bit, and in format 1 a set bit is
    // white, so the row reads black, white. In the renderer's format a set bit is ink, which makes
    // the same row 0x80. The bits beyond the second pixel come out as 0.
    const Bytes rgb_rows = rgb32({red, white}), index_rows{1, 2}, white_bits{0x7F};
    const struct {
        const char* name;
        // 0 makes the renderer take indices, 1 RGB and 2 bits.
        int system;
        // Without a palette an index is a gray level: red becomes 0.299 * 255, rounded to 76,
        // white becomes 255, and index 1 turns into RGB 1, 1, 1.
        bool palette;
        int input;  // the action drawn
        const Bytes* rows;
        std::int32_t format;
        int action;
        Bytes sent;
    } cases[] = {
        {"RGB to indices", 0, true, HT_ACTION_DCI_RGB_IMAGE, &rgb_rows, 0, HT_ACTION_DCI_INDEXED_IMAGE, {1, 2}},
        {"RGB to gray indices",
         0,
         false,
         HT_ACTION_DCI_RGB_IMAGE,
         &rgb_rows,
         0,
         HT_ACTION_DCI_INDEXED_IMAGE,
         {76, 255}},
        {"RGB to bits", 2, false, HT_ACTION_DCI_RGB_IMAGE, &rgb_rows, 0, HT_ACTION_DCI_BITONAL_IMAGE, {0x80}},
        {"indices to RGB", 1, true, HT_ACTION_DCI_INDEXED_IMAGE, &index_rows, 0, HT_ACTION_DCI_RGB_IMAGE,
         rgb32({red, white})},
        {"indices as grays", 1, false, HT_ACTION_DCI_INDEXED_IMAGE, &index_rows, 0, HT_ACTION_DCI_RGB_IMAGE,
         rgb32({HT_RGB32::rgb(1, 1, 1), HT_RGB32::rgb(2, 2, 2)})},
        {"indices to bits", 2, true, HT_ACTION_DCI_INDEXED_IMAGE, &index_rows, 0, HT_ACTION_DCI_BITONAL_IMAGE, {0x80}},
        {"white bits to ink bits",
         2,
         false,
         HT_ACTION_DCI_BITONAL_IMAGE,
         &white_bits,
         1,
         HT_ACTION_DCI_BITONAL_IMAGE,
         {0x80}},
        {"bits to indices", 0, true, HT_ACTION_DCI_BITONAL_IMAGE, &white_bits, 1, HT_ACTION_DCI_INDEXED_IMAGE, {3, 2}},
        {"bits to RGB", 1, false, HT_ACTION_DCI_BITONAL_IMAGE, &white_bits, 1, HT_ACTION_DCI_RGB_IMAGE,
         rgb32({black, white})},
    };
    for (const auto& c : cases) {
        Recording_Renderer renderer(c.system);
        if (c.palette) renderer.current_renderer_options().set_palette(two_entry_palette());
        const HT_Rendition rendition(&renderer);
        // Each case is a single row, so the size of its data is also the length of the row.
        const int row_bytes = static_cast<int>(c.rows->size());
        const void* rows = c.rows->data();
        switch (c.input) {
            case HT_ACTION_DCI_RGB_IMAGE:
                HD_Standard_Draw_DCI_RGB_Image(renderer, rendition, first, second, row_bytes, rows);
                break;
            case HT_ACTION_DCI_INDEXED_IMAGE:
                HD_Standard_Draw_DCI_Indexed_Image(renderer, rendition, first, second, row_bytes, rows);
                break;
            default:
                HD_Standard_Draw_DCI_Bitonal_Image(renderer, rendition, first, second, row_bytes, rows, {c.format});
        }
        ASSERT_EQ(1u, renderer.calls.size()) << c.name;
        const Call& call = renderer.calls[0];
        EXPECT_EQ(c.action, call.action) << c.name;
        EXPECT_EQ(c.sent, call.rows) << c.name;
        EXPECT_EQ(10, call.first.x) << c.name;
        EXPECT_EQ(11, call.second.x) << c.name;
        // Bits must arrive in the renderer's format 2 even though they were handed over in format
        // 1.
        EXPECT_EQ(c.action == HT_ACTION_DCI_BITONAL_IMAGE ? 2 : 0, call.format) << c.name;
    }
}

TEST(Standard_Image, ARoutineAskedForItsOwnFormCannotHelp) {
    // Eight bytes are enough for the widest row drawn here, two RGB pixels of four bytes.
    const Bytes rows(8, 0);
    const struct {
        const char* name;
        int system;
        std::function<void(HT_Renderer_Data&, const HT_Rendition&)> draw;
    } cases[] = {
        {"RGB in colour system 1", 1,
         [&](HT_Renderer_Data& r, const HT_Rendition& n) {
             HD_Standard_Draw_DCI_RGB_Image(r, n, {0, 0, 0}, {1, 0, 0}, 8, rows.data());
         }},
        {"indices in colour system 0", 0,
         [&](HT_Renderer_Data& r, const HT_Rendition& n) {
             HD_Standard_Draw_DCI_Indexed_Image(r, n, {0, 0, 0}, {1, 0, 0}, 2, rows.data());
         }},
        {"bitonal rows in the renderer's format", 2,
         [&](HT_Renderer_Data& r, const HT_Rendition& n) {
             // This is the format the renderer's constructor sets, so no conversion remains to be
             // done.
             HD_Standard_Draw_DCI_Bitonal_Image(r, n, {0, 0, 0}, {1, 0, 0}, 1, rows.data(), {2});
         }},
        {"an unknown bitonal format", 1,
         [&](HT_Renderer_Data& r, const HT_Rendition& n) {
             HD_Standard_Draw_DCI_Bitonal_Image(r, n, {0, 0, 0}, {1, 0, 0}, 1, rows.data(), {9});
         }},
        // Without a driver the standard routines meet: RGB goes to indices, which cannot go on.
        {"a renderer without image actions", 0,
         [&](HT_Renderer_Data& r, const HT_Rendition& n) {
             r.draw<HT_ACTION_DCI_RGB_IMAGE>(n, HT_DCI_Point{0, 0, 0}, HT_DCI_Point{1, 0, 0}, 8,
                                             static_cast<const void*>(rows.data()));
         }},
    };
    for (const auto& c : cases) {
        // The name of the last case switches the recording actions off, so the text here has to
        // change together with the one in the table. Making it a std::string compares the
        // characters and not two pointers.
        Recording_Renderer renderer(c.system, c.name != std::string("a renderer without image actions"));
        const HT_Rendition rendition(&renderer);
        EXPECT_THROW(c.draw(renderer, rendition), HT_Not_Supported) << c.name;
        // The refusal must come before anything has been drawn.
        EXPECT_TRUE(renderer.calls.empty()) << c.name;
    }
}

TEST(Standard_Image, LargeImagesGoInStripsWithinTheBandBudget) {
    // 2000 indices a row become 8000 bytes of RGB: 640 rows a strip.
    const std::int32_t width = 2000, height = 1500;
    Bytes rows(static_cast<std::size_t>(width) * height);
    // Marks each row with its number modulo 256 in its first pixel. A whole strip lost or repeated
    // would shift the marks by 640, which is 128 modulo 256, so it cannot go unnoticed.
    for (std::int32_t y = 0; y < height; ++y) rows[static_cast<std::size_t>(y) * width] = static_cast<std::uint8_t>(y);
    Recording_Renderer renderer(1);
    const HT_Rendition rendition(&renderer);
    HD_Standard_Draw_DCI_Indexed_Image(renderer, rendition, {0, 5000, 0}, {width - 1, 5000 - height + 1, 0}, width,
                                       rows.data());
    // 640 + 640 + 220 rows.
    ASSERT_EQ(3u, renderer.calls.size());
    std::int32_t next_y = 5000, row = 0;
    for (const Call& call : renderer.calls) {
        EXPECT_LE(call.rows.size(), HT_Image_Band_Budget);
        EXPECT_EQ(next_y, call.first.y);
        // second.y is the last row of the strip and is included, so the next strip has to start
        // one below it, without gap or overlap.
        next_y = call.second.y - 1;
        for (std::size_t at = 0; at < call.rows.size(); at += static_cast<std::size_t>(call.row_bytes), ++row)
            ASSERT_EQ(static_cast<std::uint8_t>(row), call.rows[at]) << row;  // blue of the first pixel
    }
    EXPECT_EQ(height, row);
    EXPECT_EQ(5000 - height, next_y);
}

TEST(Standard_Image, ASharedImageIsConvertedThroughItsServiceInsideTheClip) {
    auto image = HT_Make<HT_Shared_Image>();
    image->width = image->pixel_width = 4;
    // The source corners are included in the image: 0 to 3 is four columns, and source_y1 = 1
    // means two rows.
    image->height = image->pixel_height = 2;
    image->source_x1 = 3;
    image->source_y1 = 1;
    image->pixels.assign(8, red);
    Recording_Renderer renderer(1);
    HT_Rendition rendition(&renderer);
    // Device x 100 to 101 of the image at x 100: the left half.
    rendition.modify().clip = HT_Make<HT_Contour_Set_Data>(
        std::vector<HT_Contour_Set_Data::Contour>{{{100, 0, 0}, {102, 0, 0}, {102, 100, 0}, {100, 100, 0}}});
    // The position is rounded to 100, 50. Cutting off the fraction would give 99.
    renderer.draw<HT_ACTION_DC_IMAGE>(rendition, HT_Point{99.6f, 50.2f, 0},
                                      static_cast<const HT_Shared_Image&>(*image));
    ASSERT_EQ(1u, renderer.calls.size());
    const Call& call = renderer.calls[0];
    EXPECT_EQ(HT_ACTION_DCI_RGB_IMAGE, call.action);
    EXPECT_EQ(100, call.first.x);
    EXPECT_EQ(50, call.first.y);
    // The strip keeps the full width of the image, 100 to 103, although the clip ends at 102. The
    // pixels outside the clip are sent as white.
    EXPECT_EQ(103, call.second.x);
    EXPECT_EQ(49, call.second.y);
    EXPECT_EQ(rgb32({red, red, white, white, red, red, white, white}), call.rows);
    // The draw must not leave the image marked as busy once it has returned.
    EXPECT_FALSE(image->busy);
}

TEST(Standard_Image, ASharedImageReachesTheActionUprightStripByStrip) {
    // A 5000 x 600 grid over a picture two columns wide: the left half red 10, the right half
    // red 200; green and blue number the rows. RGB rows of 20000 bytes: strips of 256 rows.
    const std::int32_t width = 5000, height = 600;
    auto image = HT_Make<HT_Shared_Image>();
    image->width = width;
    image->height = image->pixel_height = height;
    // Only two columns are stored, so each one spreads over 2500 columns of the grid.
    image->pixel_width = 2;
    image->source_x1 = width - 1;
    image->source_y1 = height - 1;
    // The row number is split over two colours because 600 does not fit a byte: row 300 is green
    // 44 and blue 1, as 256 + 44. This makes each row unique, so a flipped or misplaced strip
    // cannot pass.
    for (std::int32_t y = 0; y < height; ++y)
        for (std::uint8_t red : {10, 200})
            image->pixels.push_back(
                HT_RGB32::rgb(red, static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(y >> 8)));
    Recording_Renderer renderer(1);
    const HT_Rendition rendition(&renderer);
    const HT_DCI_Point position{100, 5000, 0};
    renderer.draw<HT_ACTION_DCI_IMAGE>(rendition, position, static_cast<const HT_Shared_Image&>(*image));
    // The strips go from the top, each top row first, each row from the left.
    ASSERT_EQ(3u, renderer.calls.size());
    std::int32_t next_y = position.y, row = 0;
    for (const Call& call : renderer.calls) {
        EXPECT_EQ(next_y, call.first.y);
        EXPECT_EQ(position.x, call.first.x);
        EXPECT_EQ(position.x + width - 1, call.second.x);
        next_y = call.second.y - 1;
        for (std::size_t at = 0; at < call.rows.size(); at += static_cast<std::size_t>(call.row_bytes), ++row) {
            HT_RGB32 left, right;
            std::memcpy(&left, call.rows.data() + at, sizeof left);
            // The last pixel of the row starts at byte 4 * 4999 = 19996. Copying with memcpy
            // avoids reading a pixel through a pointer to plain bytes.
            std::memcpy(&right, call.rows.data() + at + 4 * (width - 1), sizeof right);
            const auto g = static_cast<std::uint8_t>(row), b = static_cast<std::uint8_t>(row >> 8);
            ASSERT_EQ(HT_RGB32::rgb(10, g, b), left) << row;
            ASSERT_EQ(HT_RGB32::rgb(200, g, b), right) << row;
        }
    }
    // All 600 rows have arrived: 256 + 256 + 88.
    EXPECT_EQ(height, row);
    EXPECT_EQ(position.y - height, next_y);
}

TEST(Standard_Image, FloatCornersAreRoundedForTheIntegerActions) {
    // Colour system 0 wants indices, yet the RGB action is reached with unchanged rows: the float
    // form only rounds its corners and passes the image on in the form it had.
    Recording_Renderer renderer(0);
    const HT_Rendition rendition(&renderer);
    const Bytes rows = rgb32({red});
    renderer.draw<HT_ACTION_DC_RGB_IMAGE>(rendition, HT_Point{3.4f, 7.6f, 0}, HT_Point{3.4f, 7.6f, 0}, 4,
                                          static_cast<const void*>(rows.data()));
    ASSERT_EQ(1u, renderer.calls.size());
    EXPECT_EQ(3, renderer.calls[0].first.x);
    // 7.6 goes to 8; dropping the fraction would give 7.
    EXPECT_EQ(8, renderer.calls[0].first.y);
    EXPECT_EQ(HT_ACTION_DCI_RGB_IMAGE, renderer.calls[0].action);
    EXPECT_EQ(rows, renderer.calls[0].rows);
}

}  // namespace

// Ten rows ending at the last row a coordinate can name: one strip, asked for once. Stepping
// past that row in 32 bits wrapped the strip loop around to the most negative row.
TEST(Standard_Image, ASourceEndingAtTheLastRowIsAskedForOnce) {
    struct Service {
        static const HT_Image_Band* fetch(const HT_Shared_Image&, const HT_Image_Request& request, void* data) {
            auto& self = *static_cast<Service*>(data);
            // Noted before the answer, so an asking counts even though no rows follow.
            self.requests.push_back(request.source);
            return &self.band;  // no rows: nothing to draw, only the asking counts
        }
        // Nothing to free: the band is a member of the service, which is declared before the image
        // and so outlives it.
        static void release(const HT_Shared_Image&, const HT_Image_Band*, void*) {}
        HT_Image_Band band;
        std::vector<HT_Image_Rect> requests;
    } service;
    auto image = HT_Make<HT_Shared_Image>();
    image->width = image->pixel_width = 4;
    image->height = image->pixel_height = 10;
    image->source_x1 = 3;
    // Both ends are included, so 2147483638 to 2147483647 is ten rows.
    image->source_y0 = INT32_MAX - 9;
    image->source_y1 = INT32_MAX;
    image->pixels.assign(40, red);
    // Replaces the image's service with the counting one; service_data is what comes back to fetch
    // as its data pointer.
    image->fetch_band = &Service::fetch;
    image->release_band = &Service::release;
    image->service_data = &service;
    Recording_Renderer renderer(1);
    const HT_Rendition rendition(&renderer);
    renderer.draw<HT_ACTION_DCI_IMAGE>(rendition, HT_DCI_Point{0, 0, 0}, static_cast<const HT_Shared_Image&>(*image));
    EXPECT_EQ(1u, service.requests.size());
    EXPECT_TRUE(renderer.calls.empty());
}

// The window picture: scaled, repainted where it changed, the pointer drawn over it.
#include "platform/host/frame_painter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace frame_paint;

namespace {

TEST(SdlPicture, PainterScalesRepaintsChangesAndDrawsThePointerOverThePicture) {
    std::vector<uint8_t> frame(640 * 480, 15);
    PaintColours colours;
    for (int i = 0; i < 16; ++i) colours.palette[i] = 100 + i;
    const uint32_t black = 1, white = 2;
    colours.black = black;
    colours.white = white;
    std::vector<uint32_t> window(1280 * 960, 0);
    auto at = [&window](int x, int y) { return window[static_cast<std::size_t>(y) * 1280 + x]; };
    FramePainter painter;
    painter.resize(1280, 960);
    painter.setColours(colours);
    auto paint = [&](bool pointer, int x, int y) {
        return painter.paint(frame.data(), {pointer, x, y},
                             {reinterpret_cast<uint8_t*>(window.data()), 1280 * 4});
    };
    using Runs = RowRuns;

    EXPECT_EQ(paint(false, 0, 0), (Runs{{0, 960}}));
    EXPECT_EQ(at(0, 0), 115u);
    EXPECT_EQ(paint(false, 0, 0), Runs{});  // nothing changed, nothing painted

    frame[20 * 640 + 10] = 4;  // one pixel: two window rows, a 2 x 2 block
    EXPECT_EQ(paint(false, 0, 0), (Runs{{40, 42}}));
    EXPECT_EQ(at(20, 40), 104u);
    EXPECT_EQ(at(21, 41), 104u);
    EXPECT_EQ(at(22, 40), 115u);

    // The pointer at (100, 100): its tip black, its inside white, scaled like the picture.
    EXPECT_EQ(paint(true, 100, 100), (Runs{{200, 238}}));
    EXPECT_EQ(at(200, 200), black);
    EXPECT_EQ(at(202, 204), white);
    EXPECT_EQ(at(203, 205), white);
    EXPECT_EQ(at(224, 200), 115u);  // right of the arrow's first row
    EXPECT_EQ(frame[100 * 640 + 100], 15);

    // Moved: both places repainted, the old one shows the picture again.
    EXPECT_EQ(paint(true, 100, 110), (Runs{{200, 258}}));
    EXPECT_EQ(at(200, 200), 115u);
    EXPECT_EQ(at(200, 220), black);
    // Hidden: only the picture.
    EXPECT_EQ(paint(false, 100, 110), (Runs{{220, 258}}));
    EXPECT_EQ(at(200, 220), 115u);

    // A wider window: black bars left and right, everything painted.
    window.assign(1000 * 480, 0);
    painter.resize(1000, 480);
    EXPECT_EQ(
        painter.paint(frame.data(), {}, {reinterpret_cast<uint8_t*>(window.data()), 1000 * 4}),
        (Runs{{0, 480}}));
    EXPECT_EQ(window[0], black);
    EXPECT_EQ(window[179], black);
    EXPECT_EQ(window[180], 115u);
    EXPECT_EQ(window[180 + 640], black);
}

TEST(SdlPicture, FillingMixesOnlyWherePicturePixelsMeet) {
    // A one-pixel black column on white, filling 1440 x 1080 (2.25 window pixels a picture
    // pixel): column 10 covers window columns 22.5 ... 24.75, so 22 is half black, 23 black,
    // 24 three quarters black, and the columns beside them white.
    std::vector<uint8_t> frame(640 * 480, 15);
    for (int y = 0; y < 480; ++y) frame[static_cast<std::size_t>(y) * 640 + 10] = 0;
    PaintColours colours{{}, 0xFF000000u, 0xFFFFFFFFu};
    for (int i = 0; i < 16; ++i) colours.palette[i] = 0xFF000000u | (i == 0 ? 0u : 0xFFFFFFu);
    std::vector<uint32_t> window(1440 * 1080, 0);
    FramePainter painter;
    painter.setFill(true);
    painter.resize(1440, 1080);
    painter.setColours(colours);
    painter.paint(frame.data(), {}, {reinterpret_cast<uint8_t*>(window.data()), 1440 * 4});
    ASSERT_EQ(painter.box().x, 0);
    const uint32_t* row = window.data() + 500 * 1440;
    auto grey = [&](int x) {
        const uint32_t c = row[x];
        EXPECT_EQ(c & 0xFF, (c >> 8) & 0xFF) << x;  // every channel alike, alpha kept
        EXPECT_EQ(c >> 24, 0xFFu) << x;
        return static_cast<int>(c & 0xFF);
    };
    EXPECT_EQ(grey(21), 255);
    EXPECT_NEAR(grey(22), 128, 3);
    EXPECT_EQ(grey(23), 0);
    EXPECT_NEAR(grey(24), 64, 3);
    EXPECT_EQ(grey(25), 255);
}

}  // namespace

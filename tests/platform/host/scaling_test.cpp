// The picture in a window of any size: letterbox, taps and coordinates both ways.
#include "platform/host/scaling.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace frame_paint;

namespace {

TEST(SdlPicture, LetterboxAndCoordinates) {
    // Whole factors in windows and full screens of common sizes; filling as large as fits.
    struct Case {
        int w, h;
        Letterbox whole, fill;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}, {0, 0, 640, 480}},
        {1280, 960, {0, 0, 1280, 960}, {0, 0, 1280, 960}},
        {1000, 480, {180, 0, 640, 480}, {180, 0, 640, 480}},
        {1279, 959, {319, 239, 640, 480}, {0, 0, 1278, 959}},
        {1366, 768, {363, 144, 640, 480}, {171, 0, 1024, 768}},
        {1920, 1080, {320, 60, 1280, 960}, {240, 0, 1440, 1080}},
        {2560, 1440, {320, 0, 1920, 1440}, {320, 0, 1920, 1440}},
        {3840, 2160, {640, 120, 2560, 1920}, {480, 0, 2880, 2160}},
        {800, 1000, {80, 260, 640, 480}, {0, 200, 800, 600}},
        {320, 240, {0, 0, 320, 240}, {0, 0, 320, 240}},  // smaller than the picture
        {0, 480, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        for (const Scaling scaling : {Scaling::Whole, Scaling::Fill}) {
            const Letterbox box = letterbox(c.w, c.h, scaling);
            const Letterbox& want = scaling == Scaling::Whole ? c.whole : c.fill;
            EXPECT_EQ(std::make_tuple(box.x, box.y, box.w, box.h),
                      std::make_tuple(want.x, want.y, want.w, want.h))
                << c.w << " x " << c.h << (scaling == Scaling::Whole ? " whole" : " fill");
        }
    }
    EXPECT_EQ(windowToScreen(1, 0, 1280, 640), 0);
    EXPECT_EQ(windowToScreen(2, 0, 1280, 640), 1);
    EXPECT_EQ(windowToScreen(1279, 0, 1280, 640), 639);
    EXPECT_EQ(windowToScreen(239, 240, 1440, 640), 0);  // on the bar: the nearest edge
    EXPECT_EQ(windowToScreen(5000, 240, 1440, 640), 639);
    for (int size : {640, 1000, 1280, 1440})
        for (int s = 0; s < 640; ++s)
            ASSERT_EQ(windowToScreen(screenToWindow(s, 7, size, 640), 7, size, 640), s)
                << "box " << size << " pixel " << s;
}

TEST(SdlPicture, EveryPicturePixelKeepsItsWidth) {
    // Whole factors: every picture pixel is the same number of window pixels. Filling a
    // screen: every picture pixel is the whole factor's or one less pure window pixels wide,
    // and two of them meet in at most one window pixel that mixes them (below twice the size,
    // two mixed pixels may follow each other).
    for (const int size : {640, 1280, 1024, 1440, 1920, 2880}) {
        for (const Scaling scaling : {Scaling::Whole, Scaling::Fill}) {
            const int box = scaling == Scaling::Whole ? size / 640 * 640 : size;
            const std::vector<Tap> taps = scaleTaps(640, box, scaling);
            ASSERT_EQ(taps.size(), static_cast<std::size_t>(box));
            std::vector<int> pure(640, 0);
            int mixedInARow = 0;
            for (const Tap& t : taps) {
                if (t.weight == 0) {
                    ++pure[static_cast<std::size_t>(t.first)];
                    mixedInARow = 0;
                } else {
                    EXPECT_EQ(t.second, t.first + 1) << size;
                    EXPECT_LE(++mixedInARow, size >= 1280 ? 1 : 2) << size;
                }
            }
            const int whole = size / 640;
            for (int p = 0; p < 640; ++p) {
                if (scaling == Scaling::Whole) {
                    ASSERT_EQ(pure[static_cast<std::size_t>(p)], whole) << size << " pixel " << p;
                } else {
                    ASSERT_GE(pure[static_cast<std::size_t>(p)], std::max(whole - 1, 0))
                        << size << " pixel " << p;
                    ASSERT_LE(pure[static_cast<std::size_t>(p)], whole + 1) << size;
                }
            }
        }
    }
}

}  // namespace

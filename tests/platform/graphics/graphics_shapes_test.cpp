// The graphics kit's shapes, image blocks, start/stop, frame version and PNG output.
#include <png.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/graphics.h"
#include "support/fixtures.h"

namespace {

using GraphicsShapes = ScreenTest;

// The pixels of a rectangle (corners included) as rows of characters: '.' for colour 0, the
// hexadecimal digit of the colour otherwise.
std::vector<std::string> picture(int x1, int y1, int x2, int y2) {
    std::vector<std::string> rows;
    for (int y = y1; y <= y2; ++y) {
        std::string row;
        for (int x = x1; x <= x2; ++x) {
            // getpixel gives 0 for a place off the screen, so a picture may reach past the edge
            // and shows '.' there. A colour has to lie in 0 ... 15, as it indexes the sixteen
            // digits of the string.
            const int c = getpixel(x, y);
            row += c == 0 ? '.' : "0123456789abcdef"[c];
        }
        rows.push_back(row);
    }
    return rows;
}

// Returns a copy, since frameBuffer() points at the live frame and a later drawing call would
// change a kept pointer's contents too. The pixel (x, y) is at index y * 640 + x, one byte each.
std::vector<uint8_t> wholeFrame() {
    return std::vector<uint8_t>(frameBuffer(), frameBuffer() + kScreenWidth * kScreenHeight);
}

// A pattern in every pixel of the screen, so that any misplaced write shows.
void paintPattern() {
    for (int y = 0; y < kScreenHeight; ++y) {
        // 7 and 3 are odd, so direct neighbours differ along a row and along a column, and a block
        // put back one pixel off in either direction is noticed. The pattern does repeat
        // diagonally: (1, 3) gives 7 + 9 = 16, thus 0, like (0, 0).
        for (int x = 0; x < kScreenWidth; ++x) putpixel(x, y, (x * 7 + y * 3) % 16);
    }
}

TEST_F(GraphicsShapes, InitgraphClearsTheScreenAndSetsTheDefaults) {
    // Fill, colour, line width, font and position are first moved away from their defaults.
    // Otherwise the checks after the second initgraph would also hold if it reset nothing.
    setfillstyle(SOLID_FILL, RED);
    bar(0, 0, 639, 479);
    setcolor(GREEN);
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
    moveto(100, 100);
    closegraph();
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk);
    EXPECT_TRUE(host.displayOpen());
    EXPECT_EQ(getpixel(320, 240), BLACK);
    EXPECT_EQ(getcolor(), WHITE);
    EXPECT_EQ(getx(), 0);
    EXPECT_EQ(gety(), 0);
    EXPECT_EQ(textheight("H"), 8);  // 8 x 8 font, size 1
    EXPECT_EQ(textwidth("Hallo"), 40);
    line(10, 10, 20, 10);  // one pixel thick, white
    // A column three pixels high across the line: had the thick style survived, rows 9 and 11
    // would be 'f' as well.
    EXPECT_EQ(picture(10, 9, 10, 11), (std::vector<std::string>{".", "f", "."}));
    bar(30, 30, 30, 30);  // solid white fill
    EXPECT_EQ(getpixel(30, 30), WHITE);
}

TEST_F(GraphicsShapes, FailedDisplayReportsTheHostsReason) {
    closegraph();
    host.setDisplayFailure("no video device");
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    // The result is kept in a variable because reading it resets it to grOk. The message is
    // fetched after that reading, so the host's reason has to outlast the reset.
    const int result = graphresult();
    EXPECT_EQ(result, grNotDetected);
    const std::string message = grapherrormsg(result);
    EXPECT_NE(message.find("not detected"), std::string::npos) << message;
    EXPECT_NE(message.find("no video device"), std::string::npos) << message;
    EXPECT_FALSE(host.displayOpen());
    EXPECT_EQ(graphresult(), grOk);  // reading the result clears it, as in the kit
    host.setDisplayFailure("");
    // A failed start must leave nothing behind that blocks the next one: the same call with the
    // same arguments now succeeds.
    initgraph(&driver, &mode, "");
    EXPECT_EQ(graphresult(), grOk);
}

TEST_F(GraphicsShapes, BarFillsBothCornersInTheFillColourWithoutOutline) {
    setcolor(YELLOW);
    setfillstyle(SOLID_FILL, RED);
    bar(2, 1, 5, 3);
    bar(9, 3, 8, 1);  // corners given the other way round
    // The picture is one pixel larger than the bars on each side, so an outline or a bar that is
    // too wide would show. Yellow would appear as 'e'; only 4, the fill colour, may occur. The
    // second bar covers columns 8 and 9, although its larger x comes first.
    EXPECT_EQ(picture(1, 0, 10, 4), (std::vector<std::string>{
                                        "..........",
                                        ".4444..44.",
                                        ".4444..44.",
                                        ".4444..44.",
                                        "..........",
                                    }));
}

TEST_F(GraphicsShapes, RectangleAndLinesOneAndThreePixelsThick) {
    setcolor(WHITE);
    rectangle(1, 1, 5, 4);
    // Five columns share three rows. The exact height at x = 9 is 1.5 and at x = 11 it is 2.5;
    // both halves go to the upper row, which gives the steps 8-9, 10-11 and 12.
    line(8, 1, 12, 3);
    EXPECT_EQ(picture(0, 0, 13, 5), (std::vector<std::string>{
                                        "..............",
                                        ".fffff..ff....",
                                        ".f...f....ff..",
                                        ".f...f......f.",
                                        ".fffff........",
                                        "..............",
                                    }));
    // The black fill also serves the second wipe further down, before the thick rectangle. bar
    // takes no notice of the line style, so the thick setting in force by then does not matter
    // there.
    setfillstyle(SOLID_FILL, BLACK);
    bar(0, 0, 20, 20);
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    setcolor(LIGHTRED);
    line(2, 2, 6, 2);  // horizontal: widened up and down
    line(9, 1, 9, 4);  // vertical: widened left and right
    EXPECT_EQ(picture(0, 0, 11, 5), (std::vector<std::string>{
                                        "............",
                                        "..ccccc.ccc.",
                                        "..ccccc.ccc.",
                                        "..ccccc.ccc.",
                                        "........ccc.",
                                        "............",
                                    }));
    bar(0, 0, 20, 20);
    // Each side is widened across its direction but not lengthened. The four outermost corner
    // pixels, such as (1, 1), therefore stay empty, and the hole shrinks to columns 4 ... 6 and
    // rows 4 ... 5.
    rectangle(2, 2, 8, 7);
    EXPECT_EQ(picture(0, 0, 10, 9), (std::vector<std::string>{
                                        "...........",
                                        "..ccccccc..",
                                        ".ccccccccc.",
                                        ".ccccccccc.",
                                        ".ccc...ccc.",
                                        ".ccc...ccc.",
                                        ".ccccccccc.",
                                        ".ccccccccc.",
                                        "..ccccccc..",
                                        "...........",
                                    }));
}

TEST_F(GraphicsShapes, CircleIsRoundAndSymmetric) {
    setcolor(WHITE);
    // Radius 3 reaches from 7 to 13 both ways, seven pixels across with the centre counted, and
    // the picture adds an empty margin of one.
    circle(10, 10, 3);
    EXPECT_EQ(picture(6, 6, 14, 14), (std::vector<std::string>{
                                         ".........",
                                         "...fff...",
                                         "..f...f..",
                                         ".f.....f.",
                                         ".f.....f.",
                                         ".f.....f.",
                                         "..f...f..",
                                         "...fff...",
                                         ".........",
                                     }));
}

TEST_F(GraphicsShapes, FloodfillStopsAtTheBorderColourOnly) {
    setcolor(LIGHTRED);
    rectangle(2, 2, 12, 8);
    putpixel(6, 5, BLUE);    // another colour inside is filled over
    putpixel(20, 5, GREEN);  // outside: untouched
    setfillstyle(SOLID_FILL, YELLOW);
    floodfill(4, 4, LIGHTRED);
    for (int y = 3; y <= 7; ++y) {
        for (int x = 3; x <= 11; ++x) EXPECT_EQ(getpixel(x, y), YELLOW) << x << "," << y;
    }
    EXPECT_EQ(getpixel(2, 2), LIGHTRED);
    EXPECT_EQ(getpixel(13, 5), BLACK);
    EXPECT_EQ(getpixel(20, 5), GREEN);
    // A seed on the border colour fills nothing; a gap lets the fill leak to the whole screen.
    floodfill(2, 5, LIGHTRED);
    EXPECT_EQ(getpixel(1, 5), BLACK);
    // Opens the right side of the rectangle. The yellow left by the first fill is no obstacle, as
    // only the border colour stops the new one, which runs out through (12, 5) and round the
    // outside to both far corners of the screen.
    putpixel(12, 5, BLACK);
    setfillstyle(SOLID_FILL, CYAN);
    floodfill(4, 4, LIGHTRED);
    EXPECT_EQ(getpixel(639, 479), CYAN);
    EXPECT_EQ(getpixel(0, 0), CYAN);
    EXPECT_EQ(getpixel(2, 2), LIGHTRED);
}

TEST_F(GraphicsShapes, ImageBlocksRestorePixelForPixel) {
    paintPattern();
    const std::vector<uint8_t> before = wholeFrame();
    // Four bytes come before the pixels, then one byte for each: corners count, so 199 - 100 + 1 =
    // 100 columns and 89 - 50 + 1 = 40 rows, 4004 bytes together.
    const unsigned size = imagesize(100, 50, 199, 89);
    EXPECT_EQ(size, 4u + 100u * 40u);
    std::vector<uint8_t> block(size);
    getimage(100, 50, 199, 89, block.data());
    setfillstyle(SOLID_FILL, WHITE);
    bar(100, 50, 199, 89);
    putimage(100, 50, block.data(), COPY_PUT);
    EXPECT_EQ(wholeFrame(), before);
    // The block can be put elsewhere: a copy of the area.
    putimage(300, 300, block.data(), COPY_PUT);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(getpixel(300 + x, 300 + y), before[(50 + y) * 640 + 100 + x]);
    }
}

TEST_F(GraphicsShapes, ImageBlocksPartlyOffTheScreenRestoreTheVisiblePart) {
    struct Case {
        int x1, y1, x2, y2;
    };
    // In turn: over the top left corner, over the bottom right corner, wider than the screen on
    // both sides, wholly above it, and starting at the first column beyond the right edge.
    const Case cases[] = {{-10, -5, 20, 10},
                          {630, 470, 650, 490},
                          {-3, 100, 700, 102},
                          {50, -40, 60, -1},
                          {640, 0, 660, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
        paintPattern();
        const std::vector<uint8_t> before = wholeFrame();
        std::vector<uint8_t> block(imagesize(c.x1, c.y1, c.x2, c.y2));
        getimage(c.x1, c.y1, c.x2, c.y2, block.data());
        setfillstyle(SOLID_FILL, WHITE);
        bar(0, 0, 639, 479);
        putimage(c.x1, c.y1, block.data(), COPY_PUT);
        const std::vector<uint8_t> after = wholeFrame();
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                // Only visible pixels are visited, so the first case must bring back columns 0 ...
                // 20 and rows 0 ... 10. For the last two cases no pixel is inside, and the whole
                // screen has to stay white.
                const bool inside = x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2;
                ASSERT_EQ(after[y * 640 + x], inside ? before[y * 640 + x] : uint8_t{WHITE})
                    << x << "," << y;
            }
        }
    }
}

TEST_F(GraphicsShapes, WildCoordinatesStayOnTheScreen) {
    // Each operation runs with coordinates far outside the screen; the frame is a global
    // array, so the sanitizer build catches any write beside it. On-screen effects are checked
    // where the result is known.
    const int big = INT_MAX, small = INT_MIN;
    struct Case {
        const char* name;
        std::function<void()> draw;
        int x, y, colour;  // a pixel the operation must have set, or colour -1
    };
    // Some expected pixels are worked out: the big circle has its top at 100000 - 99800 = 200, and
    // radius -5 around x = 639 reaches 634 just as radius 5 would.
    const Case cases[] = {
        {"bar everything", [&] { bar(small, small, big, big); }, 639, 479, WHITE},
        {"bar left of screen", [&] { bar(small, 0, -1, 479); }, 0, 0, -1},
        {"bar zero size off screen", [&] { bar(640, 480, 640, 480); }, 0, 0, -1},
        {"line across row", [&] { line(small, 240, big, 240); }, 320, 240, WHITE},
        {"line steep", [&] { line(320, small, 320, big); }, 320, 0, WHITE},
        {"line diagonal", [&] { line(small, small, big, big); }, 0, 0, -1},
        {"line far off", [&] { line(-5000, -5000, -4000, 3000); }, 0, 0, -1},
        {"line edge", [&] { line(0, 0, 639, 479); }, 639, 479, WHITE},
        {"rectangle huge", [&] { rectangle(small, small, big, big); }, 0, 0, -1},
        {"rectangle edges", [&] { rectangle(0, 0, 639, 479); }, 639, 0, WHITE},
        {"thick rectangle edges",
         [&] {
             setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
             rectangle(0, 0, 639, 479);
         },
         1, 478, WHITE},
        {"thick line huge",
         [&] {
             setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
             line(small, small, big, small + 3);
         },
         0, 0, -1},
        {"circle huge", [&] { circle(320, 240, big); }, 0, 0, -1},
        {"circle far", [&] { circle(small, small, 100); }, 0, 0, -1},
        {"circle through corner", [&] { circle(0, 0, 10); }, 10, 0, WHITE},
        {"circle negative radius", [&] { circle(639, 479, -5); }, 634, 479, WHITE},
        {"big circle crossing", [&] { circle(320, 100000, 99800); }, 320, 200, WHITE},
        {"putpixel",
         [&] {
             putpixel(small, 0, WHITE);
             putpixel(640, 0, WHITE);
             putpixel(0, 480, WHITE);
             putpixel(-1, -1, WHITE);
         },
         0, 0, -1},
        {"floodfill off screen", [&] { floodfill(-1, 700, WHITE); }, 0, 0, -1},
        {"text at edges",
         [&] {
             for (int font : {DEFAULT_FONT, SMALL_FONT, TRIPLEX_FONT}) {
                 for (int size : {1, 4, 9, 10}) {
                     settextstyle(font, HORIZ_DIR, size);
                     // big - 10 is itself a valid int, but the text is wider than ten pixels, so
                     // adding its advance to x would pass INT_MAX.
                     for (int x : {small, -50, 630, big - 10}) {
                         for (int y : {small, -20, 475, big - 10}) outtextxy(x, y, "WgÄß");
                     }
                 }
             }
         },
         0, 0, -1},
        {"user size huge",
         [&] {
             settextstyle(TRIPLEX_FONT, HORIZ_DIR, USER_CHAR_SIZE);
             setusercharsize(big, 1, big, 1);
             outtextxy(0, 0, "W");
             outtextxy(small, small, "W");
         },
         0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wiping to black with thin lines comes before each case, so a white pixel found
        // afterwards was drawn by that case, and a thick style set inside one does not reach the
        // next.
        setfillstyle(SOLID_FILL, BLACK);
        setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
        bar(0, 0, 639, 479);
        setfillstyle(SOLID_FILL, WHITE);
        setcolor(WHITE);
        c.draw();
        if (c.colour >= 0) {
            EXPECT_EQ(getpixel(c.x, c.y), c.colour);
        }
    }
    EXPECT_EQ(getpixel(-1, 0), 0);
    EXPECT_EQ(getpixel(0, big), 0);
    // From INT_MIN to INT_MAX inclusive there are 2^32 columns, more than an int can count; the
    // size has to come out as 0 and not as a wrapped number.
    EXPECT_EQ(imagesize(small, 0, big, 0), 0u);  // no block holds such a row
}

TEST_F(GraphicsShapes, FrameVersionChangesOnlyWhenPixelsAreWritten) {
    uint32_t v = frameVersion();
    putpixel(5, 5, RED);
    EXPECT_NE(frameVersion(), v);
    v = frameVersion();
    // Reading, measuring and drawing wholly off the screen write no pixel, so the version must
    // stand still through these five calls.
    getpixel(5, 5);
    textwidth("abc");
    putpixel(-5, 5, RED);
    line(-10, -10, -20, -30);
    bar(700, 0, 800, 10);
    EXPECT_EQ(frameVersion(), v);
    for (const std::function<void()>& draw : std::vector<std::function<void()>>{
             [] { bar(0, 0, 1, 1); }, [] { line(0, 0, 5, 5); }, [] { rectangle(1, 1, 3, 3); },
             [] { circle(20, 20, 5); }, [] { outtextxy(10, 10, "A"); },
             [] { floodfill(100, 100, WHITE); }}) {
        // Read anew for each operation, so that one which leaves the version alone cannot hide
        // behind the change made by an earlier one.
        v = frameVersion();
        draw();
        EXPECT_NE(frameVersion(), v);
    }
    std::vector<uint8_t> block(imagesize(0, 0, 9, 9));
    getimage(0, 0, 9, 9, block.data());
    // Taken after getimage, so that the difference can come from putimage alone.
    v = frameVersion();
    putimage(50, 50, block.data(), COPY_PUT);
    EXPECT_NE(frameVersion(), v);
}

TEST_F(GraphicsShapes, PngHoldsThePaletteColoursScaledCrisply) {
    setfillstyle(SOLID_FILL, LIGHTBLUE);
    bar(0, 0, 0, 0);
    putpixel(1, 0, YELLOW);
    const std::string path =
        (std::filesystem::temp_directory_path() / "hanvelo_graphics_test.png").string();
    // At scale 2 each screen pixel becomes a 2 x 2 block: (0, 0) fills columns 0-1, (1, 0) fills
    // 2-3, and black begins at 4. The checks on both sides of these joints would catch blended
    // colours.
    ASSERT_TRUE(writeFramePng(path, 2));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    EXPECT_EQ(image.width, 1280u);
    EXPECT_EQ(image.height, 960u);
    // The format must be set between the two libpng calls: PNG_IMAGE_SIZE depends on it, and the
    // second call converts the pixels to it, three bytes each, whatever the file stores.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    auto at = [&](int x, int y) {
        // The row stride of 0 passed to libpng means rows without padding, so a pixel starts at (y
        // * 1280 + x) * 3. The three bytes are joined with red highest, to compare with 0xRRGGBB
        // values.
        const uint8_t* p = &rgb[(y * 1280 + x) * 3];
        return (p[0] << 16) | (p[1] << 8) | p[2];
    };
    EXPECT_EQ(at(0, 0), 0x5555FF);
    EXPECT_EQ(at(1, 1), 0x5555FF);
    EXPECT_EQ(at(2, 0), 0xFFFF55);
    EXPECT_EQ(at(3, 1), 0xFFFF55);
    EXPECT_EQ(at(4, 0), 0x000000);
    std::filesystem::remove(path);
    // A folder that does not exist has to give false as the result. The scale is left out here, so
    // its default applies.
    EXPECT_FALSE(writeFramePng("/nonexistent-folder/x.png"));
}

}  // namespace

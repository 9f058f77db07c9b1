/*
 * Checks the text routines by the ink they leave: text is drawn in black on a white screen, then
 * located, counted or compared with a snapshot of the same text drawn another way. The input line
 * tests queue their keys on host first; run() then sets the cursor to (x0, y0) and lets
 * inputLine() read the keys into buffer. Each queue ends with key 13 or 27, which finish the line
 * with result 0 or 1.
 */
#include "widgets/text.h"

#include <gtest/gtest.h>

#include <string>

#include "input/mouse.h"
#include "support/fixtures.h"
#include "support/screen.h"

namespace {

class TextTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        paintWhite();
        setcolor(BLACK);
        // Ink positions and textwidth() depend on the font and size, so every test starts from the
        // same ones.
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    }
    // Topmost and leftmost black pixel of the screen.
    static int topInk() {
        for (int y = 0; y < kScreenHeight; ++y)
            if (countColour(0, y, kScreenWidth - 1, y, BLACK) > 0) return y;
        return -1;
    }
    static int leftInk() {
        for (int x = 0; x < kScreenWidth; ++x)
            if (countColour(x, 0, x, kScreenHeight - 1, BLACK) > 0) return x;
        return -1;
    }
};

TEST_F(TextTest, BoldAndWideOffsets) {
    outtextxy(10, 20, "TEXT");
    const int top = topInk(), left = leftInk();
    const int plain = countColour(0, 0, 639, 479, BLACK);
    paintWhite();

    // Parks the cursor away from the text, so getx() and gety() show whether drawing moved it.
    moveto(300, 300);
    outTextBold(10, 20, "TEXT");
    EXPECT_EQ(topInk(), top);
    EXPECT_EQ(leftInk(), left);
    EXPECT_GT(countColour(0, 0, 639, 479, BLACK), plain);
    EXPECT_EQ(getx(), 300);
    EXPECT_EQ(gety(), 300);
    paintWhite();

    outTextWide(10, 20, "TEXT");
    EXPECT_EQ(topInk(), top + 1);  // one pixel lower than asked
    EXPECT_EQ(leftInk(), left);
    EXPECT_EQ(getx(), 300);
}

TEST_F(TextTest, BoldHereWritesTextsOneAfterAnother) {
    moveto(40, 60);
    outTextBoldHere("AB");
    EXPECT_EQ(getx(), 40 + textwidth("AB"));
    EXPECT_EQ(gety(), 60);
    outTextBoldHere("CDE");
    EXPECT_EQ(getx(), 40 + textwidth("AB") + textwidth("CDE"));
    // The second text starts where the first one ended: nothing of it left of that column
    // that the first one did not draw.
    paintWhite();
    // Draws the second text alone as a reference, at the column where the first one ends.
    moveto(40 + textwidth("AB"), 60);
    outTextBoldHere("CDE");
    const auto second = snapshot();
    paintWhite();
    moveto(40, 60);
    outTextBoldHere("AB");
    const auto first = snapshot();
    // No moveto() here: the text has to continue from the cursor position the first call left.
    outTextBoldHere("CDE");
    const auto both = snapshot();
    for (std::size_t i = 0; i < both.size(); ++i) {
        // Black exactly where either text alone is black, so the second text neither erases the
        // first nor lands elsewhere.
        const bool expected = first[i] == BLACK || second[i] == BLACK;
        ASSERT_EQ(both[i] == BLACK, expected) << "pixel " << i % 640 << ", " << i / 640;
    }
}

class InputLineTest : public TextTest {
  protected:
    int run() {
        moveto(x0, y0);
        return inputLine(buffer);
    }
    int x0 = 100, y0 = 50;
    // Room for 39 characters and the closing NUL.
    char buffer[40] = {};
};

TEST_F(InputLineTest, FortiethCharacterIsIgnored) {
    // Six of the 45 digits find no room: 39 are kept, and key 13 still ends the line.
    host.type(std::string(45, '7')).key(13);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(std::string(buffer), std::string(39, '7'));
    // Ends at the left margin of the next line, whatever the start column.
    EXPECT_EQ(getx(), textwidth("4"));
    EXPECT_EQ(gety(), y0 + textheight("4"));
    EXPECT_EQ(mouseShowCounter(), 0);
}

TEST_F(InputLineTest, EscapeKeepsWhatWasTyped) {
    host.type("12").key(27);
    EXPECT_EQ(run(), 1);
    EXPECT_STREQ(buffer, "12");
    EXPECT_EQ(getx(), textwidth("4"));
    EXPECT_EQ(gety(), y0 + textheight("4"));
}

TEST_F(InputLineTest, BackspaceOnEmptyLineErasesNothing) {
    outtextxy(x0, y0, "X");  // something already on the line
    const auto before = snapshot();
    host.key(8).key(8).key(13);
    EXPECT_EQ(run(), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(differingPixels(before, snapshot()), 0);
}

TEST_F(InputLineTest, BackspaceErasesTheLastCharacterInWhite) {
    // Typing 15 directly gives the reference; 12, backspace, 5 must end in the same pixels, which
    // fails if ink of the 2 stays.
    host.type("15").key(13);
    run();
    const auto typedDirectly = snapshot();
    paintWhite();
    host.type("12").key(8).type("5").key(13);
    EXPECT_EQ(run(), 0);
    EXPECT_STREQ(buffer, "15");
    EXPECT_EQ(differingPixels(typedDirectly, snapshot()), 0);
    EXPECT_EQ(getcolor(), BLACK);
}

TEST_F(InputLineTest, KeypadNavigationKeysTypeTheirDigits) {
    // In order, code 79 gives 1, 71 gives 7, 82 gives 0 and 76 gives 5.
    host.extendedKey(79).extendedKey(71).extendedKey(82).extendedKey(76).key(13);
    EXPECT_EQ(run(), 0);
    EXPECT_STREQ(buffer, "1705");
}

TEST_F(InputLineTest, OtherExtendedKeysTypeNothing) {
    host.key('3').extendedKey(59).extendedKey(83).key('4').key(13);  // F1, Del
    EXPECT_EQ(run(), 0);
    EXPECT_STREQ(buffer, "34");
}

TEST_F(InputLineTest, EveryCharacterTakesOneCellOfTheWidthOfFour) {
    host.type("1i").key(13);
    run();
    const auto typed = snapshot();
    paintWhite();
    moveto(x0, y0);
    outTextBoldHere("1");
    // The second character is placed by the width of 4, not by that of the 1 before it.
    moveto(x0 + textwidth("4"), y0);
    outTextBoldHere("i");
    EXPECT_EQ(differingPixels(typed, snapshot()), 0);
}

}  // namespace

// The sentences of the information pages that carry their commas and grammar: each line as
// the page shows it, against the line drawn alone in the pages' font.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "info/introduction.h"
#include "info/pages_support.h"
#include "info/technical_notes.h"
#include "platform/cp437.h"
#include "platform/graphics/graphics.h"
#include "widgets/text.h"

using namespace pages_test;

namespace {

struct PageLine {
    int page;  // introduction 1 ... 3, technical notes 11 ... 13
    int x, y;
    const char* text;
};

const PageLine kLines[] = {
    {1, 10, 42, "Um einigermaßen gewandt Chinesisch lesen und schreiben zu können,"_cp},
    {1, 10, 74, "einfacher, Chinesisch lesen zu lernen, als es scheint, da 300 "_cp},
    {1, 10, 90, "dieser Ideogramme so häufig gebraucht werden, daß sie 2/3 alles"_cp},
    {1, 10, 298, "jahrhundertealte Regeln, die in 90% aller Fälle die Strichfolge"_cp},
    {2, 10, 138, "Linie schräg nach rechts"_cp},
    {3, 10, 384, "Dieses Programm prüft, ob die Winkel in Ihren zusammengesetzten"_cp},
    {11, 10, 42, "Sie werden mehr Freude an diesem Programm haben, wenn Sie Ihre"_cp},
    {11, 10, 361, "In dieser Zeichnung sind Staub- und Hautfettablagerungen durch"_cp},
    {12, 10, 156, "erhöhten Grad der Kontrolle, der nicht möglich ist, wenn man die"_cp},
    {12, 10, 284, "vorkommen. Sie müssten sich nach dem Richtigen umsehen."_cp},
    {13, 10, 392, "bedeutet, gleichbedeutend mit 'Mitte' in 'das Reich der Mitte'"_cp},
};

class PageTextsTest : public SmallDataSetTest {
  protected:
    void SetUp() override {
        SmallDataSetTest::SetUp();
        openDataSet({FixtureCharacter{"ren\\", "yahn\\", {}, {}, {}}});
    }
    // The introduction's first three pages as they stand once drawn.
    std::vector<Frame> introductionPages() {
        std::vector<Frame> pages;
        for (int i = 0; i < 3; ++i) {
            host.at(1500 + 2000 * i).call([&pages] { pages.push_back(snapshot()); });
            host.at(1600 + 2000 * i).key(i < 2 ? ' ' : 27);
        }
        showIntroduction();
        return pages;
    }
};

// A line of body text in the pages' font, bold, alone on a white page.
Frame lineAlone(int x, int y, const char* text) {
    return renderReference([&] {
        settextstyle(SMALL_FONT, HORIZ_DIR, 6);
        outTextBold(x, y, text);
    });
}

TEST_F(PageTextsTest, SentencesStandWithTheirCommasAndGrammar) {
    const std::vector<Frame> introduction = introductionPages();
    ASSERT_EQ(introduction.size(), 3u);
    const std::function<void()> notes[] = {[] { showMouseCarePage(220, 210); }, showChildrenPage,
                                           showWindowsPage};
    for (const PageLine& line : kLines) {
        SCOPED_TRACE(line.text);
        Frame page;
        if (line.page <= 3) {
            page = introduction[line.page - 1];
        } else {
            notes[line.page - 11]();
            page = snapshot();
        }
        // The line's band: from its top to the top of the next line, 16 pixels down, and
        // from the left edge to a little beyond the line's end (pictures stand further right).
        settextstyle(SMALL_FONT, HORIZ_DIR, 6);
        const int right = std::min(639, line.x + textwidth(line.text) + 8);
        EXPECT_EQ(differingPixels(page, lineAlone(line.x, line.y, line.text), 0, line.y, right,
                                  line.y + 13),
                  0);
    }
}

// The sentence behind the wide "!" of "Werkzeuge!" on the first page of the notes.
TEST_F(PageTextsTest, CleaningTheBallBeforeItGoesBackHasItsComma) {
    showMouseCarePage(220, 210);
    const Frame page = snapshot();
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    const int x = 10 + textwidth("Werkzeuge") + textwidth("!");
    const Frame want = lineAlone(x, 425, " Säubern Sie die Kugel ebenfalls, bevor"_cp);
    EXPECT_EQ(differingPixels(page, want, x + 2, 425, 639, 438), 0);
}

}  // namespace

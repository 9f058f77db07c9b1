// Data files changed while the program runs: the whole program, through the scripted host, on a
// copy of the built data set whose files are rewritten in place during the guided exercise. A
// stroke or a record that no longer keeps the rules shows nothing (as one that cannot be read),
// never garbage, and Esc still answers at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/records.h"
#include "data/state.h"
#include "input/mouse.h"
#include "platform/graphics/graphics.h"
#include "platform/host/scripted_host.h"
#include "shell/program.h"
#include "support/scenario.h"
#include "support/sealed_program.h"
#include "support/temp_data.h"

using namespace scenario;

namespace {

// Overwrites the bytes of the file from offset on in place: the program's open stream keeps
// reading the same file, as it would when another program writes into it.
void overwrite(const char* name, long offset, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(name, "r+b");
    ASSERT_NE(f, nullptr) << name;
    ASSERT_EQ(std::fseek(f, offset, SEEK_SET), 0);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
}

// The centre of the box of the exercise menu's button in row k: the layout unit is the width
// and height of "4" in the small font at size 6, measured on a graphics screen of its own.
ScriptedHost::Point menuBox(int k) {
    ScriptedHost probe;
    setHost(&probe);
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    const int w = textwidth("4"), h = textheight("4");
    closegraph();
    setHost(nullptr);
    return {w + 10 + 10, (h + 12) * k + 10};
}

int blackIn(const Frame& f, int x1, int y1, int x2, int y2) {
    return countColour(f, x1, y1, x2, y2, BLACK);
}

// The guided exercise's places: the writing square, the small panel, the readings beside the
// labels and the meanings under their heading.
int blackOnCanvas(const Frame& f) {
    return blackIn(f, kGuidedCanvasX + 1, kCanvasY + 1, kGuidedCanvasX + 149, kCanvasY + 149);
}
int blackInPanel(const Frame& f) {
    return blackIn(f, 71, 146, 144, 219);
}
int blackInTexts(const Frame& f) {
    return blackIn(f, 130, 70, 199, 130) + blackIn(f, 400, 95, 639, 250);
}

TEST(ChangedDataFiles, ABrokenStrokeOrRecordShowsNothingAndEscAnswersAtOnce) {
    TempFolder folder;
    for (const char* name : {"TESSAVIR.DAT", "TESSAVIR.CHR", "TESSAVIR.SIM"}) {
        std::filesystem::copy_file(std::filesystem::path(HANVELO_DATA_DIR) / name,
                                   folder.path() / name);
    }
    const std::string programFile = (folder.path() / "program").string();
    std::string error;
    ASSERT_TRUE(writeSealedProgram(programFile, error)) << error;
    const auto guided = menuBox(4);
    const auto strokeFileSize = std::filesystem::file_size(folder.path() / "TESSAVIR.CHR");

    resetProgramState();
    resetMouseServices();
    ScriptedHost host;
    setHost(&host);
    Frame menu, intact, strokesBroken, recordBroken, afterEsc;
    host.at(3000).key(13);            // the title: to the lessons
    host.at(4000).type("1").key(13);  // lesson 1
    host.at(4900).call([&] { menu = snapshot(); });
    host.at(5000).click(guided.first, guided.second);
    for (int k = 0; k < 3; ++k) host.at(5500 + 800 * k).click(kHilfe.first, kHilfe.second);
    host.at(7900).call([&] { intact = snapshot(); });

    // Every byte of the traditional stroke file 0xFF: cells everywhere, no path.
    host.at(8000).call(
        [&] { overwrite("TESSAVIR.CHR", 0, std::vector<uint8_t>(strokeFileSize, 0xFF)); });
    host.at(8100).click(kNaechstes.first, kNaechstes.second);
    for (int k = 0; k < 3; ++k) host.at(8600 + 800 * k).click(kHilfe.first, kHilfe.second);
    host.at(11000).call([&] { strokesBroken = snapshot(); });

    // Record 2 rewritten with '*' throughout: texts without their ends, 42 strokes at 0x2A2A2A2A.
    host.at(11100).call([] {
        overwrite("TESSAVIR.DAT", 2 * kCharacterRecordSize,
                  std::vector<uint8_t>(kCharacterRecordSize, '*'));
    });
    host.at(11200).click(kNaechstes.first, kNaechstes.second);
    for (int k = 0; k < 3; ++k) host.at(11700 + 800 * k).click(kHilfe.first, kHilfe.second);
    host.at(14000).call([&] { recordBroken = snapshot(); });

    // Esc leaves the exercise: a second later the exercise menu stands again.
    host.at(14100).key(27);
    host.at(15100).call([&] { afterEsc = snapshot(); });
    host.at(15500).key(27);  // the exercise menu: back to the lesson prompt
    host.at(16000).key(27);  // the prompt: back to the title
    host.at(17000).key(27);  // the title: the end

    std::vector<char*> argv{const_cast<char*>("hanvelo"), const_cast<char*>("N"), nullptr};
    int code = -1;
    try {
        code = runProgram(2, argv.data(), programScreens(), programFile);
    } catch (const ScriptExhausted& e) {
        ADD_FAILURE() << "the program fell behind its script: " << e.what();
    }
    closegraph();
    setQuitHandler(nullptr);
    setHost(nullptr);

    EXPECT_EQ(code, 0);
    EXPECT_TRUE(host.scriptDone()) << "the program did not take every key";
    EXPECT_EQ(host.consoleText(), "");
    for (const Frame* f : {&menu, &intact, &strokesBroken, &recordBroken, &afterEsc}) {
        ASSERT_EQ(f->size(), std::size_t{kScreenWidth * kScreenHeight}) << "a look was not taken";
    }
    // The places looked at hold the intact character's strokes and texts.
    EXPECT_GT(blackOnCanvas(intact), 0);
    EXPECT_GT(blackInPanel(intact), 0);
    EXPECT_GT(blackInTexts(intact), 0);
    // Strokes that break the rules draw nothing: no black block on the canvas or in the panel.
    EXPECT_EQ(blackOnCanvas(strokesBroken), 0);
    EXPECT_EQ(blackInPanel(strokesBroken), 0);
    // A record that breaks them shows no texts and no strokes.
    EXPECT_EQ(blackInTexts(recordBroken), 0);
    EXPECT_EQ(blackOnCanvas(recordBroken), 0);
    EXPECT_EQ(blackInPanel(recordBroken), 0);
    EXPECT_EQ(differingPixels(afterEsc, menu), 0) << "the exercise menu was not back 1 s after Esc";
}

}  // namespace
